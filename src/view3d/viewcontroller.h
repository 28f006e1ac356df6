#pragma once
#include <QVector3D>
#include <vector>

class TLoadScene;

enum class TStandardView { Top, Left, Front, Right, Angle };

// Parses "top", "left", "front", "right" or "angle" (any case); false otherwise.
bool ParseStandardView(const QString &text, TStandardView *view);

// Moves the load view's camera: flights to the standard views, wheel zoom,
// right-button pan, and the load animation. Time only enters through
// Advance(dt), so it runs without a clock or a GL context.
class TViewController {
public:
  explicit TViewController(TLoadScene &scene) : m_scene(scene) {}

  // Starts a one-second flight to the view from wherever the camera is, and
  // shows or hides the containers as the view asks. False (nothing done)
  // when the load has no container.
  bool StartFlight(TStandardView view);
  // Puts the camera at the end of the current flight at once.
  void FinishFlight();
  bool Flying() const { return m_flightTimeLeft > 0; }
  double FlightTimeLeft() const { return m_flightTimeLeft; }

  // Recreates the package objects, numbers the packages in loading order and
  // starts showing them three per second.
  void StartAnimation();
  // Leaves the package objects as the last frame set them.
  void StopAnimation() { m_animationRunning = false; }
  // Shows every package and stops.
  void EndAnimation();
  bool AnimationRunning() const { return m_animationRunning; }
  double AnimationPosition() const { return m_animationPosition; }
  // While it runs: paused frames keep the position; a step shows exactly the
  // packages up to the next (or back to the previous) unit and pauses.
  void SetAnimationPaused(bool paused) { m_animationPaused = paused; }
  bool AnimationPaused() const { return m_animationPaused; }
  enum class TAnimationUnit { Package, LoadingStep };
  TAnimationUnit AnimationUnit = TAnimationUnit::Package;
  void StepAnimation(int direction);
  // Where the animation stands in its unit: the package or loading step shown
  // last (from 1) and how many there are.
  struct TAnimationStep {
    int Step = 0, Steps = 0;
  };
  TAnimationStep AnimationStep() const;
  // A factor of the normal three packages per second, kept in 0.25 ... 8.
  void SetAnimationSpeed(double factor);
  double AnimationSpeed() const { return m_animationFactor; }

  // One frame dt seconds after the previous; returns whether more frames
  // are needed (a flight or the animation still runs).
  bool Advance(double dt);

  // Wheel zoom about FocusCenter: the camera's distance is multiplied by
  // 1.05 per notch away from the user (wheelDelta 120 per notch).
  void Zoom(int wheelDelta);

  // Right-button pan in a view of width x height pixels; y counts from the top.
  void BeginPan(float x, float y, int width, int height);
  void Pan(float x, float y, int width, int height);

  // Orbit (middle button, or Alt with the left): the camera turns about the
  // view's focus, the point FocusDistance ahead on its line of sight, and
  // keeps its distance. Sideways turns about the vertical, up and down about
  // the camera's right-hand axis, never over the top or under the floor.
  static constexpr float OrbitDegreesPerPixel = 0.4f;
  void BeginOrbit(float x, float y);
  void Orbit(float x, float y);
  QVector3D ViewFocus() const;
  // Whether the camera was turned away from the last standard view.
  bool Orbited() const { return m_orbited; }

  // Parallel projection for true plans and elevations, same framing.
  void SetOrthographic(bool on);
  bool Orthographic() const;

  float FieldOfView = 120; // degrees, nominal (see HalfViewTangent)
  // The pane the camera fills, in pixels: standard views choose their
  // distance so every shown container fits it.
  int ViewWidth = 1280, ViewHeight = 800;

  // Whether the camera stands (or flies) at a standard view the user has not
  // zoomed or panned away from; then a new pane size fits the view again.
  bool AtStandardView() const { return m_atStandardView; }
  TStandardView LastView() const { return m_lastView; }

private:
  struct TCameraState {
    QVector3D Position, Direction, Up;
  };
  TCameraState CurrentState() const;
  QVector3D TargetPoint() const;
  // Moves m_target.Position along its line of sight so the shown containers
  // fill the pane with a small margin.
  void FitTargetDistance(bool showAll, int current);
  bool RayThrough(float x, float y, int width, int height, QVector3D *point) const;

  TLoadScene &m_scene;
  TCameraState m_start, m_target;
  bool m_targetDirectionSet = false;
  enum class TLookAt { None, Focus, Centre } m_lookAt = TLookAt::None;
  int m_lookAtContainer = 0;
  double m_flightTimeLeft = 0;
  bool m_animationRunning = false;
  double m_animationSpeed = 3.0;
  double m_animationPosition = 0;
  double m_animationFactor = 1;
  bool m_animationPaused = false;
  std::vector<int> m_stepEnds; // last LoadIndex of each loading step, ascending
  float m_orbitX = 0, m_orbitY = 0;
  bool m_orbited = false;
  void ShowAnimationUpTo(double position);
  QVector3D m_grabPoint, m_panNormal;
  bool m_atStandardView = false;
  TStandardView m_lastView = TStandardView::Top;
};
