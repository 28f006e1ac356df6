#include "view3d/collisions.h"
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace {
// Must match the model's overlap tolerance: a candidate is rejected here only
// when the model would reject it too, and the model decides the rest.
constexpr float Slack = 0.01f;

struct TEntry {
  TPackage *Package;
  TContainer *Container;
  float X0, X1, Y0, Y1, Z0, Z1;
};

// A uniform grid over one container, cells as large as the median package:
// each package lies in a few cells, and only packages sharing a cell are
// compared, so a load of touching packages costs linear time (a sweep along
// one axis compares a whole layer with the next). Each pair is compared in
// one cell only: the one holding both packages' lowest corners' maximum.
// Packages that would span too many cells (or lie beyond the grid) are
// compared with every package of the container.
constexpr int MaxCellsPerPackage = 64;
constexpr double MaxCellIndex = 1 << 20; // 21 bits per axis in a key

using TCellKey = std::pair<std::uint64_t, std::uint32_t>; // cell, package

std::int64_t CellCoordinate(std::uint64_t key, int axis) {
  return static_cast<std::int64_t>(key >> (42 - 21 * axis) & 0x1fffff);
}

// Sorts keys by cell, packages ascending within a cell (what std::sort does to
// the pairs), in linear time when the cells in use span a small block, which
// a container full of packages always does.
void SortKeys(std::vector<TCellKey> &keys) {
  if (keys.empty())
    return;
  std::int64_t lo[3], size[3];
  for (int axis = 0; axis < 3; ++axis) {
    const auto [min, max] =
        std::minmax_element(keys.begin(), keys.end(), [axis](const auto &a, const auto &b) {
          return CellCoordinate(a.first, axis) < CellCoordinate(b.first, axis);
        });
    lo[axis] = CellCoordinate(min->first, axis);
    size[axis] = CellCoordinate(max->first, axis) - lo[axis] + 1;
  }
  const double cells = double(size[0]) * double(size[1]) * double(size[2]);
  if (cells > 4.0 * double(keys.size()) + 4096) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  const auto slot = [&](std::uint64_t key) {
    return static_cast<std::size_t>(
        ((CellCoordinate(key, 0) - lo[0]) * size[1] + CellCoordinate(key, 1) - lo[1]) * size[2] +
        CellCoordinate(key, 2) - lo[2]);
  };
  std::vector<std::uint32_t> start(static_cast<std::size_t>(cells) + 1, 0);
  for (const TCellKey &k : keys)
    ++start[slot(k.first) + 1];
  for (std::size_t i = 1; i < start.size(); ++i)
    start[i] += start[i - 1];
  std::vector<TCellKey> sorted(keys.size());
  for (const TCellKey &k : keys) // keys come in package order: the sort is stable
    sorted[start[slot(k.first)]++] = k;
  keys.swap(sorted);
}

template <class TTest> void FindInContainer(const TEntry *begin, const TEntry *end, const TTest &test) {
  const std::size_t n = static_cast<std::size_t>(end - begin);
  double cell[3];
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<float> extents(n);
    for (std::size_t i = 0; i < n; ++i) {
      const TEntry &e = begin[i];
      const float extent = axis == 0 ? e.X1 - e.X0 : axis == 1 ? e.Y1 - e.Y0 : e.Z1 - e.Z0;
      extents[i] = std::isfinite(extent) ? extent : 0; // endless ones are large anyway
    }
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(n / 2), extents.end());
    const float median = extents[n / 2];
    cell[axis] = std::isfinite(median) && median > 1 ? median : 1.0;
  }
  struct TSpan {
    std::int64_t Lo[3], Hi[3];
  };
  std::vector<TSpan> spans(n);
  std::vector<std::size_t> large;
  std::vector<TCellKey> keys;
  keys.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    const TEntry &e = begin[i];
    const float lo[3] = {e.X0, e.Y0, e.Z0}, hi[3] = {e.X1, e.Y1, e.Z1};
    TSpan &s = spans[i];
    bool fits = true;
    double cells = 1;
    for (int axis = 0; axis < 3 && fits; ++axis) {
      // Half the slack on each side: two packages within the slack of each
      // other then share a cell.
      const double a = std::floor((double(lo[axis]) - Slack / 2) / cell[axis]) + MaxCellIndex / 2,
                   b = std::floor((double(hi[axis]) + Slack / 2) / cell[axis]) + MaxCellIndex / 2;
      fits = a >= 0 && b < MaxCellIndex && a <= b;
      cells *= b - a + 1;
      s.Lo[axis] = fits ? static_cast<std::int64_t>(a) : 0;
      s.Hi[axis] = fits ? static_cast<std::int64_t>(b) : 0;
    }
    if (!fits || cells > MaxCellsPerPackage) {
      large.push_back(i);
      continue;
    }
    for (std::int64_t x = s.Lo[0]; x <= s.Hi[0]; ++x)
      for (std::int64_t y = s.Lo[1]; y <= s.Hi[1]; ++y)
        for (std::int64_t z = s.Lo[2]; z <= s.Hi[2]; ++z)
          keys.emplace_back(std::uint64_t(x) << 42 | std::uint64_t(y) << 21 | std::uint64_t(z),
                            static_cast<std::uint32_t>(i));
  }
  SortKeys(keys);
  for (std::size_t from = 0; from < keys.size();) {
    std::size_t to = from;
    while (to < keys.size() && keys[to].first == keys[from].first)
      ++to;
    const std::uint64_t key = keys[from].first;
    const std::int64_t at[3] = {std::int64_t(key >> 42), std::int64_t(key >> 21 & 0x1fffff),
                                std::int64_t(key & 0x1fffff)};
    for (std::size_t i = from; i < to; ++i)
      for (std::size_t j = i + 1; j < to; ++j) {
        const TSpan &a = spans[keys[i].second], &b = spans[keys[j].second];
        if (std::max(a.Lo[0], b.Lo[0]) == at[0] && std::max(a.Lo[1], b.Lo[1]) == at[1] &&
            std::max(a.Lo[2], b.Lo[2]) == at[2])
          test(begin[keys[i].second], begin[keys[j].second]);
      }
    from = to;
  }
  std::vector<bool> isLarge(n, false);
  for (std::size_t i : large)
    isLarge[i] = true;
  for (std::size_t i : large)
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && (!isLarge[j] || j > i))
        test(begin[i], begin[j]);
}

bool HasDangerousGoods(const TPackingListItem *item) {
  return !item->IMDGClass.isEmpty() || !item->IMDGSubClass1.isEmpty() || !item->IMDGSubClass2.isEmpty();
}
} // namespace

std::vector<std::pair<TPackage *, TPackage *>> FindCollidingPairs(const TPackingList &list) {
  std::vector<TEntry> entries;
  entries.reserve(static_cast<std::size_t>(list.PackageCount()));
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items()) {
      float ex, ey, ez;
      // Parked packages share one spot: left in, they would all be compared
      // with each other (and collide with nothing anyway).
      if (!p->IsLoaded() || !item->Extents(p->Direction, ex, ey, ez))
        continue;
      entries.push_back({p, p->Container, p->X, p->X + ex, p->Y, p->Y + ey, p->Z, p->Z + ez});
    }

  // Dangerous goods items that may not share a container with each other.
  std::set<std::pair<const TPackingListItem *, const TPackingListItem *>> incompatible;
  std::vector<TPackingListItem *> dangerous;
  for (TPackingListItem *item : list.List())
    if (HasDangerousGoods(item))
      dangerous.push_back(item);
  for (std::size_t i = 0; i < dangerous.size(); ++i)
    for (std::size_t j = i + 1; j < dangerous.size(); ++j)
      if (!AreSegregationCompatible(dangerous[i], dangerous[j]) ||
          !AreSegregationCompatible(dangerous[j], dangerous[i])) {
        incompatible.insert({dangerous[i], dangerous[j]});
        incompatible.insert({dangerous[j], dangerous[i]});
      }
  const auto segregated = [&](const TPackage *a, const TPackage *b) {
    return a->Item != b->Item && incompatible.count({a->Item, b->Item}) > 0;
  };

  std::vector<std::pair<TPackage *, TPackage *>> pairs;
  const auto test = [&](const TEntry &a, const TEntry &b) {
    if (b.X0 >= a.X1 + Slack || a.X0 >= b.X1 + Slack || b.Y0 >= a.Y1 + Slack || a.Y0 >= b.Y1 + Slack ||
        b.Z0 >= a.Z1 + Slack || a.Z0 >= b.Z1 + Slack)
      return;
    if (segregated(a.Package, b.Package))
      return; // added with the dangerous goods pairs below
    if (a.Package->Collides(*b.Package, true))
      pairs.emplace_back(a.Package, b.Package);
  };
  // A package at a position that is not a number overlaps nothing (every
  // comparison fails): it only takes part in the dangerous goods pairs.
  std::vector<TEntry> usable;
  usable.reserve(entries.size());
  for (const TEntry &e : entries)
    if (!std::isnan(e.X0 + e.X1 + e.Y0 + e.Y1 + e.Z0 + e.Z1))
      usable.push_back(e);
  std::stable_sort(usable.begin(), usable.end(),
                   [](const TEntry &a, const TEntry &b) { return a.Container < b.Container; });
  for (std::size_t from = 0; from < usable.size();) {
    std::size_t to = from;
    while (to < usable.size() && usable[to].Container == usable[from].Container)
      ++to;
    FindInContainer(usable.data() + from, usable.data() + to, test);
    from = to;
  }

  if (!incompatible.empty()) {
    std::map<TContainer *, std::vector<TPackage *>> byContainer;
    for (const TEntry &e : entries)
      if (HasDangerousGoods(e.Package->Item))
        byContainer[e.Container].push_back(e.Package);
    for (auto &[container, packages] : byContainer)
      for (std::size_t i = 0; i < packages.size(); ++i)
        for (std::size_t j = i + 1; j < packages.size(); ++j)
          if (segregated(packages[i], packages[j]))
            pairs.emplace_back(packages[i], packages[j]);
  }
  return pairs;
}
