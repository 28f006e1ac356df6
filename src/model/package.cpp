/*
 * Implements a package's geometry, its turning and tilting, its collisions and its place in the
 * loading order. Sizes come from the item and are mapped to the container axes by the package's
 * direction; collision tests and loading order both build on these extents. A package registers
 * with its item on construction and withdraws from it, and from its collision partners, on
 * destruction.
 */
#include "model/package.h"
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "model/sceneobject.h"
#include <cmath>

namespace {
// Bodies may overlap by up to this much before they count as colliding, so rounding does not make
// touching packages collide.
constexpr float CollisionTolerance = 0.001f;
}

// The numbering matters: the functions for the next direction calculate with it. An invalid
// direction leaves ex, ey and ez unset.
bool DirectionExtents(int direction, float w, float h, float d, float &ex, float &ey, float &ez) {
  switch (direction) {
  case 0:
    ex = w;
    ey = h;
    ez = d;
    return true;
  case 1:
    ex = d;
    ey = h;
    ez = w;
    return true;
  case 2:
    ex = d;
    ey = w;
    ez = h;
    return true;
  case 3:
    ex = h;
    ey = w;
    ez = d;
    return true;
  case 4:
    ex = h;
    ey = d;
    ez = w;
    return true;
  case 5:
    ex = w;
    ey = d;
    ez = h;
    return true;
  default: return false;
  }
}

int TPackageList::IndexOf(const TPackage *p) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == p)
      return static_cast<int>(i);
  return -1;
}

int TPackageList::Remove(const TPackage *p) {
  const int i = IndexOf(p);
  if (i >= 0)
    Delete(i);
  return i;
}

// The coordinates keep their unplaced defaults even when a container is given. The extent and
// weight getters need a non-null Item.
TPackage::TPackage(TPackingListItem *item, TContainer *container) : Item(item), Container(container) {
  if (Item)
    Item->Add(this);
}

TPackage::~TPackage() {
  DestroySceneObject();
  if (Item)
    Item->Remove(this);
  // Otherwise the partners' lists would keep pointers to a destroyed package.
  ClearCollisions();
}

void TPackage::DestroySceneObject() {
  SceneObject.reset();
}

void TPackage::SetSelected(bool flag) {
  // The scene object hears of real changes only.
  if (Selected == flag)
    return;
  Selected = flag;
  if (SceneObject)
    SceneObject->SelectionChanged(this);
}

float TPackage::ExtentX() const {
  float ex, ey, ez;
  if (!Item->Extents(Direction, ex, ey, ez))
    throw EQuoltError(QStringLiteral("invalid box direction: %1").arg(Direction));
  return ex;
}

float TPackage::ExtentY() const {
  float ex, ey, ez;
  if (!Item->Extents(Direction, ex, ey, ez))
    throw EQuoltError(QStringLiteral("invalid box direction"));
  return ey;
}

float TPackage::ExtentZ() const {
  float ex, ey, ez;
  if (!Item->Extents(Direction, ex, ey, ez))
    throw EQuoltError(QStringLiteral("invalid box direction"));
  return ez;
}

float TPackage::BaseHeight() const {
  return Item->BaseHeight;
}
float TPackage::Weight() const {
  return Item->Weight;
}
std::uint8_t TPackage::Flags() const {
  return Item->Flags;
}

bool TPackage::IsDirectionAllowed(int d) const {
  return Item->IsDirectionAllowed(d);
}

bool TPackage::SetDirection(int d) {
  if (IsDirectionAllowed(d))
    Direction = static_cast<std::uint8_t>(d);
  // A refused direction leaves the old one in place. Asking for the current direction succeeds
  // even when the flags forbid it.
  return Direction == d;
}

// Swaps 0 with 1, 2 with 3 and 4 with 5, which exchanges the X and Z extents and keeps Y. Like
// both tilts, it undoes itself when applied twice.
int TurnedDirection(int d) {
  return (d % 2 != 0) ? (d + 5) % 6 : (d + 1) % 6;
}
// Swaps 1 with 2, 3 with 4 and 5 with 0, which keeps the X extent: direction 0 (w, h, d) becomes 5
// (w, d, h).
int TiltedSidewaysDirection(int d) {
  return (d % 2 != 0) ? (d + 1) % 6 : (d + 5) % 6;
}
// Swaps 0 with 3, 1 with 4 and 2 with 5, which keeps the Z extent.
int TiltedInLineDirection(int d) {
  return (d + 3) % 6;
}

bool TPackage::Turn() {
  return SetDirection(TurnedDirection(Direction));
}
bool TPackage::TiltSideways() {
  return SetDirection(TiltedSidewaysDirection(Direction));
}
bool TPackage::TiltInLine() {
  return SetDirection(TiltedInLineDirection(Direction));
}

namespace {
// Axis of a cylinder's body: 0 upright (Y), 1 along Z, 2 along X.
int CylinderAxis(int direction) {
  // The axis is the one that receives the item's height in DirectionExtents.
  switch (direction) {
  case 0:
  case 1: return 0;
  case 2:
  case 5: return 1;
  default: return 2;
  }
}

// Intervals that only touch do not overlap: from 0 to 1 and from 1 to 2 fails, as 1.001 < 1 is
// false.
bool Overlap1D(float a, float ea, float b, float eb) {
  return a + CollisionTolerance < b + eb && b + CollisionTolerance < a + ea;
}
} // namespace

bool TPackage::Collides(const TPackage &other, bool ignoreSegregation) const {
  // Parked packages all wait on one spot in front of the container: they are
  // not loaded, so they neither collide nor break the segregation.
  if (Container != other.Container || !IsLoaded() || !other.IsLoaded())
    return false;
  const float ax = ExtentX(), ay = ExtentY(), az = ExtentZ();
  const float bx = other.ExtentX(), by = other.ExtentY(), bz = other.ExtentZ();
  const bool boxes =
      Overlap1D(X, ax, other.X, bx) && Overlap1D(Y, ay, other.Y, by) && Overlap1D(Z, az, other.Z, bz);
  // Overlapping boxes settle the matter except for parallel cylinders, whose round bodies can miss
  // each other at the corners.
  bool geometric = boxes;
  if (boxes && Item->Shape == ShapeCylinder && other.Item->Shape == ShapeCylinder &&
      CylinderAxis(Direction) == CylinderAxis(other.Direction)) {
    // Parallel cylinders: compare the centres in the plane across the axis
    // (centres, not corners, so cylinders of different diameters are right too).
    const float ra = Item->Width / 2, rb = other.Item->Width / 2;
    double du = 0, dv = 0;
    switch (CylinderAxis(Direction)) {
    case 0:
      du = (X + ax / 2) - (other.X + bx / 2);
      dv = (Z + az / 2) - (other.Z + bz / 2);
      break;
    case 1:
      du = (X + ax / 2) - (other.X + bx / 2);
      dv = (Y + ay / 2) - (other.Y + by / 2);
      break;
    default:
      du = (Y + ay / 2) - (other.Y + by / 2);
      dv = (Z + az / 2) - (other.Z + bz / 2);
      break;
    }
    // Two upright cylinders of width 1 with corners at (0, 0) and (0.8, 0.8) have overlapping
    // boxes, but their centres are about 1.13 apart. That exceeds the radius sum of 1, so they do
    // not collide.
    const float distance = static_cast<float>(std::sqrt(du * du + dv * dv));
    geometric = distance + CollisionTolerance < ra + rb;
  }
  if (geometric)
    return true;
  // Reached when the bodies do not meet. Incompatible goods of different items then still collide,
  // at whatever distance within the container.
  if (!ignoreSegregation && Item != other.Item)
    return !AreSegregationCompatible(Item, other.Item);
  return false;
}

void TPackage::AddCollision(TPackage *other) {
  // A package never becomes its own partner; ClearCollisions relies on this while it iterates.
  if (other == this || Collisions.IndexOf(other) >= 0)
    return;
  Collisions.Add(other);
  if (other->Collisions.IndexOf(this) < 0)
    other->Collisions.Add(this);
}

void TPackage::ClearCollisions() {
  // Each Remove edits a partner's list, not the one being iterated.
  for (TPackage *p : Collisions.Items())
    p->Collisions.Remove(this);
  Collisions.ClearReferences();
}

void TPackage::ResolveContainer(const TContainers &containers, int from) {
  // Reset first, so without a match the package ends up in no container. Among equal Ids the first
  // one at or after from wins.
  Container = nullptr;
  for (int i = from; i < containers.Count(); ++i)
    if (containers[i]->Id == ContainerRef) {
      Container = containers[i];
      return;
    }
}

int CompareLoadingOrder(const TPackage *a, const TPackage *b, const TContainers &containers) {
  if (a->Container != b->Container) {
    // A package without a container ranks as -1, ahead of the container at index 0.
    const int ia = a->Container ? containers.IndexOf(a->Container) : -1;
    const int ib = b->Container ? containers.IndexOf(b->Container) : -1;
    if (ia != ib)
      return ia < ib ? -1 : 1;
  }
  // A package is before another when it ends where the other starts along an
  // axis. With a vanishing extent both can hold at once (and a package can
  // seem to end before itself), so only one-sided answers decide; that keeps
  // the comparison irreflexive and antisymmetric.
  const auto before = [](float aStart, float aExtent, float bStart, float bExtent) {
    const bool aFirst = aStart + aExtent <= bStart, bFirst = bStart + bExtent <= aStart;
    return aFirst == bFirst ? 0 : aFirst ? -1 : 1;
  };
  // Z decides before Y, and Y before X. With Z from 0 to 2 against 1 to 3 neither ends before the
  // other starts, so the next axis is asked.
  if (const int z = before(a->Z, a->ExtentZ(), b->Z, b->ExtentZ()))
    return z;
  if (const int y = before(a->Y, a->ExtentY(), b->Y, b->ExtentY()))
    return y;
  if (const int x = before(a->X, a->ExtentX(), b->X, b->ExtentX()))
    return x;
  // No axis separates the two, so the plain coordinates decide in the same order, and only
  // identical positions compare as equal.
  if (a->Z != b->Z)
    return a->Z < b->Z ? -1 : 1;
  if (a->Y != b->Y)
    return a->Y < b->Y ? -1 : 1;
  if (a->X != b->X)
    return a->X < b->X ? -1 : 1;
  return 0;
}
