/*
 * Connects the widget's paint, resize, wheel and mouse events to the scene, the view controller
 * and the placement controller, the last two working on the one scene held here. A press chooses
 * between orbiting, placing and panning, and later moves and releases follow that choice. The
 * frame timer drives what moves by itself: starting a flight or the load animation turns it on,
 * and OnFrame turns it off once the controller has nothing left to advance. Changes end in
 * update(), which only schedules a paint, so several in one event cost one repaint.
 */
#include "view3d/loadview.h"
#include "model/document.h"
#include "settings/units.h"
#include "view3d/analysisviews.h"
#include "view3d/frametimer.h"
#include "view3d/packagelabels.h"
#include "view3d/viewmath.h"
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

// The controllers are built from m_scene, so it must stay declared before them in the class:
// members are constructed in that order and destroyed in reverse.
TLoadView::TLoadView(TDocument *document, QWidget *parent)
    : TSceneViewer(parent), m_scene(document), m_controller(m_scene), m_placement(m_scene, m_controller),
      m_timer(new TFrameTimer(this)) {
  SetScene(&m_scene.Root(), &m_scene.Camera(), &m_scene.Materials());
  m_scene.Changed = [this] { update(); };
  InstallAnalysisViews(m_scene);
  m_placement.FormatLength = [](double mm, bool suffix) { return FormatLengthCurrent(suffix, mm); };
  m_placement.FormatWeight = [](double kg) { return FormatWeightCurrent(true, kg); };
  setMouseTracking(true); // hover highlight and tooltip
  connect(m_timer, &TFrameTimer::Progress, this, &TLoadView::OnFrame);
}

void TLoadView::SyncPaneSize() {
  m_controller.ViewWidth = width();
  m_controller.ViewHeight = height();
}

void TLoadView::SetOrthographic(bool on) {
  m_controller.SetOrthographic(on);
  update();
}

void TLoadView::SetShowItemNumbers(bool on) {
  m_itemNumbers = on;
  update();
}

// The labels go over the finished 3D picture, so the painter is opened only after the base class
// has drawn.
void TLoadView::paintGL() {
  TSceneViewer::paintGL();
  if (!m_itemNumbers || !GLReady())
    return;
  QPainter painter(this);
  DrawPackageLabels(painter, PackageLabels(m_scene, m_controller.FieldOfView, width(), height()));
}

// The mode is set before the rebuild, because the new package objects take their look from it.
void TLoadView::SetMode(TViewMode mode) {
  m_scene.Mode = mode;
  RefreshScene(true, true);
}

// The point is in widget coordinates; only the tip's position is made global. The rectangle of one
// pixel makes Qt drop the tip as soon as the mouse leaves that point, and the next hover supplies
// fresh text.
void TLoadView::ShowTooltip(const QString &text, const QPoint &at) {
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(mapToGlobal(at), text, this, QRect(at, QSize(1, 1)));
}

// The callback captures this, and m_scene is destroyed only after this body has run. Clearing it
// first keeps the scene's teardown from calling update() on a half-destroyed widget.
TLoadView::~TLoadView() {
  m_scene.Changed = nullptr;
}

void TLoadView::RefreshScene(bool rebuild, bool updateAll) {
  // Only a flight turns the timer on again below. A load animation alone stays halted until a
  // command such as SetAnimationPaused(false) enables it.
  m_timer->SetEnabled(false);
  m_scene.RefreshScene(rebuild, updateAll);
  // A camera flight goes on: paused, it would leave the camera stuck on its
  // way (a refresh right after a layout would freeze it at its start).
  if (m_controller.Flying())
    m_timer->SetEnabled(true);
  update();
}

void TLoadView::LayOutContainers() {
  LayOut(TStandardView::Top);
}

void TLoadView::LayOutKeepingView() {
  LayOut(m_controller.AtStandardView() ? m_controller.LastView() : TStandardView::Top);
}

// Without a document this only stops the timer. Otherwise the containers are placed first, so that
// the flight starts with the new row and focus. SetView emits ViewChanged before the field of view
// is reset; LayoutChanged comes last, when everything is in place.
void TLoadView::LayOut(TStandardView view) {
  m_timer->SetEnabled(false);
  TDocument *doc = m_scene.Document();
  if (!doc)
    return;
  m_scene.LayOutContainers();
  SetView(view);
  m_controller.FieldOfView = 120;
  update();
  emit LayoutChanged();
}

void TLoadView::SetCurrentContainer(int index) {
  m_scene.SetCurrentContainer(index);
  update();
}

// ViewChanged is emitted even when StartFlight returns false; the timer is then left as it was.
void TLoadView::SetView(TStandardView view) {
  if (m_controller.StartFlight(view))
    m_timer->SetEnabled(true);
  update();
  emit ViewChanged();
}

void TLoadView::StartLoadAnimation() {
  m_controller.StartAnimation();
  m_timer->SetEnabled(true);
  update();
}

// Pausing does not touch the timer: OnFrame decides whether something else, such as a flight,
// still needs frames.
void TLoadView::SetAnimationPaused(bool paused) {
  m_controller.SetAnimationPaused(paused);
  if (!paused && m_controller.AnimationRunning())
    m_timer->SetEnabled(true);
  update();
}

void TLoadView::StepAnimation(int direction) {
  m_controller.StepAnimation(direction);
  update();
}

void TLoadView::EndLoadAnimation() {
  m_controller.EndAnimation();
  update();
}

void TLoadView::StopLoadAnimation() {
  m_controller.StopAnimation();
}

void TLoadView::ClearSelectionOutline() {
  m_scene.SelectionCube().Visible = false;
  update();
}

// The update also follows the last step, so the final position is painted after the timer has
// stopped.
void TLoadView::OnFrame(double dt) {
  if (!m_controller.Advance(dt))
    m_timer->SetEnabled(false);
  update();
}

void TLoadView::resizeEvent(QResizeEvent *event) {
  TSceneViewer::resizeEvent(event);
  // Needed before the layout, whose flight is fitted to the pane size held by the controller.
  SyncPaneSize();
  LayOutContainers(); // flies to the top view, fitted to the new size
}

void TLoadView::Zoom(int wheelDelta) {
  m_controller.Zoom(wheelDelta);
  update();
}

// Qt counts y from the top, while ScreenRay gets it from the bottom: in a view 600 high, a point
// at y 100 is passed as 500.
void TLoadView::MouseRay(const QPointF &point, QVector3D *start, QVector3D *direction) const {
  const TCameraNode &camera = m_scene.Camera();
  ScreenRay(camera, m_controller.FieldOfView, width(), height(), static_cast<float>(point.x()),
            static_cast<float>(height() - point.y()), start, direction);
}

void TLoadView::wheelEvent(QWheelEvent *event) {
  Zoom(event->angleDelta().y());
  event->accept();
}

// The orbit test comes first, so a left press that orbits never reaches the placement controller
// and cannot select or drag.
void TLoadView::mousePressEvent(QMouseEvent *event) {
  SyncPaneSize();
  // Orbit with the middle button, or the left one with Alt or in orbit mode (a touchpad).
  if (event->button() == Qt::MiddleButton ||
      (event->button() == Qt::LeftButton && (m_leftButtonOrbits || (event->modifiers() & Qt::AltModifier)))) {
    m_orbiting = true;
    m_controller.BeginOrbit(static_cast<float>(event->position().x()),
                            static_cast<float>(event->position().y()));
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    m_placement.Press(event->position(), event->modifiers() & Qt::ControlModifier);
    event->accept();
    update();
    return;
  }
  if (event->button() == Qt::RightButton) {
    m_panning = true;
    m_controller.BeginPan(static_cast<float>(event->position().x()),
                          static_cast<float>(event->position().y()), width(), height());
    event->accept();
    return;
  }
  TSceneViewer::mousePressEvent(event);
}

void TLoadView::mouseMoveEvent(QMouseEvent *event) {
  if (m_orbiting && (event->buttons() & (Qt::MiddleButton | Qt::LeftButton))) {
    // Compared with the state after the move, so ViewChanged goes out once, when the view first
    // counts as orbited, and not on each further move.
    const bool wasOrbited = m_controller.Orbited();
    m_controller.Orbit(static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
    if (!wasOrbited && m_controller.Orbited())
      emit ViewChanged();
    event->accept();
    update();
    return;
  }
  // Getting here with the flag still set means both orbit buttons are up, so a release that never
  // arrived cannot leave the view orbiting.
  m_orbiting = false;
  if (m_panning && (event->buttons() & Qt::RightButton)) {
    m_controller.Pan(static_cast<float>(event->position().x()), static_cast<float>(event->position().y()),
                     width(), height());
    // The highlight follows the mouse while the view pans under it.
    m_placement.Hover(event->position());
    event->accept();
    update();
    return;
  }
  m_panning = false;
  SyncPaneSize();
  if (event->buttons() & Qt::LeftButton) {
    m_placement.Move(event->position());
    if (m_placement.Dragging() || m_placement.RubberBand())
      QToolTip::hideText();
  } else {
    ShowTooltip(m_placement.Hover(event->position()), event->position().toPoint());
  }
  event->accept();
  update();
}

// The end of an orbit returns before Release, as its press was not passed to the placement
// controller either. Panning has no branch here: m_panning is cleared by a later move that finds
// the right button up.
void TLoadView::mouseReleaseEvent(QMouseEvent *event) {
  if (m_orbiting && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
    m_orbiting = false; // a click without a drag leaves everything as it was
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    m_placement.Release(event->modifiers() & Qt::ControlModifier);
    event->accept();
    update();
    return;
  }
  TSceneViewer::mouseReleaseEvent(event);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so over a
// package the placement controller gets no second Press.
void TLoadView::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && m_placement.CurrentPackage()) {
    // The press of the double click may have flipped the package: keep it selected.
    m_placement.CurrentPackage()->SetSelected(true);
    event->accept();
    emit DoubleClicked();
    return;
  }
  TSceneViewer::mouseDoubleClickEvent(event);
}

void TLoadView::leaveEvent(QEvent *event) {
  QToolTip::hideText();
  TSceneViewer::leaveEvent(event);
}
