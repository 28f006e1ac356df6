/*
 * Moves the scene's camera and plays the loading of the packages as an animation. StartFlight
 * stores a start and a target state, and repeated Advance calls blend between them; the same calls
 * move the animation position, from which package visibility follows. Orbit, Pan and Zoom move the
 * camera at once, working in absolute coordinates and converting the position back to the camera's
 * parent. Advance tells its caller whether anything is still moving.
 */
#include "view3d/viewcontroller.h"
#include "model/document.h"
#include "model/loadingsteps.h"
#include "view3d/loadscene.h"
#include "view3d/viewmath.h"
#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double FlightSeconds = 1.0;
constexpr double PackagesPerSecond = 3.0;
constexpr float ZoomStep = 1.05f;

// Exact at both ends, also far from the origin.
QVector3D Lerp(const QVector3D &a, const QVector3D &b, float f) {
  return a * (1 - f) + b * f;
}
} // namespace

// Case and surrounding spaces are ignored. view may be null to test a name only, and it is left
// untouched when nothing matches.
bool ParseStandardView(const QString &text, TStandardView *view) {
  static const struct {
    const char *name;
    TStandardView view;
  } names[] = {{"top", TStandardView::Top},
               {"left", TStandardView::Left},
               {"front", TStandardView::Front},
               {"right", TStandardView::Right},
               {"angle", TStandardView::Angle}};
  for (const auto &n : names)
    if (text.trimmed().compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
      if (view)
        *view = n.view;
      return true;
    }
  return false;
}

TViewController::TCameraState TViewController::CurrentState() const {
  const TCameraNode &c = m_scene.Camera();
  return {c.Position, c.Direction(), c.Up()};
}

// Only prepares the flight; the camera itself moves in Advance. Without a document or containers
// it returns false and changes nothing.
bool TViewController::StartFlight(TStandardView view) {
  TDocument *doc = m_scene.Document();
  if (!doc || doc->Containers.Count() == 0)
    return false;
  const TContainers &containers = doc->Containers;
  m_flightTimeLeft = 0;
  // The flight starts from where the camera is now, so choosing another view in mid-flight causes
  // no jump.
  m_start = CurrentState();

  const TContainer &first = *containers[0];
  // Container sizes are divided by 1000 to reach the scene's metres: 12000 becomes 12.
  const float w0 = first.Width / 1000, h0 = first.Height / 1000, l0 = first.Length / 1000;
  int current = m_scene.CurrentContainer();
  if (current < 0 || current >= containers.Count())
    current = 0;
  const QVector3D keepDirection = m_targetDirectionSet ? m_target.Direction : m_start.Direction;
  // Left and Right look along X, the axis the containers are lined up on, so they show just the
  // current one; its neighbours would block the view.
  bool showAll = true;
  m_lookAt = TLookAt::Centre;
  m_lookAtContainer = current;
  switch (view) {
  case TStandardView::Top: {
    float d = 0;
    for (int i = 0; i < containers.Count(); ++i)
      d = std::max(d, containers[i]->Length / 1000);
    // Twice the focus centre's X is taken as the row's length. With a longest container of 6 and a
    // focus at 5, row is 10, d becomes 15 and the camera starts from a height of 22.5.
    const float row = std::fabs(2 * m_scene.FocusCenter().Position.x());
    if (row > d)
      d = 1.5f * row; // a long row of containers is seen from higher up
    const TContainer &last = *containers[containers.Count() - 1];
    const TContainerScene *s = TLoadScene::ContainerScene(last);
    // Until the last container has scene nodes, the middle of its span stands in for the floor's
    // position.
    const float xLast = s ? s->Floor->Position.x() : (last.SceneLeft + last.SceneRight) / 2;
    m_target = {{xLast / 2, 1.5f * d, 0}, {0, -1, 0}, {1, 0, 0}};
    m_lookAt = TLookAt::Focus;
    break;
  }
  case TStandardView::Left:
    m_target = {{-1.5f * l0, h0 / 2, 0}, {1, 0, 0}, {0, 1, 0}};
    showAll = false;
    break;
  case TStandardView::Front: m_target = {{0, h0 / 2, 1.5f * l0}, {0, 0, -1}, {0, 1, 0}}; break;
  case TStandardView::Right:
    m_target = {{1.5f * l0, h0 / 2, 0}, {-1, 0, 0}, {0, 1, 0}};
    showAll = false;
    break;
  case TStandardView::Angle: m_target = {{-1.8f * w0, 2 * h0, 1.5f * l0}, keepDirection, {0, 1, 0}}; break;
  }
  m_targetDirectionSet = true;
  for (int i = 0; i < containers.Count(); ++i)
    m_scene.SetContainerVisible(*containers[i], showAll || i == current);
  // Needs m_lookAt and m_lookAtContainer set, as TargetPoint reads them. It normally replaces the
  // distance chosen above and keeps only the side the camera looks from.
  FitTargetDistance(showAll, current);
  m_flightTimeLeft = FlightSeconds;
  m_atStandardView = true;
  m_orbited = false;
  m_lastView = view;
  return true;
}

// Finds the smallest distance along the line from camera to target at which the eight corners of
// each shown container fit the pane. Where no usable result comes out, the position from
// StartFlight stays.
void TViewController::FitTargetDistance(bool showAll, int current) {
  const TContainers &containers = m_scene.Document()->Containers;
  const QVector3D target = TargetPoint();
  const QVector3D toTarget = target - m_target.Position;
  if (toTarget.length() < 1e-6f)
    return;
  const QVector3D dir = toTarget.normalized();
  QVector3D right = QVector3D::crossProduct(dir, m_target.Up);
  if (right.length() < 1e-6f)
    return;
  right.normalize();
  const QVector3D up = QVector3D::crossProduct(right, dir);
  const float w = static_cast<float>(std::max(ViewWidth, 1)), h = static_cast<float>(std::max(ViewHeight, 1));
  const float t = HalfViewTangent(FieldOfView);
  constexpr float Margin = 0.92f; // share of the half pane the load may use
  // The tangent t belongs to the longer side of the pane and the shorter one gets its share: at
  // 800 by 400 with t = 1, halfW is 0.92 and halfH 0.46.
  const float halfW = (w >= h ? t : t * w / h) * Margin;
  const float halfH = (w >= h ? t * h / w : t) * Margin;
  const QMatrix4x4 world = m_scene.ContainerDummy().AbsoluteMatrix();
  float distance = 0;
  for (int i = 0; i < containers.Count(); ++i) {
    if (!showAll && i != current)
      continue;
    const TContainer &c = *containers[i];
    const float x[2] = {c.SceneLeft, c.SceneRight};
    const float y[2] = {0, std::max(0.0f, c.Height / 1000)};
    // The box stands on y = 0 and is centred on z = 0; negative sizes count as zero.
    const float z[2] = {-std::max(0.0f, c.Length / 1000) / 2, std::max(0.0f, c.Length / 1000) / 2};
    for (float cx : x)
      for (float cy : y)
        for (float cz : z) {
          // At camera distance D a corner lies D + depth ahead, so it fits when its sideways
          // offset is at most halfW * (D + depth). That gives D >= offset / halfW - depth: offset
          // 2, halfW 0.5 and depth 1 need D = 3. The largest D over the corners wins.
          const QVector3D v = world.map(QVector3D(cx, cy, cz)) - target;
          const float depth = QVector3D::dotProduct(v, dir);
          distance = std::max({distance, std::fabs(QVector3D::dotProduct(v, right)) / halfW - depth,
                               std::fabs(QVector3D::dotProduct(v, up)) / halfH - depth});
        }
  }
  if (!std::isfinite(distance) || distance <= 0)
    return;
  m_target.Position = target - dir * distance;
}

// Advancing by exactly the time left puts the camera on its target. A running animation moves on
// by the same time.
void TViewController::FinishFlight() {
  if (m_flightTimeLeft > 0)
    Advance(m_flightTimeLeft);
}

// Looked up afresh on each call, so the flight follows a target that moves. It falls back to the
// focus centre when the container is gone or has no scene nodes.
QVector3D TViewController::TargetPoint() const {
  if (m_lookAt == TLookAt::Focus)
    return m_scene.FocusCenter().AbsolutePosition();
  TDocument *doc = m_scene.Document();
  if (doc && m_lookAtContainer >= 0 && m_lookAtContainer < doc->Containers.Count())
    if (const TContainerScene *s = TLoadScene::ContainerScene(*doc->Containers[m_lookAtContainer]))
      return s->CentreMarker->AbsolutePosition();
  return m_scene.FocusCenter().AbsolutePosition();
}

void TViewController::StartAnimation() {
  TDocument *doc = m_scene.Document();
  m_scene.RefreshScene(true, true);
  m_animationRunning = true;
  m_animationPaused = false;
  m_animationPosition = 0;
  m_animationSpeed = PackagesPerSecond;
  // Stays empty when the packages cannot be ordered; StepAnimation and AnimationStep then count
  // single packages.
  m_stepEnds.clear();
  if (doc) {
    try {
      // Must come before the loop, which reads LoadIndex. Steps holding packages 1 and 2, then 3,
      // then 4 and 5 give the ends 2, 3, 5.
      doc->PackingList.NumberInLoadingOrder(doc->Containers);
      for (const TLoadingStep &step : LoadingSteps(doc->PackingList, doc->Containers)) {
        int last = 0;
        for (const TPackage *p : step.Packages)
          last = std::max(last, p->LoadIndex);
        m_stepEnds.push_back(last);
      }
      std::sort(m_stepEnds.begin(), m_stepEnds.end());
    } catch (...) {
      // A package with an invalid direction cannot be ordered: keep the old numbers.
    }
  }
}

void TViewController::ShowAnimationUpTo(double position) {
  TDocument *doc = m_scene.Document();
  if (!doc)
    return;
  // Only whole packages count: position 2.7 shows those numbered up to 2.
  const double n = std::trunc(position);
  for (TPackingListItem *item : doc->PackingList.List())
    for (TPackage *p : item->Items())
      if (TSceneNode *node = TLoadScene::PackageObject(*p))
        node->Visible = p->LoadIndex <= n;
}

void TViewController::EndAnimation() {
  TDocument *doc = m_scene.Document();
  // Shows the packages up to the full count, so ending halfway leaves none of these hidden.
  if (m_animationRunning && doc)
    ShowAnimationUpTo(doc->PackingList.PackageCount());
  m_animationRunning = m_animationPaused = false;
}

void TViewController::SetAnimationSpeed(double factor) {
  // clamp would pass NaN through, so a factor that is not finite becomes 1 first.
  m_animationFactor = std::isfinite(factor) ? std::clamp(factor, 0.25, 8.0) : 1.0;
}

void TViewController::StepAnimation(int direction) {
  TDocument *doc = m_scene.Document();
  if (!m_animationRunning || !doc || direction == 0)
    return;
  // Stepping by hand pauses playback, or the next Advance would move on from the chosen step.
  m_animationPaused = true;
  const int count = doc->PackingList.PackageCount();
  int n = static_cast<int>(std::trunc(m_animationPosition));
  if (AnimationUnit == TAnimationUnit::LoadingStep && !m_stepEnds.empty()) {
    if (direction > 0) {
      // upper_bound skips an end already reached: with ends 2, 3, 5, both 0 and 1 go to 2, and 2
      // goes to 3.
      const auto next = std::upper_bound(m_stepEnds.begin(), m_stepEnds.end(), n);
      n = next == m_stepEnds.end() ? count : *next;
    } else {
      // lower_bound finds the end of the step n lies in, and the one before it is the goal: with
      // ends 2, 3, 5, both 4 and 5 go back to 3, and 2 goes to 0.
      const auto at = std::lower_bound(m_stepEnds.begin(), m_stepEnds.end(), n);
      n = at == m_stepEnds.begin() ? 0 : *(at - 1);
    }
  } else {
    n += direction > 0 ? 1 : -1;
  }
  n = std::clamp(n, 0, count);
  m_animationPosition = n;
  ShowAnimationUpTo(n);
}

TViewController::TAnimationStep TViewController::AnimationStep() const {
  const TDocument *doc = m_scene.Document();
  if (!m_animationRunning || !doc)
    return {};
  const int n = static_cast<int>(std::trunc(m_animationPosition));
  if (AnimationUnit == TAnimationUnit::LoadingStep && !m_stepEnds.empty()) {
    const int steps = static_cast<int>(m_stepEnds.size());
    // Counts from 1, and a step just completed is still the current one: with ends 2, 3, 5,
    // position 2 gives step 1 and position 3 gives step 2.
    const auto at = std::lower_bound(m_stepEnds.begin(), m_stepEnds.end(), n);
    return {std::min(steps, static_cast<int>(at - m_stepEnds.begin()) + 1), steps};
  }
  const int count = doc->PackingList.PackageCount();
  return {std::min(count, n + 1), count};
}

bool TViewController::Advance(double dt) {
  // The negated test also catches NaN. Such a dt counts as no time passed.
  if (!(dt >= 0) || !std::isfinite(dt))
    dt = 0;
  TCameraNode &camera = m_scene.Camera();
  if (m_flightTimeLeft > 0) {
    m_flightTimeLeft = std::max(0.0, m_flightTimeLeft - dt);
    // Runs evenly from 0 to 1: with 0.25 of the one second left, f is 0.75.
    const float f = static_cast<float>(1 - m_flightTimeLeft / FlightSeconds);
    camera.Position = Lerp(m_start.Position, m_target.Position, f);
    const QVector3D up = Lerp(m_start.Up, m_target.Up, f);
    camera.SetFrame(Lerp(m_start.Direction, m_target.Direction, f), up);
    if (m_lookAt != TLookAt::None) {
      const QVector3D target = TargetPoint();
      // Aiming anew at each call keeps the target centred along the way, which blending the
      // directions alone would not. FocusDistance is updated with it, as the parallel view's scale
      // and ViewFocus depend on it.
      camera.PointTo(target, up);
      camera.FocusDistance = (target - camera.AbsolutePosition()).length();
    }
  }
  TDocument *doc = m_scene.Document();
  if (!doc)
    m_animationRunning = false;
  if (m_animationRunning && !m_animationPaused) {
    m_animationPosition += dt * m_animationSpeed * m_animationFactor;
    ShowAnimationUpTo(m_animationPosition);
    // The last package shown: the animation pauses at its end, so the
    // steps back still work until it is ended.
    if (doc->PackingList.PackageCount() <= std::trunc(m_animationPosition)) {
      // Trims the overshoot of the last call, so stepping back starts from the exact package
      // count.
      m_animationPosition = doc->PackingList.PackageCount();
      m_animationPaused = true;
    }
  }
  return m_flightTimeLeft > 0 || (m_animationRunning && !m_animationPaused);
}

QVector3D TViewController::ViewFocus() const {
  const TCameraNode &camera = m_scene.Camera();
  const QVector3D fwd = camera.AbsoluteMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
  return camera.AbsolutePosition() + fwd * camera.FocusDistance;
}

// Sets the reference point for the next Orbit call; without it a new drag would start with a jump
// from where the last one ended.
void TViewController::BeginOrbit(float x, float y) {
  m_orbitX = x;
  m_orbitY = y;
}

void TViewController::Orbit(float x, float y) {
  const float dx = x - m_orbitX, dy = y - m_orbitY;
  m_orbitX = x;
  m_orbitY = y;
  // Comes before the flight is cancelled, so a mouse event without movement does not stop it.
  if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
    return;
  m_flightTimeLeft = 0; // the user takes over from a flight
  m_atStandardView = false;
  m_orbited = true;
  TCameraNode &camera = m_scene.Camera();
  const QMatrix4x4 a = camera.AbsoluteMatrix();
  const QVector3D fwd = a.mapVector(QVector3D(0, 0, 1)).normalized();
  const QVector3D up = a.mapVector(QVector3D(0, 1, 0)).normalized();
  // The pivot is taken before the camera turns. Position and frame rotate about it together, so
  // FocusDistance stays right.
  const QVector3D focus = ViewFocus();
  // Elevation of the line of sight, 90 degrees straight down; a drag down
  // shows more from above, the load turning with the mouse.
  const float elevation = qRadiansToDegrees(std::asin(std::clamp(-fwd.y(), -1.0f, 1.0f)));
  // Limits the tilt that is reached, not the drag: from 80 degrees a drag worth 20 stops at 90 and
  // turns by just 10.
  const float wanted = std::clamp(elevation + dy * OrbitDegreesPerPixel, -85.0f, 90.0f);
  QVector3D right = QVector3D::crossProduct(fwd, up);
  if (right.length() < 1e-6f)
    right = QVector3D(1, 0, 0);
  right.normalize();
  // The right factor acts first: the tilt about the camera's right axis, then the turn about the
  // vertical. Turning about world Y keeps the horizon level.
  const QQuaternion q = QQuaternion::fromAxisAndAngle(QVector3D(0, 1, 0), -dx * OrbitDegreesPerPixel) *
                        QQuaternion::fromAxisAndAngle(right, -(wanted - elevation));
  QVector3D position = focus + q.rotatedVector(camera.AbsolutePosition() - focus);
  camera.SetFrame(q.rotatedVector(fwd), q.rotatedVector(up));
  if (camera.Parent())
    position = camera.Parent()->AbsoluteToLocal(position);
  camera.Position = position;
}

void TViewController::SetOrthographic(bool on) {
  m_scene.Camera().Orthographic = on;
}

bool TViewController::Orthographic() const {
  return m_scene.Camera().Orthographic;
}

void TViewController::Zoom(int wheelDelta) {
  m_atStandardView = false;
  // A wheel delta of 120 scales the distance by 1.05, 240 by 1.1025, and -120 by about 0.952, so
  // equal turns back and forth cancel out.
  const float k = std::pow(ZoomStep, static_cast<float>(wheelDelta) / 120.0f);
  TCameraNode &camera = m_scene.Camera();
  const QVector3D f = m_scene.FocusCenter().AbsolutePosition();
  const QVector3D c = camera.AbsolutePosition();
  QVector3D p = f + k * (c - f);
  camera.FocusDistance *= k; // the parallel view zooms with the distance
  if (camera.Parent())
    p = camera.Parent()->AbsoluteToLocal(p);
  camera.Position = p;
}

bool TViewController::RayThrough(float x, float y, int width, int height, QVector3D *point) const {
  const TCameraNode &camera = m_scene.Camera();
  QVector3D start, dir;
  // The y coordinate is flipped to count from the bottom: 100 in a height of 600 becomes 500.
  ScreenRay(camera, FieldOfView, width, height, x, static_cast<float>(height) - y, &start, &dir);
  return IntersectRayPlane(start, dir, QVector3D(0, 0, 0), m_panNormal, point);
}

void TViewController::BeginPan(float x, float y, int width, int height) {
  m_atStandardView = false;
  const TCameraNode &camera = m_scene.Camera();
  // The plane through the origin faces the camera and keeps this normal for the whole drag, so
  // later rays meet the same plane as the grab.
  m_panNormal = camera.AbsoluteMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
  if (!RayThrough(x, y, width, height, &m_grabPoint))
    m_panNormal = QVector3D(); // the plane lies behind the camera: no pan
}

void TViewController::Pan(float x, float y, int width, int height) {
  if (m_panNormal.isNull())
    return;
  QVector3D p;
  if (!RayThrough(x, y, width, height, &p))
    return;
  TCameraNode &camera = m_scene.Camera();
  // Moves the camera against the drift, which keeps the grabbed point under the mouse: grabbed at
  // x = 2 and now over x = 3, the camera shifts by -1.
  QVector3D moved = camera.AbsolutePosition() + (m_grabPoint - p);
  if (camera.Parent())
    moved = camera.Parent()->AbsoluteToLocal(moved);
  camera.Position = moved;
}
