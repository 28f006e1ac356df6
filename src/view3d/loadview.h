#pragma once
#include "view3d/loadscene.h"
#include "view3d/placementcontroller.h"
#include "view3d/sceneviewer.h"
#include "view3d/viewcontroller.h"

struct TDocument;
class TFrameTimer;

// The main window's 3D view of the load: the scene of the document, the
// camera views with their flights, wheel zoom, right-button pan and the load
// animation. Survives a system without usable OpenGL (it then stays blank;
// ask OpenGLAvailable first to show an explanation instead). RenderToImage,
// GLReady and GLError come from TSceneViewer.
class TLoadView : public TSceneViewer {
  Q_OBJECT
public:
  // document may be null (nothing is shown); it must outlive the view. The
  // view may go first: the package objects it made stay with the packages,
  // detached and silent, until the next scene replaces them.
  TLoadView(TDocument *document, QWidget *parent = nullptr);
  ~TLoadView() override;

  // Brings the package objects up to date: rebuild drops them all first,
  // updateAll re-sizes, re-places and re-checks collisions of existing ones.
  // Pauses the load animation until the next view command; a camera flight
  // goes on.
  void RefreshScene(bool rebuild, bool updateAll);
  // Creates missing container objects, places the containers in a row,
  // centres the focus, flies to the top view and resets the field of view.
  // Emits LayoutChanged (the main window refreshes its panels on it). Also
  // run by every resize of the view.
  void LayOutContainers();
  // The same, but flies to the standard view shown or on its way (the top
  // view once the user has turned away from it).
  void LayOutKeepingView();
  // Stores the current container (the side views look at it) and hangs the
  // selection outline under it.
  void SetCurrentContainer(int index);
  int CurrentContainer() const { return m_scene.CurrentContainer(); }

  // Starts a one-second flight to a standard view (nothing without containers).
  void SetView(TStandardView view);
  void ViewTop() { SetView(TStandardView::Top); }
  void ViewLeft() { SetView(TStandardView::Left); }
  void ViewFront() { SetView(TStandardView::Front); }
  void ViewRight() { SetView(TStandardView::Right); }
  void ViewAngle() { SetView(TStandardView::Angle); }

  // Rebuilds the scene and shows the packages in loading order, three per second.
  void StartLoadAnimation();
  // Stops it, leaving the packages shown or hidden as the last frame did.
  void StopLoadAnimation();
  bool AnimationRunning() const { return m_controller.AnimationRunning(); }
  // The animation bar's controls (see TViewController).
  void SetAnimationPaused(bool paused);
  void StepAnimation(int direction);
  // Shows the whole load again and ends the animation.
  void EndLoadAnimation();

  // Wheel zoom about FocusCenter (120 per notch; away from the user zooms
  // out by 1.05 per notch), for wheel events the main window forwards.
  void Zoom(int wheelDelta);
  // The world ray through a point of the view (pixels from the top left):
  // it starts at the camera; direction normalised.
  void MouseRay(const QPointF &point, QVector3D *start, QVector3D *direction) const;

  // Hides the selection outline (after a drag ends).
  void ClearSelectionOutline();

  // Parallel projection of the standard views (picking works in both).
  void SetOrthographic(bool on);
  // The item numbers on the packages' visible faces.
  void SetShowItemNumbers(bool on);
  // The left button orbits as the middle one does (window managers often
  // take Alt with the left button for themselves).
  void SetLeftButtonOrbits(bool on) { m_leftButtonOrbits = on; }
  bool LeftButtonOrbits() const { return m_leftButtonOrbits; }
  bool ShowItemNumbers() const { return m_itemNumbers; }

  // Normal, x-ray or weight distribution; rebuilds the scene.
  void SetMode(TViewMode mode);
  TViewMode Mode() const { return m_scene.Mode; }

  float FieldOfView() const override { return m_controller.FieldOfView; }

  // For the later interaction parts and tests.
  TLoadScene &Scene() { return m_scene; }
  TViewController &Controller() { return m_controller; }
  // Picking, selecting, dragging and turning with the left button.
  TPlacementController &Placement() { return m_placement; }
  TFrameTimer &FrameTimer() { return *m_timer; }

signals:
  void LayoutChanged();
  // The camera left the standard view it was at (an orbit), or flew to one.
  void ViewChanged();
  // A double click with the left button (the main window edits the item).
  void DoubleClicked();

protected:
  void paintGL() override;
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  void SyncPaneSize();
  void LayOut(TStandardView view);
  void ShowTooltip(const QString &text, const QPoint &at);
  void OnFrame(double dt);

  TLoadScene m_scene;
  TViewController m_controller;
  TPlacementController m_placement;
  TFrameTimer *m_timer;
  bool m_panning = false;
  bool m_orbiting = false;
  bool m_leftButtonOrbits = false;
  bool m_itemNumbers = false;
};
