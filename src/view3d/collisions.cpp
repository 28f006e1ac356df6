#include "collisions.h"
#include "container.h"
#include "dangerousgoods.h"
#include "packinglist.h"
#include <algorithm>
#include <cmath>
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
      if (!p->Container || !item->Extents(p->Direction, ex, ey, ez))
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
  // A package at a position that is not a number overlaps nothing (every
  // comparison fails), and would break the sort: it only takes part in the
  // dangerous goods pairs.
  std::vector<TEntry> sweep;
  sweep.reserve(entries.size());
  for (const TEntry &e : entries)
    if (!std::isnan(e.X0 + e.X1 + e.Y0 + e.Y1 + e.Z0 + e.Z1))
      sweep.push_back(e);
  std::sort(sweep.begin(), sweep.end(), [](const TEntry &a, const TEntry &b) {
    return a.Container != b.Container ? a.Container < b.Container : a.Z0 < b.Z0;
  });
  for (std::size_t i = 0; i < sweep.size(); ++i) {
    const TEntry &a = sweep[i];
    for (std::size_t j = i + 1; j < sweep.size(); ++j) {
      const TEntry &b = sweep[j];
      if (b.Container != a.Container || b.Z0 >= a.Z1 + Slack)
        break;
      if (b.X0 >= a.X1 + Slack || a.X0 >= b.X1 + Slack || b.Y0 >= a.Y1 + Slack || a.Y0 >= b.Y1 + Slack)
        continue;
      if (segregated(a.Package, b.Package))
        continue; // added with the dangerous goods pairs below
      if (a.Package->Collides(*b.Package, true))
        pairs.emplace_back(a.Package, b.Package);
    }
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
