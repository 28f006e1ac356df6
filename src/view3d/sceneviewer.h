#pragma once
#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <memory>

class TCameraNode;
class TMaterialLibrary;
class TSceneNode;
class TSceneRenderer;
struct TFrameInput;

// A widget that shows a scene graph through one camera: the load view and
// the small turning previews (item editor, wizard) each own one. Survives a
// system without usable OpenGL: it then stays blank and says why in GLError.
class TSceneViewer : public QOpenGLWidget {
  Q_OBJECT
public:
  explicit TSceneViewer(QWidget *parent = nullptr);
  ~TSceneViewer() override;

  // What to draw; all three must outlive the viewer or be replaced first.
  void SetScene(const TSceneNode *root, const TCameraNode *camera, const TMaterialLibrary *materials);
  QColor Background{240, 251, 255};
  // Nominal field of view in degrees (see HalfViewTangent).
  virtual float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }

  // The current view rendered off screen at size (null image on failure).
  QImage RenderToImage(QSize size, QString *error = nullptr) const;
  // False when initialising OpenGL failed; the reason is in GLError.
  bool GLReady() const { return m_glReady; }
  QString GLError() const { return m_glError; }

protected:
  void initializeGL() override;
  void paintGL() override;

private:
  void ReleaseGL();
  TFrameInput Frame() const;
  const TSceneNode *m_root = nullptr;
  const TCameraNode *m_camera = nullptr;
  const TMaterialLibrary *m_materials = nullptr;
  float m_fieldOfView = 120;
  std::unique_ptr<TSceneRenderer> m_renderer;
  bool m_glReady = false;
  QString m_glError;
};
