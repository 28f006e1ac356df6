#include "optimizer/freespace.h"
#include "model/container.h"
#include "model/listsort.h"
#include "model/packinglist.h"
#include "optimizer/boxaxis.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr long double Tolerance = 0.001L;
constexpr long double MergeTolerance = 0.1L;

using boxaxis::End;
using boxaxis::Size;
using boxaxis::Start;

bool Covers(const TBox &o, const TBox &f, int a) {
  return Start(o, a) - Tolerance <= Start(f, a) && End(f, a) <= End(o, a) + Tolerance;
}

bool Overlaps(const TBox &o, const TBox &f, int a) {
  return End(o, a) - Tolerance > Start(f, a) && Start(o, a) + Tolerance < End(f, a);
}

bool IsSliver(const TBox &b) {
  return !(b.DX >= Tolerance && b.DY >= Tolerance && b.DZ >= Tolerance);
}

void Trim(TSpace &space, TBox &f, const TBox &o, int a) {
  float &fs = Start(f, a);
  float &fd = Size(f, a);
  if (Start(o, a) - Tolerance <= fs) { // o covers the low end: keep what lies beyond
    fd = static_cast<float>(End(f, a) - End(o, a));
    fs = static_cast<float>(End(o, a));
  } else if (End(f, a) <= End(o, a) + Tolerance) { // o covers the high end
    fd = static_cast<float>(Start(o, a) - static_cast<long double>(fs));
  } else { // o lies inside: the part beyond it becomes a box of its own
    TBox b = f;
    Start(b, a) = static_cast<float>(End(o, a));
    Size(b, a) = static_cast<float>(End(f, a) - Start(b, a));
    space.AddCopy(b);
    fd = static_cast<float>(Start(o, a) - static_cast<long double>(fs));
  }
}

// Cuts f at one face of o and appends the part beyond the cut; f keeps the
// part before it.
void Split(TSpace &space, TBox &f, const TBox &o, int a) {
  TBox b = f;
  const float fs = Start(f, a);
  const long double fe = End(f, a);
  Start(b, a) = (Start(o, a) > fs && fe > Start(o, a)) ? Start(o, a) : static_cast<float>(End(o, a));
  Size(b, a) = static_cast<float>(fe - Start(b, a));
  Size(f, a) = static_cast<float>(static_cast<long double>(Start(b, a)) - fs);
  space.AddCopy(b);
}

// index: where f stands in space, so removing it needs no search.
void SubtractAt(TSpace &space, int index, TBox *f, const TBox &o) {
  for (;;) {
    bool covers[3];
    for (int a : {2, 1, 0}) { // boxes lie mostly apart along Z: test it first
      if (!Overlaps(o, *f, a))
        return;
      covers[a] = Covers(o, *f, a);
    }
    if (covers[0] && covers[1] && covers[2]) {
      space.Delete(index);
      return;
    }
    const int pattern = (covers[0] ? 4 : 0) | (covers[1] ? 2 : 0) | (covers[2] ? 1 : 0);
    int axis = 2; // covers X only, Y only or none: split on Z
    switch (pattern) {
    case 6: Trim(space, *f, o, 2); return; // covers X, Y
    case 5: Trim(space, *f, o, 1); return; // covers X, Z
    case 3: Trim(space, *f, o, 0); return; // covers Y, Z
    case 1: axis = 1; break;               // covers Z only: split on Y
    default: break;
    }
    const float before = Size(*f, axis);
    Split(space, *f, o, axis);
    // f now lies clear of o or is covered by it on the split axis: go on
    // with the other axes. (Only where float spacing exceeds the tolerance
    // could a cut leave f as it was; stop rather than cut again.)
    if (Size(*f, axis) == before)
      return;
  }
}

} // namespace

void AddBox(TSpace &space, float x, float y, float z, float dx, float dy, float dz) {
  space.Add(x, y, z, dx, dy, dz);
}

void Subtract(TSpace &space, TBox *f, const TBox &occupied) {
  const int index = space.IndexOf(f);
  if (index >= 0)
    SubtractAt(space, index, f, occupied);
}

void SubtractFromAll(TSpace &space, float x, float y, float z, float dx, float dy, float dz) {
  const TBox o(x, y, z, dx, dy, dz);
  if (IsSliver(o))
    return;
  int i = 0;
  while (i < space.Count()) {
    TBox *f = space[i];
    SubtractAt(space, i, f, o);
    if (i < space.Count() && space[i] == f)
      ++i;
  }
}

void MergeFreeBoxes(TSpace &space) {
  auto near = [](float a, float b) { return std::fabs(static_cast<long double>(a) - b) < MergeTolerance; };
  // The axis along which b joins a: b starts where a ends on it and matches
  // a's cross-section across it; -1 when none. Z is tried first, then X, Y.
  auto joinAxis = [&near](const TBox &a, const TBox &b) {
    bool same[3];
    for (int o = 0; o < 3; ++o)
      same[o] = near(Start(a, o), Start(b, o)) && near(Size(a, o), Size(b, o));
    for (int axis : {2, 0, 1})
      if (same[(axis + 1) % 3] && same[(axis + 2) % 3] &&
          std::fabs(End(a, axis) - Start(b, axis)) < MergeTolerance)
        return axis;
    return -1;
  };
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 0; i < space.Count(); ++i) {
      TBox *a = space[i];
      for (int j = 0; j < space.Count(); ++j) {
        TBox *b = space[j];
        // Compare identities: after a deletion before i, a has moved to a
        // lower index and would otherwise meet (and swallow) itself.
        if (j == i || b == a)
          continue;
        const int axis = joinAxis(*a, *b);
        if (axis < 0)
          continue;
        // Across the join the two cross-sections differ by up to 0.1 mm;
        // keep only what both cover, so the joined box never reaches into
        // a package beside one of them.
        for (int o : {(axis + 1) % 3, (axis + 2) % 3}) {
          const float start = std::max(Start(*a, o), Start(*b, o));
          Size(*a, o) = static_cast<float>(std::min(End(*a, o), End(*b, o)) - start);
          Start(*a, o) = start;
        }
        Size(*a, axis) = static_cast<float>(End(*b, axis) - Start(*a, axis));
        space.Delete(j);
        changed = true;
      }
    }
  }
}

void SortFreeBoxes(TSpace &space) {
  auto &owned = space.Boxes();
  std::vector<TBox *> boxes;
  boxes.reserve(owned.size());
  for (auto &b : owned)
    boxes.push_back(b.release());
  ListSort(boxes, [](const TBox *a, const TBox *b) {
    const float ka = a->Z + a->DZ / 2, kb = b->Z + b->DZ / 2;
    return ka < kb ? -1 : ka == kb ? 0 : 1;
  });
  for (std::size_t i = 0; i < boxes.size(); ++i)
    owned[i].reset(boxes[i]);
}

void ComputeFreeSpace(TContainer &container, const TPackingList &packingList) {
  ComputeFreeSpace(container, packingList.List());
}

void ComputeFreeSpace(TContainer &container, const std::vector<TPackingListItem *> &items) {
  container.LoadedLength = 0;
  if (!container.FreeSpace)
    container.FreeSpace = std::make_unique<TSpace>();
  TSpace &space = *container.FreeSpace;
  space.Clear();
  AddBox(space, 0, 0, 0, container.Width, container.Height, container.Length);
  for (const TPackingListItem *item : items)
    for (const TPackage *p : item->Items())
      if (p->Container == &container) {
        const float ex = p->ExtentX(), ey = p->ExtentY(), ez = p->ExtentZ();
        container.LoadedLength = std::max(container.LoadedLength, p->Z + ez);
        SubtractFromAll(space, p->X, p->Y, p->Z, ex, ey, ez);
      }
  MergeFreeBoxes(space);
  // A split at a face that lies within the tolerance of a free box's own
  // face leaves a sliver; the widening scans would match it forever.
  for (int i = space.Count() - 1; i >= 0; --i)
    if (IsSliver(*space[i]))
      space.Delete(i);
  SortFreeBoxes(space);
}
