/*
 * Finds the package faces on which an item number can be read and paints the numbers. ShownBoxes
 * turns the drawn packages into world boxes. PackageLabels projects their faces, drops those
 * turned away, outside the view or too small, and casts a ray through each remaining centre to
 * drop faces behind another box. DrawPackageLabels works on the finished labels and needs no
 * scene.
 */
#include "view3d/packagelabels.h"
#include "model/document.h"
#include "view3d/loadscene.h"
#include "view3d/viewmath.h"
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {
constexpr double MinPixels = 9;  // smaller digits cannot be read
constexpr double MaxPixels = 28; // larger ones only hide the package

struct TWorldBox {
  QVector3D Lo, Hi;
  const TPackage *Package;
};

// Neighbours touch exactly; widened by this much (metres) a ray along their
// seam cannot slip through between them.
constexpr float SeamTolerance = 0.001f;

// Entry distance of the ray into the box widened by grow on every side, or
// infinity when it misses.
float RayEnters(TWorldBox b, const QVector3D &s, const QVector3D &d, float grow) {
  b.Lo -= QVector3D(grow, grow, grow);
  b.Hi += QVector3D(grow, grow, grow);
  // Each axis cuts the ray by two planes: t0 is the latest entry, t1 the earliest exit, and the
  // ray misses once t0 passes t1. Starting at 0 ignores boxes behind the start. With grow 0, a ray
  // from z = -5 along +z enters a box of z 0 to 2 at 5 and leaves at 7.
  float t0 = 0, t1 = std::numeric_limits<float>::infinity();
  for (int k = 0; k < 3; ++k) {
    // The ray runs parallel to this pair of planes, where the division below is useless: it either
    // stays between them or misses.
    if (std::fabs(d[k]) < 1e-12f) {
      if (s[k] < b.Lo[k] || s[k] > b.Hi[k])
        return std::numeric_limits<float>::infinity();
      continue;
    }
    float a = (b.Lo[k] - s[k]) / d[k], c = (b.Hi[k] - s[k]) / d[k];
    if (a > c)
      std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1)
      return std::numeric_limits<float>::infinity();
  }
  return t0;
}

// The shown package objects with their world extents (packages turn only by
// quarter turns, so their boxes stay axis-aligned).
std::vector<TWorldBox> ShownBoxes(const TLoadScene &scene, std::vector<const TSceneNode *> *nodes) {
  // Boxes and nodes grow together, so the same index means the same package in both.
  std::vector<TWorldBox> boxes;
  const TDocument *doc = scene.Document();
  if (!doc)
    return boxes;
  for (const TPackingListItem *item : doc->PackingList.List())
    for (const TPackage *p : item->Items()) {
      const TSceneNode *node = TLoadScene::PackageObject(*p);
      if (!node || !scene.Owns(node) || !node->ShownInTree() || node->Material == QLatin1String("Invisible"))
        continue;
      QVector3D size;
      if (node->Kind() == TSceneNode::TKind::Box)
        size = static_cast<const TBoxNode *>(node)->Size;
      else if (node->Kind() == TSceneNode::TKind::Cylinder) {
        const auto *c = static_cast<const TCylinderNode *>(node);
        const float d = 2 * std::max(c->TopRadius, c->BottomRadius);
        size = QVector3D(d, c->Height, d);
      } else
        continue;
      const QMatrix4x4 m = node->AbsoluteMatrix();
      // Sums how far each half axis reaches along the world axes. A box of 2 x 1 x 4 turned a
      // quarter about Y has half axes 1, 0.5 and 2 and gets half = (2, 0.5, 1).
      QVector3D half;
      for (int k = 0; k < 3; ++k) {
        QVector3D axis;
        axis[k] = size[k] / 2;
        const QVector3D w = m.mapVector(axis);
        half += QVector3D(std::fabs(w.x()), std::fabs(w.y()), std::fabs(w.z()));
      }
      const QVector3D c = m.map(QVector3D(0, 0, 0));
      boxes.push_back({c - half, c + half, p});
      nodes->push_back(node);
    }
  return boxes;
}
} // namespace

std::vector<TPackageLabel> PackageLabels(const TLoadScene &scene, float fieldOfView, int width, int height,
                                         std::size_t maxLabels) {
  std::vector<TPackageLabel> labels;
  const TDocument *doc = scene.Document();
  if (!doc || width <= 0 || height <= 0)
    return labels;
  const TCameraNode &camera = scene.Camera();
  const QMatrix4x4 viewProj = ProjectionMatrix(camera, fieldOfView, width, height) * camera.ViewMatrix();
  const QVector3D eye = camera.AbsolutePosition();
  const QVector3D fwd = camera.AbsoluteMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
  // In a view 800 wide, x / w = 0.5 lands at pixel 600; y is flipped because pixels count from the
  // top. Points at or behind the eye are refused, as dividing by their w would mirror them into
  // the view.
  const auto toScreen = [&](const QVector3D &p, QPointF *out) {
    const QVector4D c = viewProj * QVector4D(p, 1);
    if (!(c.w() > 1e-6f))
      return false;
    *out = QPointF((c.x() / c.w() + 1) / 2 * width, (1 - c.y() / c.w()) / 2 * height);
    return true;
  };
  std::vector<const TSceneNode *> nodes;
  const std::vector<TWorldBox> boxes = ShownBoxes(scene, &nodes);
  std::unordered_map<const TPackingListItem *, QString> numbers;
  for (int i = 0; i < doc->PackingList.Count(); ++i)
    numbers[doc->PackingList[i]] = QString::number(i + 1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TWorldBox &b = boxes[i];
    const bool cylinder = nodes[i]->Kind() == TSceneNode::TKind::Cylinder;
    const QVector3D centre = (b.Lo + b.Hi) / 2, half = (b.Hi - b.Lo) / 2;
    for (int axis = 0; axis < 3; ++axis)
      for (int sign : {-1, 1}) {
        if (cylinder && axis != 1) // a drum shows its number on its lids
          continue;
        QVector3D n;
        n[axis] = float(sign);
        QVector3D faceCentre = centre;
        faceCentre[axis] += sign * half[axis];
        // In parallel projection every face is seen from the same direction; in perspective the
        // direction depends on where the face lies.
        const QVector3D toEye = camera.Orthographic ? -fwd : eye - faceCentre;
        if (QVector3D::dotProduct(n, toEye) <= 1e-6f)
          continue;
        // The other two axes in cyclic order. The corners run round the face, so points 0-1 and
        // 1-2 are adjacent edges for the size test below.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        QPolygonF face;
        bool onScreen = true;
        for (const auto &[su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
          QVector3D corner = faceCentre;
          // Corners at 0.7 of the radius both ways lie 0.99 of it from the centre, so the square
          // stays within the circle.
          corner[u] += su * half[u] * (cylinder ? 0.7f : 1.0f);
          corner[v] += sv * half[v] * (cylinder ? 0.7f : 1.0f);
          QPointF s;
          onScreen = onScreen && toScreen(corner, &s);
          face << s;
        }
        QPointF at;
        if (!onScreen || !toScreen(faceCentre, &at) || at.x() < 0 || at.y() < 0 || at.x() > width ||
            at.y() > height)
          continue;
        // The face's smaller extent on screen bounds the digits' height.
        const double side = std::min(QLineF(face[0], face[1]).length(), QLineF(face[1], face[2]).length());
        // A side of 20 pixels gives the smallest digits, 9; from about 62 pixels on the cap of 28
        // holds.
        const double pixels = std::min(MaxPixels, side * 0.45);
        if (pixels < MinPixels)
          continue;
        labels.push_back({numbers[b.Package->Item], face, at, pixels});
        // Hidden behind another package? Cast the ray through the centre.
        QVector3D start, dir;
        ScreenRay(camera, fieldOfView, width, height, float(at.x()), float(height - at.y()), &start, &dir);
        // Stops slightly short of the face, at 9.9899 for a distance of 10, so that a box
        // beginning at the face's own depth does not count as covering it.
        const float reach = QVector3D::dotProduct(faceCentre - start, dir) * 0.999f - 1e-4f;
        for (std::size_t j = 0; j < boxes.size(); ++j)
          if (j != i && RayEnters(boxes[j], start, dir, SeamTolerance) < reach) {
            labels.pop_back();
            break;
          }
      }
  }
  if (labels.size() > maxLabels) {
    // Moves the largest to the front without sorting them; the order of the labels is not kept.
    std::nth_element(
        labels.begin(), labels.begin() + std::ptrdiff_t(maxLabels), labels.end(),
        [](const TPackageLabel &a, const TPackageLabel &b) { return a.PixelSize > b.PixelSize; });
    labels.resize(maxLabels);
  }
  return labels;
}

void DrawPackageLabels(QPainter &painter, const std::vector<TPackageLabel> &labels) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setBold(true);
  for (const TPackageLabel &label : labels) {
    font.setPixelSize(std::max(1, int(std::lround(label.PixelSize))));
    const QFontMetricsF metrics(font);
    const QRectF face = label.Face.boundingRect();
    if (metrics.horizontalAdvance(label.Text) > face.width() * 0.9)
      continue; // a long number on a narrow face would spill over its edges
    QPainterPath path;
    // addText takes the left end of the baseline, so half the width to the left and half the
    // capital height down centres the digits.
    path.addText(label.Centre + QPointF(-metrics.horizontalAdvance(label.Text) / 2, metrics.capHeight() / 2),
                 font, label.Text);
    // The halo goes first, since half of the stroke lies inside the digits and the fill covers it.
    // At 24 pixels the pen is 4 wide, leaving 2 outside.
    painter.strokePath(path, QPen(QColor(255, 255, 255, 230), std::max(2.0, label.PixelSize / 6)));
    painter.fillPath(path, QColor(20, 20, 20));
  }
  painter.restore();
}
