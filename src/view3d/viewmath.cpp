/*
 * Turns view pixels into world rays and camera settings into projection matrices, and intersects
 * rays with planes, boxes and cylinders. ProjectionMatrix and ScreenRay both take their framing
 * from HalfPane and OrthoScale, so a ray runs through what is drawn at its pixel; a change to one
 * must be matched in the other. RayCastNode moves such a ray into the node's own frame, where the
 * box and cylinder tests are simple, and carries the ray parameter back to the world.
 */
#include "view3d/viewmath.h"
#include "view3d/scenenode.h"
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float NearPlane = 0.1f;
constexpr float FarLimit = 10000.0f;

// Slab test of a ray against the axis-aligned box |p| <= half; returns the
// entry parameter (or the exit one when the start lies inside).
bool RayBoxLocal(const QVector3D &s, const QVector3D &d, const QVector3D &half, float *t) {
  // The ray is inside the box while t lies between t0 and t1; each axis narrows that span. From x
  // = -5 along +x against a half size of 1 the span is 4 to 6, so the hit is at 4. From the centre
  // it is -1 to 1, and the exit at 1 counts.
  float t0 = -std::numeric_limits<float>::infinity();
  float t1 = std::numeric_limits<float>::infinity();
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
    // them, and otherwise the axis sets no limit. This also avoids dividing by zero.
    if (std::fabs(d[k]) < 1e-12f) {
      if (s[k] < -half[k] || s[k] > half[k])
        return false;
      continue;
    }
    float a = (-half[k] - s[k]) / d[k];
    float b = (half[k] - s[k]) / d[k];
    if (a > b)
      std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1)
      return false;
  }
  // The whole span lies behind the start.
  if (t1 < 0)
    return false;
  *t = t0 >= 0 ? t0 : t1;
  return true;
}

// Ray against a capped cylinder of radius r along local Y, |y| <= h / 2.
bool RayCylinderLocal(const QVector3D &s, const QVector3D &d, float r, float h, float *t) {
  float best = std::numeric_limits<float>::infinity();
  // The side is the quadratic a t² + b t + c = 0 from x² + z² = r². With r = 1, a start at x = -3
  // and direction +x this is t² - 6t + 8 = 0, with roots 2 and 4, and 2 wins. When a is almost 0
  // the ray runs along the axis and can meet only the caps.
  const float a = d.x() * d.x() + d.z() * d.z();
  if (a > 1e-12f) {
    const float b = 2 * (s.x() * d.x() + s.z() * d.z());
    const float c = s.x() * s.x() + s.z() * s.z() - r * r;
    const float disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const float q = std::sqrt(disc);
      for (float root : {(-b - q) / (2 * a), (-b + q) / (2 * a)}) {
        // The quadratic describes an endless cylinder, so a root counts only if its point lies
        // within the height.
        const float y = s.y() + root * d.y();
        if (root >= 0 && std::fabs(y) <= h / 2 && root < best)
          best = root;
      }
    }
  }
  if (std::fabs(d.y()) > 1e-12f)
    for (float cap : {-h / 2, h / 2}) {
      const float root = (cap - s.y()) / d.y();
      const float x = s.x() + root * d.x(), z = s.z() + root * d.z();
      if (root >= 0 && x * x + z * z <= r * r && root < best)
        best = root;
    }
  if (!std::isfinite(best))
    return false;
  *t = best;
  return true;
}
} // namespace

float HalfViewTangent(float fieldOfViewDegrees) {
  // Keeps the half angle above 0 and below 90 degrees, where the tangent would be zero or grow
  // without bound.
  const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
  return std::tan(qDegreesToRadians(fov) / 2) / 2.5f;
}

namespace {
// Half the pane's width and height at unit distance along the line of sight.
void HalfPane(float fieldOfViewDegrees, int width, int height, float *halfW, float *halfH) {
  // A pane of zero size counts as one pixel, so the ratios below never divide by zero. The longer
  // side gets the full tangent: at 1280 x 800 the height gets 0.625 of it.
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  const float t = HalfViewTangent(fieldOfViewDegrees);
  *halfW = w >= h ? t : t * w / h;
  *halfH = w >= h ? t * h / w : t;
}

float OrthoScale(const TCameraNode &camera) {
  // A parallel view has no natural size, so the pane is scaled to what a perspective view would
  // show at the focus distance. Turning the parallel view on thus keeps the size of things at the
  // focus.
  const float d = camera.FocusDistance;
  return std::isfinite(d) && d > NearPlane ? std::min(d, FarLimit) : NearPlane;
}
} // namespace

QMatrix4x4 ProjectionMatrix(const TCameraNode &camera, float fieldOfViewDegrees, int width, int height) {
  float halfW = 0, halfH = 0;
  HalfPane(fieldOfViewDegrees, width, height, &halfW, &halfH);
  // The far plane is at least 1, ten times the near distance, so the depth range cannot collapse.
  const float far = std::clamp(camera.DepthOfView, NearPlane * 10, FarLimit);
  QMatrix4x4 p;
  if (camera.Orthographic) {
    const float s = OrthoScale(camera);
    // Objects a little behind the camera's plane still show: a parallel view
    // has no eye point they could hide behind.
    p.ortho(-halfW * s, halfW * s, -halfH * s, halfH * s, -100, far);
  } else {
    // frustum wants the extents on the near plane, hence the unit-distance values times NearPlane.
    p.frustum(-halfW * NearPlane, halfW * NearPlane, -halfH * NearPlane, halfH * NearPlane, NearPlane, far);
  }
  return p;
}

void ScreenRay(const TCameraNode &camera, float fieldOfViewDegrees, int width, int height, float x,
               float yFromBottom, QVector3D *start, QVector3D *direction) {
  float halfW = 0, halfH = 0;
  HalfPane(fieldOfViewDegrees, width, height, &halfW, &halfH);
  // Eye-space offsets of the pixel at unit distance, then into the world.
  const float ex = (2 * x / static_cast<float>(std::max(width, 1)) - 1) * halfW;
  // The bottom edge maps to -halfH, the middle to 0 and the top edge to +halfH.
  const float ey = (2 * yFromBottom / static_cast<float>(std::max(height, 1)) - 1) * halfH;
  const QMatrix4x4 a = camera.AbsoluteMatrix();
  // The camera looks along its local +Z with Y up, which puts local +X on the left of the screen;
  // without the minus sign, rays would be mirrored.
  const QVector3D right = -a.mapVector(QVector3D(1, 0, 0)); // camera's right on screen
  const QVector3D up = a.mapVector(QVector3D(0, 1, 0));
  const QVector3D fwd = a.mapVector(QVector3D(0, 0, 1));
  const QVector3D eye = camera.AbsolutePosition();
  if (camera.Orthographic) {
    // The ray starts 100 units behind the camera, matching the -100 near bound in
    // ProjectionMatrix, so objects drawn from behind the camera's plane can also be hit.
    const float s = OrthoScale(camera);
    if (start)
      *start = eye + (ex * right + ey * up) * s - fwd.normalized() * 100;
    if (direction)
      *direction = fwd.normalized();
    return;
  }
  if (start)
    *start = eye;
  if (direction)
    *direction = (fwd + ex * right + ey * up).normalized();
}

bool IntersectRayPlane(const QVector3D &start, const QVector3D &direction, const QVector3D &planePoint,
                       const QVector3D &normal, QVector3D *hit) {
  const float denom = QVector3D::dotProduct(direction, normal);
  if (std::fabs(denom) < 1e-9f)
    return false;
  // From a height of 10 straight down to a plane at height 0, this is -10 / -1 = 10.
  const float t = QVector3D::dotProduct(planePoint - start, normal) / denom;
  if (t < 0)
    return false;
  if (hit)
    *hit = start + t * direction;
  return true;
}

bool RayCastNode(const TSceneNode &node, const QVector3D &start, const QVector3D &direction, QVector3D *hit) {
  const QMatrix4x4 toLocal = node.AbsoluteMatrix().inverted();
  const QVector3D s = toLocal.map(start);
  // mapVector leaves out the translation, which must not affect a direction.
  const QVector3D d = toLocal.mapVector(direction);
  float t = 0;
  bool found = false;
  if (node.Kind() == TSceneNode::TKind::Box) {
    const auto &box = static_cast<const TBoxNode &>(node);
    found = RayBoxLocal(s, d, box.Size / 2, &t);
  } else if (node.Kind() == TSceneNode::TKind::Cylinder) {
    const auto &cyl = static_cast<const TCylinderNode &>(node);
    // A tapered cylinder is tested as a straight one with its wider radius.
    found = RayCylinderLocal(s, d, std::max(cyl.TopRadius, cyl.BottomRadius), cyl.Height, &t);
  }
  if (found && hit)
    *hit = start + t * direction; // the frame is rigid: t is the same in world units
  return found;
}
