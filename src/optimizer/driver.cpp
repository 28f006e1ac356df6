#include "optimizer/driver.h"
#include "model/container.h"
#include "model/containerops.h"
#include "model/listsort.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "optimizer/boxaxis.h"
#include "optimizer/freespace.h"
#include "optimizer/heuristics.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr long double Tolerance = heuristics::Tolerance;

using boxaxis::End;
using boxaxis::Size;
using boxaxis::Start;

bool Near(long double a, long double b) {
  return std::fabs(a - b) < Tolerance;
}

// k covers j on axis a: starts no later than j (within the tolerance) and
// ends after j's end less the tolerance.
bool Covers(const TBox &k, const TBox &j, int a) {
  return Start(k, a) <= Start(j, a) + Tolerance && End(j, a) < End(k, a) + Tolerance;
}

bool CoversAcross(const TBox &k, const TBox &j, int a) {
  return Covers(k, j, (a + 1) % 3) && Covers(k, j, (a + 2) % 3);
}

// Sums a neighbour's size into size; false when the sum would not grow it
// (so a scan that matches the same neighbour again cannot go on forever).
bool Grow(float &size, float by) {
  const float grown = size + by;
  if (!(grown > size))
    return false;
  size = grown;
  return true;
}

// Widens j on axis a over k that ends where j starts and covers it across.
bool WidenLow(TBox &j, const TBox &k, int a) {
  if (!(Near(End(k, a), Start(j, a)) && CoversAcross(k, j, a) && Grow(Size(j, a), Size(k, a))))
    return false;
  Start(j, a) = Start(k, a);
  return true;
}

// Widens j on axis a over k that starts where j ends and covers it across.
bool WidenHigh(TBox &j, const TBox &k, int a) {
  return Near(End(j, a), Start(k, a)) && CoversAcross(k, j, a) && Grow(Size(j, a), Size(k, a));
}

// Widens box j over the other boxes in one direction, rescanning from the
// first box after every widening.
template <typename Match> void Widen(TSpace &space, int j, Match widen) {
  TBox &box = *space[j];
  for (int k = 0; k < space.Count();) {
    if (k != j && widen(box, *space[k]))
      k = 0;
    else
      ++k;
  }
}

// Grows each box over its neighbours to the left, below, in front, to the
// right and above. The neighbours stay, so grown boxes overlap them.
void GrowBoxes(TSpace &space) {
  for (int j = 0; j < space.Count(); ++j) {
    for (int a : {0, 1, 2}) // left, down, front
      Widen(space, j, [a](TBox &b, const TBox &k) { return WidenLow(b, k, a); });
    for (int a : {0, 1}) // right, up
      Widen(space, j, [a](TBox &b, const TBox &k) { return WidenHigh(b, k, a); });
  }
}

// Widens box j backwards over boxes that start where it ends, before the
// loaded length, and cover it across.
void WidenBackwards(TSpace &space, int j, float loadedLength) {
  Widen(space, j, [loadedLength](TBox &b, const TBox &k) {
    return k.Z + Tolerance < loadedLength && WidenHigh(b, k, 2);
  });
}

std::vector<TPackingListItem *> ItemsAround(TPackingListItem &item) {
  if (item.Owner)
    return item.Owner->List();
  return {&item};
}

} // namespace

void FillFreeSpace(TContainer &container, TPackingListItem &item, int &placed) {
  const std::vector<TPackingListItem *> items = ItemsAround(item);
  ComputeFreeSpace(container, items);
  TSpace &space = *container.FreeSpace;
  if (placed >= item.Quantity())
    return;
  GrowBoxes(space);
  const bool bottomMost = item.HasFlag(BottomMost);
  int j = 0;
  while (j < space.Count() && placed < item.Quantity()) {
    WidenBackwards(space, j, container.LoadedLength);
    const TBox &b = *space[j];
    if (b.Y != 0 && bottomMost) {
      ++j;
      continue;
    }
    const TFillResult r =
        FillRegion(item, placed, container, b.X, b.Y, b.Z, b.X + b.DX, b.Y + b.DY, b.Z + b.DZ, true);
    if (r.Count > 0) {
      placed += r.Count;
      ComputeFreeSpace(container, items);
      j = 0;
    } else {
      ++j;
    }
  }
}

void FillBehind(TContainer &container, TPackingListItem &item, bool apply, float &usedLength, int &placed) {
  const TFillResult r = FillRegion(item, placed, container, 0, 0, usedLength, container.Width,
                                   container.Height, container.Length, apply);
  usedLength = usedLength + r.Length;
  placed += r.Count;
}

void ParkPackage(TPackage &package, TContainer &first) {
  package.Container = &first;
  package.Direction = 0;
  package.X = 0;
  package.Y = 0;
  package.Z = UnplacedMarker - package.ExtentZ();
}

bool IsContainerEmpty(const TContainer &container, const TPackingList &packingList) {
  for (const TPackingListItem *item : packingList.List())
    for (const TPackage *p : item->Items())
      if (p->Container == &container)
        return false;
  return true;
}

void RemoveEmptyExtraContainers(TPackingList &packingList, TContainers &containers, int from) {
  for (int n = containers.Count() - 1; n >= std::max(1, from); --n)
    if (IsContainerEmpty(*containers[n], packingList))
      RemoveContainer(containers, packingList, containers[n]);
}

namespace {

float Volume(const TPackingListItem *item) {
  return heuristics::ToFloat(static_cast<long double>(item->Width) * item->Height * item->Depth);
}

// Asks for one more container; false when none came.
bool OpenContainer(TContainers &containers, const TNeedContainer &needContainer) {
  const int before = containers.Count();
  if (needContainer)
    needContainer();
  return containers.Count() > before;
}

} // namespace

void OptimizeLoad(TPackingList &packingList, TContainers &containers, const TNeedContainer &needContainer) {
  driver::OptimizeLoad(packingList, containers, needContainer, false);
}

void driver::OptimizeLoad(TPackingList &packingList, TContainers &containers,
                          const TNeedContainer &needContainer, bool offerEveryContainer,
                          const std::function<bool()> &stop) {
  for (TPackingListItem *item : packingList.List())
    for (TPackage *p : item->Items()) {
      p->DestroySceneObject();
      p->Container = nullptr;
    }
  if (containers.Count() == 0 && !OpenContainer(containers, needContainer))
    return;

  std::vector<TPackingListItem *> work;
  for (TPackingListItem *item : packingList.List())
    if (HasLoadableSize(*item))
      work.push_back(item);
  ListSort(work, [](const TPackingListItem *a, const TPackingListItem *b) {
    const float va = Volume(a), vb = Volume(b);
    return va > vb ? -1 : va < vb ? 1 : 0;
  });

  // A container whose packages have not changed since it took nothing of
  // an item takes nothing of it again (whether a package fits a free box
  // does not depend on how many are left), so it is not offered again:
  // the same result without rescanning full containers on every pass.
  struct TTried {
    int version = 0; // placements into the container so far
    const TPackingListItem *refused = nullptr;
    int refusedVersion = -1;
  };
  std::vector<TTried> tried(static_cast<std::size_t>(containers.Count()));

  // Containers from here on were opened by needContainer, which always opens
  // the same kind of container.
  const int openedFrom = containers.Count();
  int lastContainer = 0;
  bool freshContainer = true;
  for (TPackingListItem *item : work) {
    int placed = 0;
    while (placed < item->Quantity()) {
      if (stop && stop())
        return;
      const int before = placed;
      tried.resize(static_cast<std::size_t>(containers.Count()));
      for (int c = 0; c <= lastContainer; ++c) {
        TTried &t = tried[static_cast<std::size_t>(c)];
        if (!offerEveryContainer && t.refused == item && t.refusedVersion == t.version)
          continue;
        const int start = placed;
        FillFreeSpace(*containers[c], *item, placed);
        if (placed != start) {
          ++t.version;
        } else {
          t.refused = item;
          t.refusedVersion = t.version;
        }
      }
      if (placed != before) {
        freshContainer = false;
      } else if (freshContainer) {
        // An opened container took nothing, so no further one will, and every
        // earlier one has refused the item: park the rest at once instead of
        // opening a container per package.
        const int last = lastContainer >= openedFrom ? item->Quantity() : placed + 1;
        while (placed < last)
          ParkPackage(*item->Package(placed++), *containers[0]);
      }
      if (placed < item->Quantity()) {
        if (lastContainer + 1 < containers.Count() || OpenContainer(containers, needContainer)) {
          ++lastContainer;
          freshContainer = true;
        } else if (placed == before) {
          // No further container to open and nothing placed: park, so the
          // loop always advances.
          ParkPackage(*item->Package(placed), *containers[0]);
          ++placed;
        }
      }
    }
  }
}
