/*
 * Draws a scene or a whole document into an image without a window. RenderDocumentPicture checks
 * the options, builds a temporary scene, moves its camera to the named view and passes it through
 * RenderSceneImage and RenderFrameImage to TOffscreenRenderer. That renderer makes its context at
 * the first picture, makes it current again for each later one and keeps the framebuffer while the
 * size stays the same. A failure comes back as a null image, or as 1 from RenderDocumentPicture,
 * with the reason in error.
 */
#include "view3d/offscreen.h"
#include "files/safefile.h"
#include "model/document.h"
#include "view3d/analysisviews.h"
#include "view3d/loadscene.h"
#include "view3d/packagelabels.h"
#include "view3d/renderer.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewlegend.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>
#include <memory>

namespace {
constexpr int MaxPictureSide = 16384;

void SetError(QString *error, const QString &text) {
  if (error)
    *error = text;
}

// A current context on an off-screen surface, released on destruction.
struct TOffscreenContext {
  // Declared before Context and so destroyed after it: the surface must outlive the context that
  // draws to it.
  QOffscreenSurface Surface;
  QOpenGLContext Context;
  // Set once makeCurrent has succeeded, so that the destructor does not release a context after a
  // failed Make.
  bool Current = false;

  bool Make(QString *reason) {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
      SetError(reason, QStringLiteral("OpenGL needs a running application object."));
      return false;
    }
    const QSurfaceFormat format = LoadViewSurfaceFormat();
    Surface.setFormat(format);
    Surface.create();
    Context.setFormat(format);
    if (!Surface.isValid() || !Context.create()) {
      SetError(reason, QStringLiteral("No OpenGL context could be created on this display."));
      return false;
    }
    // The format above is a request; the driver may hand out an older version, so the format
    // actually received is tested.
    if (const QString problem = ContextProblem(&Context); !problem.isEmpty()) {
      SetError(reason, problem);
      return false;
    }
    if (!Context.makeCurrent(&Surface)) {
      SetError(reason, QStringLiteral("The OpenGL context could not be made current."));
      return false;
    }
    Current = true;
    return true;
  }
  ~TOffscreenContext() {
    if (Current)
      Context.doneCurrent();
  }
};
} // namespace

QString ContextProblem(const QOpenGLContext *context) {
  if (!context || !context->isValid())
    return QStringLiteral("No OpenGL context could be created for the 3D view.");
  const QSurfaceFormat f = context->format();
  // Major and minor become one number: 3.3 gives 33 and passes, 3.2 gives 32 and fails, 4.1 gives
  // 41. OpenGL ES fails whatever its version.
  if (context->isOpenGLES() || f.majorVersion() * 10 + f.minorVersion() < 33)
    return QStringLiteral("The 3D view needs OpenGL 3.3; this system offers %1%2.%3.")
        .arg(context->isOpenGLES() ? QStringLiteral("OpenGL ES ") : QString())
        .arg(f.majorVersion())
        .arg(f.minorVersion());
  return {};
}

QSurfaceFormat LoadViewSurfaceFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  // Not forward compatible: the hidden-line edges need lines wider than one pixel.
  f.setOption(QSurfaceFormat::DeprecatedFunctions);
  f.setDepthBufferSize(24);
  return f;
}

// The trial context is destroyed on return and leaves no context current after a success, so a
// caller in the middle of its own drawing must make its context current again.
bool OpenGLAvailable(QString *reason) {
  TOffscreenContext c;
  return c.Make(reason);
}

// Members are destroyed in reverse order, so Context outlives the framebuffer and renderer made in
// it.
struct TOffscreenRenderer::TState {
  TOffscreenContext Context;
  std::unique_ptr<QOpenGLFramebufferObject> Framebuffer;
  TSceneRenderer Renderer;
  bool Ready = false;
};

TOffscreenRenderer::TOffscreenRenderer() = default;

TOffscreenRenderer::~TOffscreenRenderer() {
  // The GL objects go while their context is current, before it goes.
  if (m_state && m_state->Ready && m_state->Context.Context.makeCurrent(&m_state->Context.Surface)) {
    // Object names belong to the context that made them. Another one may have become current since
    // the last picture, hence the makeCurrent above.
    m_state->Renderer.Release();
    m_state->Framebuffer.reset();
  }
}

QImage TOffscreenRenderer::Render(TFrameInput frame, QSize size, QString *error) {
  if (size.width() < 1 || size.height() < 1 || size.width() > MaxPictureSide ||
      size.height() > MaxPictureSide) {
    SetError(
        error,
        QStringLiteral("The picture size must be between 1 and %1 pixels per side.").arg(MaxPictureSide));
    return {};
  }
  // The state is built aside and kept only when context and renderer both work. After a failure
  // m_state stays null and the next call tries again from the start.
  if (!m_state) {
    auto state = std::make_unique<TState>();
    if (!state->Context.Make(error) || !state->Renderer.Initialize(error))
      return {};
    state->Ready = true;
    m_state = std::move(state);
  }
  TState &s = *m_state;
  if (!s.Context.Context.makeCurrent(&s.Context.Surface)) {
    SetError(error, QStringLiteral("The OpenGL context could not be made current."));
    return {};
  }
  if (!s.Framebuffer || s.Framebuffer->size() != size) {
    QOpenGLFramebufferObjectFormat fboFormat;
    // Without this attachment the framebuffer has no depth buffer, and nearer surfaces would not
    // reliably cover farther ones.
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    s.Framebuffer = std::make_unique<QOpenGLFramebufferObject>(size, fboFormat);
  }
  if (!s.Framebuffer->isValid() || !s.Framebuffer->bind()) {
    // Dropped so that the next call of the same size builds a new one instead of matching the
    // failed one by its size.
    s.Framebuffer.reset();
    SetError(error, QStringLiteral("No off-screen framebuffer of %1 x %2 pixels could be made.")
                        .arg(size.width())
                        .arg(size.height()));
    return {};
  }
  frame.Width = size.width();
  frame.Height = size.height();
  s.Renderer.Render(frame); // an opaque frame
  // The pixels are copied out while the framebuffer still exists. RGB32 then discards alpha, so
  // blended surfaces cannot leave the picture partly transparent.
  QImage image = s.Framebuffer->toImage();
  s.Framebuffer->release();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage RenderFrameImage(TFrameInput frame, QSize size, QString *error) {
  TOffscreenRenderer renderer;
  return renderer.Render(frame, size, error);
}

QImage RenderSceneImage(const TLoadScene &scene, QSize size, float fieldOfView, QString *error) {
  TFrameInput frame;
  frame.Root = &scene.Root();
  frame.Camera = &scene.Camera();
  frame.Materials = &scene.Materials();
  frame.FieldOfView = fieldOfView;
  return RenderFrameImage(frame, size, error);
}

namespace {
// The scene mode the picture options ask for; false with error set when a
// name is unknown or the two do not go together.
bool PictureMode(const TPictureOptions &options, TViewMode *mode, QString *error) {
  // Trimmed lower-case copies are compared, so " XRay " finds xray; the messages quote the text as
  // given.
  const QString m = options.Mode.trimmed().toLower(), c = options.Colour.trimmed().toLower();
  static const struct {
    const char *name;
    TViewMode mode;
  } modes[] = {{"normal", TViewMode::Normal},
               {"xray", TViewMode::XRay},
               {"weight", TViewMode::WeightDistribution},
               {"stop", TViewMode::ByStop}},
    colours[] = {{"item", TViewMode::Normal},
                 {"stop", TViewMode::ByStop},
                 {"dg", TViewMode::ByDangerousGoods},
                 {"weight", TViewMode::ByWeight}};
  const auto find = [](const auto &table, const QString &name, TViewMode *out) {
    for (const auto &row : table)
      if (name == QLatin1String(row.name)) {
        *out = row.mode;
        return true;
      }
    return false;
  };
  TViewMode colour = TViewMode::Normal;
  if (!find(modes, m, mode)) {
    SetError(error,
             QStringLiteral("Unknown mode \"%1\"; use normal, xray, weight or stop.").arg(options.Mode));
    return false;
  }
  if (!find(colours, c, &colour)) {
    SetError(error,
             QStringLiteral("Unknown colour \"%1\"; use item, stop, dg or weight.").arg(options.Colour));
    return false;
  }
  // Colour item leaves the mode alone. Normal with dg becomes ByDangerousGoods and stop with stop
  // agrees, but weight with weight is refused: the mode means WeightDistribution, the colour
  // ByWeight.
  if (colour != TViewMode::Normal) {
    if (*mode != TViewMode::Normal && *mode != colour) {
      SetError(error,
               QStringLiteral("The colour \"%1\" goes with the normal mode only.").arg(options.Colour));
      return false;
    }
    *mode = colour;
  }
  return true;
}
} // namespace

int RenderDocumentPicture(TDocument &document, const QString &view, QSize size, const QString &outputPng,
                          QString *error, const TPictureOptions &options) {
  TStandardView standard;
  if (!ParseStandardView(view, &standard)) {
    SetError(error, QStringLiteral("Unknown view \"%1\"; use top, left, front, right or angle.").arg(view));
    return 1;
  }
  const QString projection = options.Projection.trimmed().toLower();
  if (projection != QLatin1String("perspective") && projection != QLatin1String("ortho")) {
    SetError(error,
             QStringLiteral("Unknown projection \"%1\"; use perspective or ortho.").arg(options.Projection));
    return 1;
  }
  TLoadScene scene(&document);
  if (!PictureMode(options, &scene.Mode, error))
    return 1;
  scene.Camera().Orthographic = projection == QLatin1String("ortho");
  InstallAnalysisViews(scene);
  TViewController controller(scene);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  scene.SetCurrentContainer(0);
  // No widget supplies a view size here, so the picture's size is set before the flight starts. No
  // event loop runs to animate the flight either, so it is finished at once.
  controller.ViewWidth = size.width();
  controller.ViewHeight = size.height();
  controller.StartFlight(standard);
  controller.FinishFlight();
  // A failure does not return at once, because the scene objects must be removed from the document
  // first. The null image is tested again after that.
  QImage image = RenderSceneImage(scene, size, controller.FieldOfView, error);
  if (!image.isNull()) {
    // The painter ends with this block, before the image is encoded. The legend is painted last
    // and so covers labels beneath it.
    QPainter painter(&image);
    if (options.Labels)
      DrawPackageLabels(painter, PackageLabels(scene, controller.FieldOfView, size.width(), size.height()));
    if (const QImage legend = ViewLegend(scene.Mode, document, 0); !legend.isNull())
      painter.drawImage(8, 8, legend);
  }
  // Leave the document without objects of a scene that is about to go.
  for (TPackingListItem *item : document.PackingList.List())
    for (TPackage *p : item->Items())
      if (scene.Owns(TLoadScene::PackageObject(*p)))
        TLoadScene::DestroySceneObject(*p);
  for (int i = 0; i < document.Containers.Count(); ++i)
    if (scene.OwnBundle(*document.Containers[i]))
      document.Containers[i]->SceneObjects.reset();
  if (image.isNull())
    return 1;
  // Encoded in memory first, so a failed encoding does not touch the output file.
  QByteArray png;
  QBuffer buffer(&png);
  QString reason = QStringLiteral("it could not be encoded");
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") ||
      !WriteBytesSafely(outputPng, png, &reason)) {
    // One arg call fills both places, so a "%2" inside the path is not replaced by the reason.
    SetError(error, QStringLiteral("The picture could not be written to \"%1\": %2.").arg(outputPng, reason));
    return 1;
  }
  return 0;
}
