/*
 * Joins a scene, a camera and a material library to a renderer that needs the widget's OpenGL
 * context. initializeGL checks the context and creates the renderer, and ReleaseGL frees its
 * buffers before the context goes. Both paintGL and RenderToImage start from the values Frame
 * gathers.
 */
#include "view3d/sceneviewer.h"
#include "view3d/offscreen.h"
#include "view3d/renderer.h"
#include <QOpenGLContext>

TSceneViewer::TSceneViewer(QWidget *parent) : QOpenGLWidget(parent) {
  setFormat(LoadViewSurfaceFormat());
  setMinimumSize(32, 32);
}

TSceneViewer::~TSceneViewer() {
  ReleaseGL();
  if (QOpenGLContext *c = context())
    disconnect(c, nullptr, this, nullptr); // the base class destroys it after we are gone
}

void TSceneViewer::SetScene(const TSceneNode *root, const TCameraNode *camera,
                            const TMaterialLibrary *materials) {
  m_root = root;
  m_camera = camera;
  m_materials = materials;
  update();
}

void TSceneViewer::ReleaseGL() {
  if (!m_renderer)
    return;
  // Buffers can be freed only with their context current; without one the renderer object is just
  // dropped.
  if (m_glReady && context()) {
    makeCurrent();
    m_renderer->Release();
    doneCurrent();
  }
  m_renderer.reset();
  m_glReady = false;
}

void TSceneViewer::initializeGL() {
  // Qt calls this again when the widget gets a new context, so the state starts afresh.
  m_glReady = false;
  QOpenGLContext *c = context();
  m_glError = ContextProblem(c);
  if (!m_glError.isEmpty())
    return;
  m_renderer = std::make_unique<TSceneRenderer>();
  m_glReady = m_renderer->Initialize(&m_glError);
  if (!m_glReady)
    m_renderer.reset();
  // The context goes with the widget's window; release our buffers first.
  connect(c, &QOpenGLContext::aboutToBeDestroyed, this, &TSceneViewer::ReleaseGL, Qt::UniqueConnection);
}

void TSceneViewer::paintGL() {
  if (!m_glReady || !m_renderer || !m_root || !m_camera)
    return;
  TFrameInput frame = Frame();
  const qreal ratio = devicePixelRatioF();
  // The framebuffer counts device pixels: a width of 400 at ratio 1.5 renders 600.
  frame.Width = static_cast<int>(width() * ratio);
  frame.Height = static_cast<int>(height() * ratio);
  m_renderer->Render(frame);
}

TFrameInput TSceneViewer::Frame() const {
  TFrameInput frame;
  frame.Root = m_root;
  frame.Camera = m_camera;
  frame.Materials = m_materials;
  frame.Background = Background;
  frame.FieldOfView = FieldOfView();
  return frame;
}

// Does not depend on m_glReady or the widget's own renderer.
QImage TSceneViewer::RenderToImage(QSize size, QString *error) const {
  return RenderFrameImage(Frame(), size, error);
}
