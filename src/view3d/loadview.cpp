#include "loadview.h"
#include "frametimer.h"
#include "offscreen.h"
#include "renderer.h"
#include "viewmath.h"
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

TLoadView::TLoadView(TDocument *document, QWidget *parent)
    : QOpenGLWidget(parent), m_scene(document), m_controller(m_scene), m_timer(new TFrameTimer(this)) {
  setFormat(LoadViewSurfaceFormat());
  setMinimumSize(32, 32);
  m_scene.Changed = [this] { update(); };
  connect(m_timer, &TFrameTimer::Progress, this, &TLoadView::OnFrame);
}

TLoadView::~TLoadView() {
  m_scene.Changed = nullptr;
  ReleaseGL();
  if (QOpenGLContext *c = context())
    disconnect(c, nullptr, this, nullptr); // the base class destroys it after we are gone
}

void TLoadView::ReleaseGL() {
  if (!m_renderer)
    return;
  if (m_glReady && context()) {
    makeCurrent();
    m_renderer->Release();
    doneCurrent();
  }
  m_renderer.reset();
  m_glReady = false;
}

void TLoadView::initializeGL() {
  m_glReady = false;
  QOpenGLContext *c = context();
  if (!c || !c->isValid()) {
    m_glError = QStringLiteral("No OpenGL context could be created for the 3D view.");
    return;
  }
  const QSurfaceFormat f = c->format();
  if (c->isOpenGLES() || f.majorVersion() * 10 + f.minorVersion() < 33) {
    m_glError = QStringLiteral("The 3D view needs OpenGL 3.3; this system offers %1.%2.")
                    .arg(f.majorVersion())
                    .arg(f.minorVersion());
    return;
  }
  m_renderer = std::make_unique<TSceneRenderer>();
  m_glReady = m_renderer->Initialize(&m_glError);
  if (!m_glReady)
    m_renderer.reset();
  // The context goes with the widget's window; release our buffers first.
  connect(c, &QOpenGLContext::aboutToBeDestroyed, this, &TLoadView::ReleaseGL, Qt::UniqueConnection);
}

void TLoadView::paintGL() {
  if (!m_glReady || !m_renderer)
    return;
  TFrameInput frame;
  frame.Root = &m_scene.Root();
  frame.Camera = &m_scene.Camera();
  frame.Materials = &m_scene.Materials();
  frame.FieldOfView = m_controller.FieldOfView;
  const qreal ratio = devicePixelRatioF();
  frame.Width = static_cast<int>(width() * ratio);
  frame.Height = static_cast<int>(height() * ratio);
  m_renderer->Render(frame);
}

void TLoadView::RefreshScene(bool rebuild, bool updateAll) {
  m_timer->SetEnabled(false);
  m_scene.RefreshScene(rebuild, updateAll);
  update();
}

void TLoadView::LayOutContainers() {
  m_timer->SetEnabled(false);
  TDocument *doc = m_scene.Document();
  if (!doc)
    return;
  m_scene.LayOutContainers();
  SetView(TStandardView::Top);
  m_controller.FieldOfView = 120;
  update();
  emit LayoutChanged();
}

void TLoadView::SetCurrentContainer(int index) {
  m_scene.SetCurrentContainer(index);
  update();
}

void TLoadView::SetView(TStandardView view) {
  if (m_controller.StartFlight(view))
    m_timer->SetEnabled(true);
  update();
}

void TLoadView::StartLoadAnimation() {
  m_controller.StartAnimation();
  m_timer->SetEnabled(true);
  update();
}

void TLoadView::StopLoadAnimation() { m_controller.StopAnimation(); }

void TLoadView::ClearSelectionOutline() {
  m_scene.SelectionCube().Visible = false;
  update();
}

QImage TLoadView::RenderToImage(QSize size, QString *error) const {
  return RenderSceneImage(m_scene, size, m_controller.FieldOfView, error);
}

void TLoadView::OnFrame(double dt) {
  if (!m_controller.Advance(dt))
    m_timer->SetEnabled(false);
  update();
}

void TLoadView::resizeEvent(QResizeEvent *event) {
  QOpenGLWidget::resizeEvent(event);
  LayOutContainers();
}

void TLoadView::Zoom(int wheelDelta) {
  m_controller.Zoom(wheelDelta);
  update();
}

void TLoadView::MouseRay(const QPointF &point, QVector3D *start, QVector3D *direction) const {
  const TCameraNode &camera = m_scene.Camera();
  if (start)
    *start = camera.AbsolutePosition();
  if (direction)
    *direction = ScreenToVector(camera, m_controller.FieldOfView, width(), height(), static_cast<float>(point.x()),
                                static_cast<float>(height() - point.y()));
}

void TLoadView::wheelEvent(QWheelEvent *event) {
  Zoom(event->angleDelta().y());
  event->accept();
}

void TLoadView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    m_panning = true;
    m_controller.BeginPan(static_cast<float>(event->position().x()), static_cast<float>(event->position().y()),
                          width(), height());
    event->accept();
    return;
  }
  QOpenGLWidget::mousePressEvent(event);
}

void TLoadView::mouseMoveEvent(QMouseEvent *event) {
  if (m_panning && (event->buttons() & Qt::RightButton)) {
    m_controller.Pan(static_cast<float>(event->position().x()), static_cast<float>(event->position().y()), width(),
                     height());
    event->accept();
    update();
    return;
  }
  m_panning = false;
  QOpenGLWidget::mouseMoveEvent(event);
}
