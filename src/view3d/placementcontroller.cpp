/*
 * Turns mouse input into selecting, dragging and turning packages. Press picks the package under
 * the mouse and records where the drag starts, Move either drags the selection or stretches a
 * rubber band, and Release settles the selection and reports a change. Each drag step computes
 * positions afresh from the DragStart values and the whole mouse offset, so steps do not add up
 * errors. The scene's CurrentPackage, set by Hover, links these calls. Package positions are
 * millimetres within their container, with X across, Y up and Z along its length, while the scene
 * is in metres.
 */
#include "view3d/placementcontroller.h"
#include "model/document.h"
#include "view3d/loadscene.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewmath.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A press followed by a move of at most this many pixels is still a click.
constexpr double ClickSlop = 3;

// False for a package without an item or with a direction its item does not accept; ex, ey and ez
// must not be used then.
bool Extents(const TPackage &p, float &ex, float &ey, float &ez) {
  return p.Item && p.Item->Extents(p.Direction, ex, ey, ez);
}

// An exception passed on would leave Elevate half done, with the package's Y already set to 0.
bool SafeCollides(const TPackage &a, const TPackage &b) {
  try {
    return a.Collides(b, true);
  } catch (...) {
    return false; // an invalid direction overlaps nothing
  }
}

template <class F> void ForEachPackage(TDocument *doc, F &&f) {
  if (!doc)
    return;
  for (TPackingListItem *item : doc->PackingList.List())
    for (TPackage *p : item->Items())
      f(*p);
}

// A plane through the eye, positive on the side of inside.
struct TPlane {
  QVector3D Normal;
  float Offset;
  // RubberBandStep does not bring Normal to unit length, so the sign of this value counts, not its
  // size.
  float Value(const QVector3D &p) const { return QVector3D::dotProduct(Normal, p) - Offset; }
};
} // namespace

TPackage *TPlacementController::CurrentPackage() const {
  return m_scene.CurrentPackage;
}

// The point counts y from the top, ScreenRay from the bottom: in a view 600 high, y = 100 becomes
// 500. The height is at least 1, for a view without a size yet.
void TPlacementController::Ray(QPointF point, QVector3D *start, QVector3D *direction) const {
  const TCameraNode &camera = m_scene.Camera();
  const int h = std::max(m_camera.ViewHeight, 1);
  ScreenRay(camera, m_camera.FieldOfView, m_camera.ViewWidth, h, static_cast<float>(point.x()),
            static_cast<float>(h - point.y()), start, direction);
}

// The floor is the plane through ContainerDummy, square to its up direction. The hit is in world
// metres; hits too far away to be finite are refused as well.
bool TPlacementController::FloorPoint(QPointF point, QVector3D *hit) const {
  QVector3D start, dir;
  Ray(point, &start, &dir);
  const QVector3D up = m_scene.ContainerDummy().AbsoluteMatrix().mapVector(QVector3D(0, 1, 0)).normalized();
  if (!IntersectRayPlane(start, dir, m_scene.ContainerDummy().AbsolutePosition(), up, hit))
    return false;
  return std::isfinite(hit->x()) && std::isfinite(hit->z());
}

// Sizes appear in the order ex, ez, ey with the unit after the last. Without a formatter, ex 1200,
// ez 800 and ey 1000 give "1200 x 800 x 1000 mm".
QString TPlacementController::TooltipText(const TPackage &p) const {
  float ex, ey, ez;
  if (!Extents(p, ex, ey, ez))
    return p.Item ? p.Item->Description : QString();
  const auto length = [this](double mm, bool suffix) {
    if (FormatLength)
      return FormatLength(mm, suffix);
    return mm > 0 ? QString::number(mm) + (suffix ? QStringLiteral(" mm") : QString()) : QString();
  };
  const QString weight =
      FormatWeight ? FormatWeight(p.Weight()) : QString::number(p.Weight()) + QStringLiteral(" kg");
  return p.Item->Description + QStringLiteral("\r\n") + length(ex, false) + QStringLiteral(" x ") +
         length(ez, false) + QStringLiteral(" x ") + length(ey, true) + QStringLiteral("\r\n") + weight;
}

QString TPlacementController::Hover(QPointF point) {
  QVector3D start, dir;
  Ray(point, &start, &dir);
  TPackage *p = m_scene.PickPackage(start, dir);
  TPackage *old = m_scene.CurrentPackage;
  // Selected packages keep their look. The old package may have lost its scene object since the
  // last hover, so that is tested first.
  if (p != old) {
    if (old && TLoadScene::PackageObject(*old) && !old->Selected)
      m_scene.ApplyPackageMaterial(*old, false);
    if (p && !p->Selected)
      m_scene.ApplyPackageMaterial(*p, true);
  }
  m_scene.CurrentPackage = p;
  return p ? TooltipText(*p) : QString();
}

// Without ctrl everything is cleared first, so the toggle below selects p; with ctrl it switches p
// alone. A null p, a click on nothing, clears the selection unless ctrl is held.
void TPlacementController::SelectByClick(TPackage *p, bool ctrl) {
  TDocument *doc = m_scene.Document();
  if (!ctrl)
    ForEachPackage(doc, [](TPackage &q) { q.SetSelected(false); });
  if (p) {
    p->SetSelected(!p->Selected);
    // A package in no container gives -1 and leaves the current container as it is.
    const int index = p->Container && doc ? doc->Containers.IndexOf(p->Container) : -1;
    if (index >= 0) {
      if (CurrentContainerChanged)
        CurrentContainerChanged(index);
      else
        m_scene.SetCurrentContainer(index);
    }
  }
  NotifySelection();
}

// Each package returned has a container, a scene object and valid extents. Snap,
// MoveToNearestContainer and ShowSelectionOutline rely on this and do not test again.
std::vector<TPackage *> TPlacementController::Movable() const {
  // Packages lying in no container (from a file, or left by a removed
  // container) have nowhere to be dragged or turned in.
  std::vector<TPackage *> result;
  ForEachPackage(m_scene.Document(), [&](TPackage &p) {
    float ex, ey, ez;
    if (p.Selected && p.Container && TLoadScene::PackageObject(p) && Extents(p, ex, ey, ez))
      result.push_back(&p);
  });
  return result;
}

void TPlacementController::Press(QPointF point, bool ctrl) {
  TDocument *doc = m_scene.Document();
  if (!doc)
    return;
  if (DragStarting)
    DragStarting();
  // Pick where the press is: the last hover may be stale (after a refresh).
  Hover(point);
  TPackage *current = m_scene.CurrentPackage;
  // A press on a selected package keeps the whole selection, so that it can be dragged together.
  // Release narrows it to this package if no drag followed and ctrl is up.
  if (!current || !current->Selected)
    SelectByClick(current, ctrl);
  m_pressed = true;
  m_mouseDown = point;
  m_dragging = m_rubberBand = m_moved = false;
  float ex, ey, ez;
  if (current && current->Container && TLoadScene::PackageObject(*current) && Extents(*current, ex, ey, ez))
    // The model position, not the drawn box (which may be cut at the door).
    m_dragAnchor = QVector3D(current->X + ex / 2, current->Y + ey / 2, current->Z + ez / 2) / 1000;
  // Without a floor point there is nothing to measure a drag from, so Move does not start one
  // while m_grabValid is false.
  m_grabValid = FloorPoint(point, &m_grabPoint);
  ForEachPackage(doc, [](TPackage &p) {
    p.DragStartX = p.X;
    p.DragStartY = p.Y;
    p.DragStartZ = p.Z;
  });
}

void TPlacementController::Move(QPointF point) {
  if (!m_pressed || !m_scene.Document())
    return;
  // Tested per axis: a move by (3, 3) is still a click, one by (4, 0) is not.
  const bool beyondSlop = std::fabs(point.x() - m_mouseDown.x()) > ClickSlop ||
                          std::fabs(point.y() - m_mouseDown.y()) > ClickSlop;
  TPackage *current = m_scene.CurrentPackage;
  // Once begun, a drag or rubber band goes on even when the mouse returns within the slop. A drag
  // needs a package under the press, a rubber band needs none.
  if (!m_dragging && current && beyondSlop && m_grabValid)
    m_dragging = true;
  if (!m_dragging && !current && (beyondSlop || m_rubberBand))
    RubberBandStep(point);
  if (current && m_dragging)
    DragStep(point);
}

// dx and dz come in as the offset from the drag start and are replaced when a face is near enough.
// The box around the whole selection is snapped, so all its packages move alike and keep their
// arrangement.
void TPlacementController::Snap(const TContainer &c, double &dx, double &dz) const {
  const std::vector<TPackage *> moving = Movable();
  if (moving.empty())
    return;
  double x0 = std::numeric_limits<double>::infinity(), z0 = x0, x1 = -x0, z1 = -x0;
  for (const TPackage *s : moving) {
    float ex, ey, ez;
    Extents(*s, ex, ey, ez);
    x0 = std::min(x0, double(s->DragStartX));
    z0 = std::min(z0, double(s->DragStartZ));
    x1 = std::max(x1, double(s->DragStartX) + ex);
    z1 = std::max(z1, double(s->DragStartZ) + ez);
  }
  struct TBest {
    double distance = std::numeric_limits<double>::infinity(), correction = 0;
    // Keeps the nearest offer, and the earlier one on a tie, so boxes win over walls. The
    // correction is the full new offset: with lo 100, shift 390 and a face at 500 the distance is
    // 10 and the correction 400.
    void Offer(double d, double corr) {
      if (d < distance)
        distance = d, correction = corr;
    }
  } bestX, bestZ;
  // Pairs both faces of the selection with both faces of the other box, so it can sit beside that
  // box or line up with it.
  const auto faces = [](TBest &best, double lo, double hi, double shift, double a, double b) {
    best.Offer(std::fabs(lo + shift - a), a - lo);
    best.Offer(std::fabs(lo + shift - b), b - lo);
    best.Offer(std::fabs(hi + shift - a), a - hi);
    best.Offer(std::fabs(hi + shift - b), b - hi);
  };
  if (Options.MagneticBoxes)
    ForEachPackage(m_scene.Document(), [&](TPackage &q) {
      float ex, ey, ez;
      if (q.Container != &c || q.Selected || !Extents(q, ex, ey, ez))
        return;
      faces(bestX, x0, x1, dx, q.X, double(q.X) + ex);
      faces(bestZ, z0, z1, dz, q.Z, double(q.Z) + ez);
    });
  if (Options.MagneticWalls) {
    bestX.Offer(std::fabs(x0 + dx), -x0);
    bestX.Offer(std::fabs(x1 + dx - c.Width), c.Width - x1);
    bestZ.Offer(std::fabs(z0 + dz), -z0);
    bestZ.Offer(std::fabs(z1 + dz - c.Length), c.Length - z1);
  }
  // One hundredth of the summed sides: 2400 wide, 12000 long and 2600 high gives 170 mm. With
  // nothing offered the distance is infinite and the offset stays.
  const double threshold = (double(c.Width) + c.Length + c.Height) / 100;
  if (bestX.distance < threshold)
    dx = bestX.correction;
  if (bestZ.distance < threshold)
    dz = bestZ.correction;
}

// Expects s to be moved by dx and dz already, and changes its container when another one's centre
// is nearer to the package's centre.
void TPlacementController::MoveToNearestContainer(TPackage &s, double dx, double dz) {
  TDocument *doc = m_scene.Document();
  float ex, ey, ez;
  Extents(s, ex, ey, ez);
  const TContainerScene *own = TLoadScene::ContainerScene(*s.Container);
  if (!own)
    return;
  const QVector3D centre =
      own->FrameObject->LocalToAbsolute(QVector3D(s.X + ex / 2, s.Y + ey / 2, s.Z + ez / 2) / 1000);
  TContainer *nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < doc->Containers.Count(); ++i) {
    TContainer *k = doc->Containers[i];
    const TContainerScene *ks = TLoadScene::ContainerScene(*k);
    if (!ks)
      continue;
    // Dividing by 2000 halves the size and turns millimetres into metres, giving the container's
    // centre.
    const float d =
        (ks->FrameObject->LocalToAbsolute(QVector3D(k->Width, k->Height, k->Length) / 2000) - centre)
            .length();
    if (d < best)
      best = d, nearest = k;
  }
  if (!nearest || nearest == s.Container)
    return;
  const TContainerScene *target = TLoadScene::ContainerScene(*nearest);
  const auto convert = [&](const QVector3D &p) {
    return target->FrameObject->AbsoluteToLocal(own->FrameObject->LocalToAbsolute(p));
  };
  // The drag start is expressed in the new container's frame too, since the coming steps add their
  // offset to it.
  const QVector3D start = convert(QVector3D(s.DragStartX, s.DragStartY, s.DragStartZ) / 1000) * 1000;
  // The anchor belongs to the current package, so it is converted with that one; the other
  // packages of the selection leave it alone.
  if (&s == m_scene.CurrentPackage) {
    m_dragAnchor = convert(m_dragAnchor);
    const int index = doc->Containers.IndexOf(nearest);
    if (CurrentContainerChanged)
      CurrentContainerChanged(index);
    else
      m_scene.SetCurrentContainer(index);
  }
  s.Container = nearest;
  s.DragStartX = start.x();
  s.DragStartY = start.y();
  s.DragStartZ = start.z();
  s.X = static_cast<float>(s.DragStartX + dx);
  s.Z = static_cast<float>(s.DragStartZ + dz);
}

void TPlacementController::DragStep(QPointF point) {
  TPackage *current = m_scene.CurrentPackage;
  QVector3D p;
  float ex, ey, ez;
  // A ray that misses the floor (above the horizon) moves nothing.
  if (!current || !current->Container || !Extents(*current, ex, ey, ez) || !FloorPoint(point, &p))
    return;
  const double ax = m_dragAnchor.x() + p.x() - m_grabPoint.x(),
               az = m_dragAnchor.z() + p.z() - m_grabPoint.z();
  // From the wanted centre back to an offset of the corner in millimetres: a centre at 1.7 m, an
  // extent of 1000 and a start of 1000 give 1700 - 500 - 1000 = 200.
  double dx = 1000 * ax - ex / 2 - current->DragStartX;
  double dz = 1000 * az - ez / 2 - current->DragStartZ;
  const std::vector<TPackage *> moving = Movable();
  // Into the container the mouse takes the selection to first, so that only
  // that container's walls and boxes are snapped to.
  for (TPackage *s : moving) {
    s->X = static_cast<float>(s->DragStartX + dx);
    s->Z = static_cast<float>(s->DragStartZ + dz);
    MoveToNearestContainer(*s, dx, dz);
  }
  // Read after the loop, which may have put the current package into another container.
  const TContainer &c = *current->Container;
  Snap(c, dx, dz);
  for (TPackage *s : moving) {
    s->X = static_cast<float>(s->DragStartX + dx);
    s->Z = static_cast<float>(s->DragStartZ + dz);
    TLoadScene::DestroySceneObject(*s);
  }
  // A loop of its own: Elevate compares with the other packages, so all of them need their new X
  // and Z first.
  for (TPackage *s : moving) {
    if (Options.AutoElevate)
      Elevate(*s);
    m_scene.CreateSceneObject(*s);
    m_scene.UpdateSceneObject(*s, true);
    // Stays set until the next press, even if the packages are dragged back to their start.
    if (s->X != s->DragStartX || s->Y != s->DragStartY || s->Z != s->DragStartZ)
      m_moved = true;
  }
  OutlineSelection();
}

void TPlacementController::OutlineSelection() {
  const std::vector<TPackage *> selected = Movable();
  if (selected.empty())
    return;
  const TContainer &c = *selected.front()->Container;
  // The radius grows with the container: sides summing to 17000 mm give about 0.028 m.
  ShowSelectionOutline(static_cast<float>((double(c.Width) + c.Length + c.Height) / 600000));
}

void TPlacementController::ShowSelectionOutline(float radius) {
  const std::vector<TPackage *> moving = Movable();
  if (moving.empty())
    return;
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0, z0 = x0, x1 = -x0, y1 = -x0, z1 = -x0;
  for (const TPackage *s : moving) {
    float ex, ey, ez;
    Extents(*s, ex, ey, ez);
    x0 = std::min(x0, s->X), y0 = std::min(y0, s->Y), z0 = std::min(z0, s->Z);
    x1 = std::max(x1, s->X + ex), y1 = std::max(y1, s->Y + ey), z1 = std::max(z1, s->Z + ez);
  }
  TSceneNode &cube = m_scene.SelectionCube();
  if (!cube.Parent()) // a refresh took it off its container
    m_scene.SetCurrentContainer(m_scene.CurrentContainer());
  cube.Visible = true;
  const float xs[2] = {x0 / 1000, x1 / 1000}, ys[2] = {y0 / 1000, y1 / 1000}, zs[2] = {z0 / 1000, z1 / 1000};
  // Children: X1..X4 (along Z), Y1..Y4 (along Y), Z1..Z4 (along X).
  for (int i = 0; i < 4 && cube.ChildCount() >= 12; ++i) {
    // a and b run through the four corners across each edge direction: i = 2 gives a = 0 and b =
    // 1, which for alongZ is the edge at low X and high Y.
    const int a = i % 2, b = i / 2;
    auto *alongZ = static_cast<TCylinderNode *>(cube.Child(i));
    alongZ->Height = zs[1] - zs[0];
    alongZ->Position = QVector3D(xs[a], ys[b], (zs[0] + zs[1]) / 2);
    auto *alongY = static_cast<TCylinderNode *>(cube.Child(4 + i));
    alongY->Height = ys[1] - ys[0];
    alongY->Position = QVector3D(xs[b], (ys[0] + ys[1]) / 2, zs[a]);
    auto *alongX = static_cast<TCylinderNode *>(cube.Child(8 + i));
    alongX->Height = xs[1] - xs[0];
    alongX->Position = QVector3D((xs[0] + xs[1]) / 2, ys[b], zs[a]);
    for (TCylinderNode *c : {alongZ, alongY, alongX})
      c->TopRadius = c->BottomRadius = radius;
  }
  if (m_scene.Changed)
    m_scene.Changed();
}

void TPlacementController::RubberBandStep(QPointF point) {
  m_rubberBand = true;
  TLinesNode &lines = m_scene.Lines();
  lines.Visible = true;
  const double l = std::min(point.x(), m_mouseDown.x()), r = std::max(point.x(), m_mouseDown.x());
  const double t = std::min(point.y(), m_mouseDown.y()), b = std::max(point.y(), m_mouseDown.y());
  const QPointF screen[4] = {{l, b}, {l, t}, {r, t}, {r, b}};
  // The band is drawn on the plane through the world origin that faces the camera. For a ray that
  // misses it, a point a step along the ray stands in.
  const QVector3D normal = m_scene.Camera().AbsoluteMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
  QVector3D corner[4], start[4], dir[4];
  for (int i = 0; i < 4; ++i) {
    Ray(screen[i], &start[i], &dir[i]);
    if (!IntersectRayPlane(start[i], dir[i], QVector3D(0, 0, 0), normal, &corner[i]))
      corner[i] = start[i] + dir[i];
  }
  lines.Nodes.assign({corner[0], corner[1], corner[2], corner[3], corner[0]});
  // The solid swept by the rays through the rectangle (a pyramid from the eye,
  // or a slab in parallel projection), positive inside.
  QVector3D middleStart, middleDir;
  Ray(QPointF((l + r) / 2, (t + b) / 2), &middleStart, &middleDir);
  const QVector3D middle = middleStart + middleDir;
  TPlane planes[4];
  // The corners run bottom left, top left, top right, bottom right, so the pairs are the bottom,
  // left, top and right sides.
  const int pairs[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (int i = 0; i < 4; ++i) {
    const int a = pairs[i][0], b = pairs[i][1];
    // Aiming at a point along ray b, not at its start, keeps the vector usable when the rays share
    // one start; in parallel projection the starts themselves differ.
    QVector3D n = QVector3D::crossProduct(dir[a], start[b] + dir[b] - start[a]);
    if (QVector3D::dotProduct(n, middle - start[a]) < 0)
      n = -n;
    planes[i] = {n, QVector3D::dotProduct(n, start[a])};
  }
  // Under one pixel wide or high, opposite planes nearly coincide, so nothing is picked.
  const bool degenerate = r - l < 1 || b - t < 1;
  ForEachPackage(m_scene.Document(), [&](TPackage &p) {
    TSceneNode *node = TLoadScene::PackageObject(p);
    // Packages hidden by a side view or the animation are not selected.
    if (!node || !m_scene.Owns(node))
      return;
    bool inside = !degenerate && node->ShownInTree();
    if (inside) {
      QVector3D size;
      if (node->Kind() == TSceneNode::TKind::Box)
        size = static_cast<TBoxNode *>(node)->Size;
      else if (node->Kind() == TSceneNode::TKind::Cylinder) {
        const auto *cyl = static_cast<TCylinderNode *>(node);
        const float d = 2 * std::max(cyl->TopRadius, cyl->BottomRadius);
        size = QVector3D(d, cyl->Height, d);
      }
      const QVector3D c = node->AbsolutePosition();
      // The bits of k pick the signs: k = 5 gives +x, -y, +z, and 8 is the centre. One point
      // outside is enough to refuse the package, so touching it with the band does not pick it.
      for (int k = 0; k < 9 && inside; ++k) {
        const QVector3D point =
            k == 8 ? c
                   : c + QVector3D((k & 1 ? 0.5f : -0.5f) * size.x(), (k & 2 ? 0.5f : -0.5f) * size.y(),
                                   (k & 4 ? 0.5f : -0.5f) * size.z());
        for (const TPlane &plane : planes)
          if (!(plane.Value(point) > 0))
            inside = false;
      }
    }
    // The material itself records the pick: Release selects the packages that wear PackagePick.
    // Packages the band has left go back to their usual look.
    m_scene.ApplyPackageMaterial(p, inside);
  });
}

void TPlacementController::Release(bool ctrl) {
  TDocument *doc = m_scene.Document();
  if (!doc || !m_pressed)
    return;
  m_pressed = false;
  TPackage *current = m_scene.CurrentPackage;
  // A plain click on one package of a selection leaves just that one selected; Press had kept the
  // rest in case of a drag.
  if (!m_dragging && !ctrl && current && current->Selected)
    ForEachPackage(doc, [current](TPackage &p) {
      if (&p != current)
        p.SetSelected(false);
    });
  if (m_rubberBand) {
    m_rubberBand = false;
    m_scene.Lines().Visible = false;
    ForEachPackage(doc, [&](TPackage &p) {
      const TSceneNode *node = TLoadScene::PackageObject(p);
      if (!node)
        return;
      // Read before ApplyPackageMaterial below resets it. With ctrl the band toggles the packages
      // it holds.
      if (node->Material == QLatin1String("PackagePick"))
        p.SetSelected(ctrl ? !p.Selected : true);
      m_scene.ApplyPackageMaterial(p, false);
    });
  }
  m_scene.SelectionCube().Visible = false;
  if (m_scene.Changed)
    m_scene.Changed();
  NotifySelection();
  if (m_dragging && m_moved && Modified)
    Modified();
  // Cleared last, as the tests above still need it.
  m_dragging = false;
}

// Puts p on the floor, then raises it onto the tops of the packages it overlaps. A BottomMost
// package stays at 0.
void TPlacementController::Elevate(TPackage &p) {
  p.Y = 0;
  float pex, pey, pez;
  if (!p.Item || (p.Flags() & BottomMost) || !p.Item->Owner || !Extents(p, pex, pey, pez))
    return;
  // Only what stands over or under p's footprint can lift it (a loose test,
  // 1 mm wider than any overlap); kept in list order, with the item it starts.
  struct TCandidate {
    const TPackage *Package;
    bool FirstOfItem;
  };
  std::vector<TCandidate> candidates;
  for (TPackingListItem *item : p.Item->Owner->List()) {
    bool first = true;
    for (const TPackage *q : item->Items()) {
      float ex, ey, ez;
      // With p from X 0 to 1000, a package at X 1000.5 stays a candidate and one at 1001 does not.
      if (q == &p || q->Container != p.Container || !Extents(*q, ex, ey, ez) || !(q->X < p.X + pex + 1) ||
          !(p.X < q->X + ex + 1) || !(q->Z < p.Z + pez + 1) || !(p.Z < q->Z + ez + 1))
        continue;
      candidates.push_back({q, first});
      first = false;
    }
  }
  // Lift onto what p overlaps; once an item's packages are done after a
  // lift, start again from the first. Every lift raises p strictly.
  for (std::size_t round = 0; round <= candidates.size(); ++round) {
    bool lifted = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (lifted && candidates[i].FirstOfItem)
        break;
      const TPackage &q = *candidates[i].Package;
      if (SafeCollides(p, q)) {
        // From 0, a box at 0 that is 500 high lifts p to 500; another at 500 that is 300 high then
        // lifts it to 800.
        p.Y = q.Y + q.ExtentY();
        lifted = true;
      }
    }
    if (!lifted)
      return;
  }
}

bool TPlacementController::Turn(TTurnKind kind) {
  bool changed = false;
  const std::vector<TPackage *> moving = Movable();
  for (TPackage *p : moving) {
    const std::uint8_t before = p->Direction;
    switch (kind) {
    case TTurnKind::Turn: p->Turn(); break;
    case TTurnKind::TiltSideways: p->TiltSideways(); break;
    case TTurnKind::TiltInLine: p->TiltInLine(); break;
    }
    changed = changed || p->Direction != before;
  }
  // All turns are done before the first package is elevated, so that Elevate compares with the
  // final extents of the others.
  for (TPackage *p : moving) {
    const float y = p->Y;
    if (Options.AutoElevate)
      Elevate(*p);
    // A new height counts as a change too, even when the direction stayed the same.
    changed = changed || p->Y != y;
    m_scene.UpdateSceneObject(*p, true);
  }
  if (changed) {
    if (Modified)
      Modified();
    NotifySelection();
  }
  return changed;
}
