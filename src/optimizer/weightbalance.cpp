#include "optimizer/weightbalance.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "rules/plancheck.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

constexpr double Tolerance = 0.1; // mm: packages this close still touch

struct TSlice {
  double Front = 0, Back = 0, Weight = 0, Moment = 0; // moment about the slice's front
  std::vector<TPackage *> Packages;
};

// A container's load: its packages and where they lie along the length.
struct TLoad {
  std::vector<TPackage *> Packages;
  double Weight = 0, Moment = 0;
  double Front = std::numeric_limits<double>::infinity(), Back = -std::numeric_limits<double>::infinity();
  bool SeveralStops = false;

  void Add(TPackage *p) {
    const double w = std::max(0.0f, p->Item->Weight), z0 = p->Z, z1 = double(p->Z) + p->ExtentZ();
    if (!Packages.empty() && Packages.front()->Item->Stop != p->Item->Stop)
      SeveralStops = true;
    Packages.push_back(p);
    Weight += w, Moment += w * (z0 + z1) / 2;
    Front = std::min(Front, z0), Back = std::max(Back, z1);
  }
};

// The containers (by index) whose weight the check warns of.
std::vector<int> OffGuidance(const TPackingList &list, const TContainers &containers) {
  TPlanCheckOptions options;
  options.Support = false; // only the weight's guidance is asked here
  std::vector<int> off;
  for (const TPlanProblem &p : CheckPlan(list, containers, options).Problems)
    if (p.Rule == TPlanRule::WeightDistribution && p.Container >= 0 &&
        std::find(off.begin(), off.end(), p.Container) == off.end())
      off.push_back(p.Container);
  return off;
}

void MoveBy(const TLoad &load, double by) {
  for (TPackage *p : load.Packages)
    p->Z = float(double(p->Z) + by);
}

// Moves the load as a whole, its centre of gravity as near the middle as the
// free length allows; whole millimetres, so packages that touched still touch.
void Centre(TLoad &load, double length) {
  if (!(load.Weight > 0))
    return;
  const double wanted = std::clamp(length / 2 - load.Moment / load.Weight, -load.Front, length - load.Back);
  const double by = wanted < 0 ? std::ceil(wanted) : std::floor(wanted);
  MoveBy(load, by);
  load.Moment += load.Weight * by, load.Front += by, load.Back += by;
}

// Cuts the load across the length where no package crosses: each slice then
// stands on its own (a package rests only on packages it overlaps along the
// length), so the slices may change places.
std::vector<TSlice> Slices(const TLoad &load) {
  std::vector<TPackage *> order = load.Packages;
  std::sort(order.begin(), order.end(), [](const TPackage *a, const TPackage *b) { return a->Z < b->Z; });
  std::vector<TSlice> slices;
  for (TPackage *p : order) {
    const double z0 = p->Z, z1 = double(p->Z) + p->ExtentZ(), w = std::max(0.0f, p->Item->Weight);
    if (slices.empty() || z0 > slices.back().Back - Tolerance)
      slices.push_back({z0, z1, 0, 0, {}});
    TSlice &s = slices.back();
    s.Back = std::max(s.Back, z1);
    s.Weight += w;
    s.Moment += w * ((z0 + z1) / 2 - s.Front);
    s.Packages.push_back(p);
  }
  return slices;
}

// Lays the slices out anew, the heaviest in the middle and each next one on
// the side that keeps the centre of gravity nearer the middle of the row,
// packed without gaps from the row's front at 0.
void Rearrange(std::vector<TSlice> &slices) {
  std::vector<TSlice *> byWeight;
  for (TSlice &s : slices)
    byWeight.push_back(&s);
  std::stable_sort(byWeight.begin(), byWeight.end(),
                   [](const TSlice *a, const TSlice *b) { return a->Weight > b->Weight; });
  std::vector<TSlice *> row;                 // front to back
  double length = 0, weight = 0, moment = 0; // moment about the row's front
  for (TSlice *s : byWeight) {
    const double l = s->Back - s->Front;
    // In front: everything moves back by l.
    const double frontMoment = s->Moment + moment + weight * l;
    const double backMoment = moment + s->Moment + s->Weight * length;
    const double total = weight + s->Weight, middle = (length + l) / 2;
    const auto off = [&](double m) { return total > 0 ? std::fabs(m / total - middle) : 0.0; };
    if (off(frontMoment) < off(backMoment)) {
      row.insert(row.begin(), s);
      moment = frontMoment;
    } else {
      row.push_back(s);
      moment = backMoment;
    }
    length += l, weight = total;
  }
  double at = 0;
  for (TSlice *s : row) {
    for (TPackage *p : s->Packages)
      p->Z = float(double(p->Z) - s->Front + at);
    const double l = s->Back - s->Front;
    s->Front = at, s->Back = at + l;
    at += l;
  }
}

} // namespace

int BalanceAlongLength(TPackingList &list, TContainers &containers) {
  const std::vector<int> off = OffGuidance(list, containers);
  if (off.empty())
    return 0;
  std::unordered_map<const TContainer *, std::size_t> index;
  for (std::size_t k = 0; k < off.size(); ++k)
    index.emplace(containers[off[k]], k);
  std::vector<TLoad> loads(off.size());
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items())
      if (const auto at = index.find(p->Container); p->IsLoaded() && at != index.end())
        loads[at->second].Add(p);

  for (std::size_t k = 0; k < off.size(); ++k)
    Centre(loads[k], containers[off[k]]->Length);
  // Where moving the whole load was not enough, the slices change places
  // (not for several stops: their order along the length is the unloading
  // order).
  const std::vector<int> still = OffGuidance(list, containers);
  for (std::size_t k = 0; k < off.size(); ++k) {
    TLoad &load = loads[k];
    if (load.SeveralStops || std::find(still.begin(), still.end(), off[k]) == still.end())
      continue;
    std::vector<float> before;
    for (const TPackage *p : load.Packages)
      before.push_back(p->Z);
    std::vector<TSlice> slices = Slices(load);
    if (slices.size() < 2)
      continue;
    Rearrange(slices);
    TLoad rearranged;
    for (TPackage *p : load.Packages)
      rearranged.Add(p);
    const double length = containers[off[k]]->Length;
    Centre(rearranged, length);
    // Kept where the centre of gravity comes nearer the middle.
    const auto offset = [length](const TLoad &l) { return std::fabs(l.Moment / l.Weight - length / 2); };
    if (!(offset(rearranged) < offset(load) - Tolerance))
      for (std::size_t i = 0; i < before.size(); ++i)
        load.Packages[i]->Z = before[i];
  }
  return static_cast<int>(off.size());
}
