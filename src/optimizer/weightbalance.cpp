#include "optimizer/weightbalance.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "optimizer/plancheck.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace {

struct TSpan {
  double Weight = 0, Moment = 0;
  double Front = std::numeric_limits<double>::infinity(), Back = -std::numeric_limits<double>::infinity();
};

} // namespace

int BalanceAlongLength(TPackingList &list, TContainers &containers) {
  TPlanCheckOptions options;
  options.Support = false; // only the weight's guidance is asked here
  std::set<int> off;
  for (const TPlanProblem &p : CheckPlan(list, containers, options).Problems)
    if (p.Rule == TPlanRule::WeightDistribution && p.Container >= 0)
      off.insert(p.Container);
  if (off.empty())
    return 0;
  std::vector<TSpan> spans(static_cast<std::size_t>(containers.Count()));
  std::unordered_map<const TContainer *, std::size_t> index;
  for (int c = 0; c < containers.Count(); ++c)
    index.emplace(containers[c], static_cast<std::size_t>(c));
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items()) {
      const auto at = index.find(p->Container);
      if (!p->IsLoaded() || at == index.end())
        continue;
      TSpan &s = spans[at->second];
      const double z0 = p->Z, z1 = double(p->Z) + p->ExtentZ();
      s.Weight += std::max(0.0f, item->Weight);
      s.Moment += std::max(0.0f, item->Weight) * (z0 + z1) / 2;
      s.Front = std::min(s.Front, z0), s.Back = std::max(s.Back, z1);
    }
  std::vector<float> shift(spans.size(), 0.0f);
  int moved = 0;
  for (int c : off) {
    const TSpan &s = spans[static_cast<std::size_t>(c)];
    const double length = containers[c]->Length;
    if (!(s.Weight > 0) || !(length > 0))
      continue;
    // Whole millimetres, so packages that touched still touch after the move.
    const double wanted = std::clamp(length / 2 - s.Moment / s.Weight, -s.Front, length - s.Back);
    const double by = wanted < 0 ? std::ceil(wanted) : std::floor(wanted);
    if (by != 0) {
      shift[static_cast<std::size_t>(c)] = float(by);
      ++moved;
    }
  }
  if (moved > 0)
    for (TPackingListItem *item : list.List())
      for (TPackage *p : item->Items())
        if (const auto at = index.find(p->Container); p->IsLoaded() && at != index.end())
          p->Z += shift[at->second];
  return moved;
}
