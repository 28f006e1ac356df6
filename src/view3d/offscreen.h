#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

struct TDocument;
class TLoadScene;

// Whether OpenGL 3.3 can be used here: tries a context on an off-screen
// surface. On false, reason says why (for the user).
bool OpenGLAvailable(QString *reason);

// Why the context cannot serve the 3D view (none, invalid, too old or
// OpenGL ES); empty when it can.
class QOpenGLContext;
QString ContextProblem(const QOpenGLContext *context);

// The surface format the 3D view and the off-screen pictures ask for.
class QSurfaceFormat;
QSurfaceFormat LoadViewSurfaceFormat();

// Renders the frame (its Width and Height are replaced by size) off screen.
struct TFrameInput;
QImage RenderFrameImage(TFrameInput frame, QSize size, QString *error);

// Off-screen rendering for many pictures: one context, framebuffer and
// renderer, made at the first picture and kept until it goes (a context per
// picture costs more time than the picture). Same results as RenderFrameImage.
class TOffscreenRenderer {
public:
  TOffscreenRenderer();
  ~TOffscreenRenderer();
  TOffscreenRenderer(const TOffscreenRenderer &) = delete;
  TOffscreenRenderer &operator=(const TOffscreenRenderer &) = delete;
  QImage Render(TFrameInput frame, QSize size, QString *error);

private:
  struct TState;
  std::unique_ptr<TState> m_state;
};

// Renders the scene as its camera sees it into an image of size pixels, off
// screen. A null image and error set when no context, framebuffer or shader
// could be made. Needs a QGuiApplication.
QImage RenderSceneImage(const TLoadScene &scene, QSize size, float fieldOfView, QString *error);

// Builds the scene of document (all package objects, containers laid out),
// moves the camera to the named view ("top", "left", "front", "right",
// "angle") and saves the picture as a PNG file. Returns 0 on success, else
// 1 with error set (unknown view, bad size, no OpenGL, unwritable file).
// The document's package objects are rebuilt; the caller refreshes its own
// view afterwards if it shows the same document.
// How the picture is drawn, as the command line names it: Mode "normal",
// "xray", "weight" (the analysis views) or "stop"; Colour of the packages in
// the normal mode "item", "stop", "dg" or "weight"; Projection "perspective"
// or "ortho"; Labels: the item numbers on the packages. A mode or colour
// with a legend draws it in the top left corner.
struct TPictureOptions {
  QString Mode = QStringLiteral("normal");
  QString Colour = QStringLiteral("item");
  QString Projection = QStringLiteral("perspective");
  bool Labels = false;
};
int RenderDocumentPicture(TDocument &document, const QString &view, QSize size, const QString &outputPng,
                          QString *error, const TPictureOptions &options = {});
