#include "optimizer/weightbalance.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "optimizer/driver.h"
#include "rules/axleloads.h"
#include "rules/plancheck.h"
#include <algorithm>
#include <cmath>
#include <functional>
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

// Moves the load as a whole, its centre of gravity as near target as the
// free length allows; whole millimetres, so packages that touched still touch.
void MoveCentreTo(TLoad &load, double target, double length) {
  if (!(load.Weight > 0))
    return;
  const double wanted = std::clamp(target - load.Moment / load.Weight, -load.Front, length - load.Back);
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

// Lays the slices out anew, the heaviest first and each next one on the side
// that keeps the centre of gravity nearer the share at of the row's length
// (a half: the middle), packed without gaps from the row's front at 0.
void Rearrange(std::vector<TSlice> &slices, double at = 0.5) {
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
    const double total = weight + s->Weight, middle = (length + l) * at;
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
  double front = 0;
  for (TSlice *s : row) {
    for (TPackage *p : s->Packages)
      p->Z = float(double(p->Z) - s->Front + front);
    const double l = s->Back - s->Front;
    s->Front = front, s->Back = front + l;
    front += l;
  }
}

// What a vehicle carries by stop: each stop's weight and moment about the
// front wall, in the order of the stops.
struct TByStop {
  int Stop;
  double Weight, Moment;
};

std::vector<TByStop> ByStop(const TLoad &load) {
  std::vector<TByStop> out;
  for (const TPackage *p : load.Packages) {
    const double w = std::max(0.0f, p->Item->Weight), z = double(p->Z) + p->ExtentZ() / 2.0;
    auto at = std::find_if(out.begin(), out.end(), [p](const TByStop &b) { return b.Stop == p->Item->Stop; });
    if (at == out.end())
      out.push_back({p->Item->Stop, w, w * z});
    else
      at->Weight += w, at->Moment += w * z;
  }
  std::sort(out.begin(), out.end(), [](const TByStop &a, const TByStop &b) { return a.Stop < b.Stop; });
  return out;
}

// How far a vehicle's load is from keeping the axle rules, summed over the
// load as it leaves and after each stop but the last: kg over a limit, kg the
// king pin lacks, and for a share the kg the axle lacks; the warnings apart.
// Then the leaving centre of gravity's distance from the middle.
struct TAxleScore {
  double Breaks = 0, Warnings = 0, Off = 0;
  bool operator<(const TAxleScore &o) const {
    constexpr double Kg = 0.5; // differences smaller than this are ties
    if (std::fabs(Breaks - o.Breaks) > Kg)
      return Breaks < o.Breaks;
    if (std::fabs(Warnings - o.Warnings) > Kg)
      return Warnings < o.Warnings;
    return Off < o.Off;
  }
};

void AddFindings(const TVehicle &v, double weight, double centre, TAxleScore &score) {
  const TAxleLoads loads = ComputeAxleLoads(v, weight, centre);
  for (const TAxleFinding &f : AxleFindings(v, loads)) {
    switch (f.Rule) {
    case TAxleRuleKind::Axle:
    case TAxleRuleKind::Gross: score.Breaks += f.Amount - f.Limit; break;
    case TAxleRuleKind::KingPin: score.Breaks += f.Amount; break;
    case TAxleRuleKind::SteerShare:
      score.Breaks += (f.Limit - f.Amount) / 100 * (loads.Front + loads.Drive);
      break;
    case TAxleRuleKind::DriveShare: score.Warnings += (f.Limit - f.Amount) / 100 * loads.Gross; break;
    }
  }
}

// The score of the load moved by mm along the length.
TAxleScore Score(const TVehicle &v, const std::vector<TByStop> &stops, double by, double length) {
  TAxleScore score;
  double weight = 0, moment = 0;
  for (const TByStop &s : stops)
    weight += s.Weight, moment += s.Moment;
  if (weight > 0)
    score.Off = std::fabs(moment / weight + by - length / 2);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    AddFindings(v, weight, weight > 0 ? moment / weight + by : 0, score);
    weight -= stops[i].Weight, moment -= stops[i].Moment;
  }
  return score;
}

// The move along the length (whole mm within the free length, tried every
// step mm and at its ends) that keeps the axle rules best.
double BestMove(const TVehicle &v, const std::vector<TByStop> &stops, double front, double back,
                double length, TAxleScore &best, double step = 10) {
  const double lo = std::ceil(-front), hi = std::floor(length - back);
  double byBest = 0;
  best = Score(v, stops, 0, length);
  if (!std::isfinite(lo) || !std::isfinite(hi))
    return 0; // nothing loaded: nothing to move
  for (double by = lo; by <= hi; by = by < hi && by + step > hi ? hi : by + step)
    if (const TAxleScore score = Score(v, stops, by, length); score < best)
      best = score, byBest = by;
  return byBest;
}

double BestMove(const TVehicle &v, const TLoad &load, double length, TAxleScore &best) {
  return BestMove(v, ByStop(load), load.Front, load.Back, length, best);
}

// Where the centre of gravity of weight kg keeps the axle rules best: the
// middle of the positions that do.
double BestCentre(const TVehicle &v, double weight, double length) {
  const std::vector<TByStop> one{{1, weight, 0}};
  TAxleScore best = Score(v, one, 0, length);
  double from = 0, to = 0;
  for (double x = 0; x <= length; x += 10) {
    TAxleScore score = Score(v, one, x, length);
    score.Off = 0;
    if (score < best)
      best = score, from = to = x;
    else if (!(best < score))
      to = x;
  }
  return (from + to) / 2;
}

void Move(TLoad &load, double by) {
  MoveBy(load, by);
  load.Moment += load.Weight * by, load.Front += by, load.Back += by;
}

// Packages nothing rests on: they may leave without leaving another in the air.
std::vector<TPackage *> Uncovered(const TLoad &load) {
  std::vector<TPackage *> out;
  for (TPackage *p : load.Packages) {
    const double top = double(p->Y) + p->ExtentY();
    const bool covered = std::any_of(load.Packages.begin(), load.Packages.end(), [&](const TPackage *q) {
      return q != p && std::fabs(q->Y - top) <= Tolerance && q->X < p->X + p->ExtentX() &&
             p->X < q->X + q->ExtentX() && q->Z < p->Z + p->ExtentZ() && p->Z < q->Z + q->ExtentZ();
    });
    if (!covered)
      out.push_back(p);
  }
  return out;
}

// One vehicle: moves its load, or (for one stop) lays its cross slices out
// anew, until the axle rules hold; parks what must go. Returns the packages parked.
int BalanceVehicle(TLoad &load, const TVehicle &v, double length,
                   const std::function<void(TPackage *)> &takeOut) {
  TAxleScore now = Score(v, ByStop(load), 0, length);
  if (now.Breaks <= 0 && now.Warnings <= 0)
    return 0; // a load the axles carry stays where it is
  Move(load, BestMove(v, load, length, now));
  if ((now.Breaks <= 0 && now.Warnings <= 0) || load.Packages.empty())
    return 0;
  if (!load.SeveralStops) {
    std::vector<float> before;
    for (const TPackage *p : load.Packages)
      before.push_back(p->Z);
    std::vector<TSlice> slices = Slices(load);
    if (slices.size() >= 2) {
      Rearrange(slices, BestCentre(v, load.Weight, length) / length);
      TLoad rearranged;
      for (TPackage *p : load.Packages)
        rearranged.Add(p);
      TAxleScore score;
      Move(rearranged, BestMove(v, rearranged, length, score));
      if (score < now)
        load = std::move(rearranged), now = score;
      else
        for (std::size_t i = 0; i < before.size(); ++i)
          load.Packages[i]->Z = before[i];
    }
  }
  int parked = 0;
  while (takeOut && now.Breaks > 0 && !load.Packages.empty()) {
    // The package whose leaving mends most; of equals the lightest.
    TPackage *out = nullptr;
    TAxleScore best;
    const std::vector<TByStop> all = ByStop(load);
    for (TPackage *p : Uncovered(load)) {
      std::vector<TByStop> without = all;
      for (TByStop &b : without)
        if (b.Stop == p->Item->Stop) {
          const double w = std::max(0.0f, p->Item->Weight);
          b.Weight -= w, b.Moment -= w * (double(p->Z) + p->ExtentZ() / 2.0);
        }
      TAxleScore score = Score(v, without, 0, length);
      score.Off = p->Item->Weight;
      if (!out || score < best)
        out = p, best = score;
    }
    if (!out)
      break;
    std::erase(load.Packages, out);
    takeOut(out);
    ++parked;
    TLoad rest;
    for (TPackage *p : load.Packages)
      rest.Add(p);
    load = std::move(rest);
    Move(load, BestMove(v, load, length, now));
  }
  return parked;
}

} // namespace

std::vector<TPackage *> BalanceAxles(TPackingList &list, TContainer &container, bool takeOut) {
  std::vector<TPackage *> out;
  if (!container.Vehicle.IsVehicle() || !VehicleProblem(container.Vehicle).isEmpty())
    return out;
  TLoad load;
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items())
      if (p->Container == &container && p->IsLoaded())
        load.Add(p);
  if (load.Packages.empty())
    return out;
  std::function<void(TPackage *)> unload;
  if (takeOut)
    unload = [&out](TPackage *p) {
      p->Container = nullptr;
      p->Direction = 0;
      p->X = p->Y = p->Z = UnplacedMarker;
      out.push_back(p);
    };
  BalanceVehicle(load, container.Vehicle, container.Length, unload);
  return out;
}

bool AxlesKeepable(const TVehicle &vehicle, double length, double weight, double moment, double front,
                   double back) {
  if (!vehicle.IsVehicle() || !(weight > 0))
    return true;
  TAxleScore score;
  BestMove(vehicle, {{1, weight, moment}}, front, back, length, score, 50);
  return score.Breaks <= 0;
}

int BalanceAxles(TPackingList &list, TContainers &containers, bool park) {
  int parked = 0;
  for (int c = 0; c < containers.Count(); ++c)
    for (TPackage *p : BalanceAxles(list, *containers[c], park)) {
      ParkPackage(*p, *containers[0]);
      ++parked;
    }
  return parked;
}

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
    MoveCentreTo(loads[k], containers[off[k]]->Length / 2, containers[off[k]]->Length);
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
    MoveCentreTo(rearranged, length / 2, length);
    // Kept where the centre of gravity comes nearer the middle.
    const auto offset = [length](const TLoad &l) { return std::fabs(l.Moment / l.Weight - length / 2); };
    if (!(offset(rearranged) < offset(load) - Tolerance))
      for (std::size_t i = 0; i < before.size(); ++i)
        load.Packages[i]->Z = before[i];
  }
  return static_cast<int>(off.size());
}
