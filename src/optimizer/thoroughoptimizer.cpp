#include "optimizer/thoroughoptimizer.h"
#include "model/container.h"
#include "model/containerops.h"
#include "model/dangerousgoods.h"
#include "model/document.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "optimizer/beamsearch.h"
#include "optimizer/plancopy.h"
#include "optimizer/weightbalance.h"
#include "rules/plancheck.h"
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <unordered_set>

namespace {

using namespace thorough;

int Units(float mm, bool roundUp) {
  const double v = static_cast<double>(mm) * UnitsPerMm;
  const double r = roundUp ? std::ceil(v - 1e-3) : std::floor(v + 1e-3);
  return static_cast<int>(std::clamp(r, 0.0, 2e9));
}

// The packages still to load, per item.
struct TWork {
  TPackingListItem *Item;
  std::vector<TPackage *> Left;
};

struct TSpot {
  TPackage *Package;
  std::uint8_t Direction;
  float X, Y, Z;
};

struct TFirst {      // what the standard optimizer puts into the first container
  double Volume = 0; // mm³
  std::vector<TSpot> Packages;
};

TProblem MakeProblem(const TContainer &c, const std::vector<TWork> &work, const TThoroughOptions &o,
                     std::vector<int> &kindOfWork) {
  TProblem p;
  // Readers refuse larger containers; the clamps keep every position in an
  // int and every volume in a long long regardless. A space of a million
  // cubic metres is more than any hold, and more than 100,000 packages fill.
  const auto side = [](float mm) {
    return Units(std::isfinite(mm) ? std::min(mm, kMaxContainerSize) : 0.0f, false);
  };
  p.Size[0] = side(c.Width), p.Size[1] = side(c.Height), p.Size[2] = side(c.Length);
  constexpr double kMaxVolume = 1e18; // cubic units
  while (double(p.Size[0]) * p.Size[1] * p.Size[2] > kMaxVolume) {
    int &longest = *std::max_element(std::begin(p.Size), std::end(p.Size));
    longest /= 2;
  }
  p.MaxLoad = c.MaxLoad;
  p.Support = o.Support;
  if (c.Vehicle.IsVehicle() && VehicleProblem(c.Vehicle).isEmpty())
    p.AxlesKeepable = [vehicle = c.Vehicle, length = double(c.Length)](double weight, double moment,
                                                                       double front, double back) {
      return AxlesKeepable(vehicle, length, weight, moment, front, back);
    };
  std::vector<const TPackingListItem *> items;
  kindOfWork.assign(work.size(), -1);
  for (std::size_t w = 0; w < work.size(); ++w) {
    const TPackingListItem &item = *work[w].Item;
    if (work[w].Left.empty())
      continue;
    TKind k;
    k.Size[0] = Units(item.Width, true), k.Size[1] = Units(item.Height, true),
    k.Size[2] = Units(item.Depth, true);
    k.Count = static_cast<int>(work[w].Left.size());
    k.Weight = std::max(0.0f, item.Weight);
    k.Directions = AllowedDirections(item, o.Directions);
    k.Floor = item.HasFlag(BottomMost);
    // Not stackable (a limit of 0) is kept as "must be on top"; a limit
    // above 0 is tracked through the search.
    k.Top = item.HasFlag(TopMost) || (item.HasLoadLimit() && item.MaxLoadOnTop <= 0);
    k.MaxLoad = item.HasLoadLimit() && std::isfinite(item.MaxLoadOnTop) ? item.MaxLoadOnTop : -1;
    kindOfWork[w] = static_cast<int>(p.Kinds.size());
    p.Kinds.push_back(k);
    items.push_back(&item);
  }
  const std::size_t n = items.size();
  std::vector<std::vector<bool>> incompatible(n, std::vector<bool>(n, false));
  bool any = false;
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b)
      if (!AreSegregationCompatible(items[a], items[b]))
        incompatible[a][b] = incompatible[b][a] = any = true;
  if (any)
    p.Incompatible = std::move(incompatible);
  return p;
}

// Runs the standard optimizer on a copy and keeps its first container when
// that plan keeps every rule asked for.
// Cancel is asked every 50 ms while it runs.
TFirst StandardFirst(const TPackingList &list, const TContainer &first, const TThoroughOptions &o,
                     const TDeadline &deadline, TThoroughResult &progress) {
  TFirst result;
  TPackingList copy;
  TPlanCheckOptions check;
  check.Support = o.Support;
  CopyItems(list, copy);
  for (int i = 0; i < list.Count(); ++i)
    check.Directions.insert(copy[i], AllowedDirections(*list[i], o.Directions));
  TContainers containers;
  auto more = [&containers, &first] {
    TContainer *c = containers.AddNew();
    c->Width = first.Width, c->Height = first.Height, c->Length = first.Length, c->MaxLoad = first.MaxLoad;
    c->Vehicle = first.Vehicle; // a plan that breaks an axle rule loses
    c->Description = first.Description;
  };
  more();
  bool late = false;
  auto asked = std::chrono::steady_clock::now();
  const auto cancelled = [&] {
    if (!o.Progress || std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(50))
      return false;
    asked = std::chrono::steady_clock::now();
    return progress.Cancelled = progress.Cancelled || !o.Progress(0, 0);
  };
  driver::OptimizeLoad(copy, containers, more, false,
                       [&] { return late = late || deadline.Passed() || cancelled(); });
  if (late)
    return result; // an unfinished plan is no plan to beat
  for (TPackingListItem *item : copy.List())
    for (TPackage *p : item->Items())
      if (p->Container != containers[0] || p->IsUnplaced()) {
        p->Container = nullptr;
        p->X = p->Y = p->Z = UnplacedMarker; // not loaded, not a package without a container
      }
  check.WeightDistribution = false; // guidance, not a rule the plan must keep
  if (!CheckPlan(copy, containers, check).RulesKept())
    return result;
  for (int i = 0; i < copy.Count(); ++i) {
    const TPackingListItem *item = copy[i];
    for (int k = 0; k < item->Quantity(); ++k)
      if (const TPackage *p = item->Package(k); p->Container) {
        result.Packages.push_back({list[i]->Package(k), p->Direction, p->X, p->Y, p->Z});
        result.Volume += double(item->Width) * item->Height * item->Depth;
      }
  }
  return result;
}

void PutInto(TPackage &p, TContainer &container, std::uint8_t direction, float x, float y, float z) {
  p.Container = &container;
  p.Direction = direction;
  p.X = x, p.Y = y, p.Z = z;
}

// Puts the search's boxes into the container, each the next package left of
// its kind's item, and tells placed (when given) about each. Returns how
// many were put.
int TakeLoading(const TLoading &loading, const std::vector<int> &kindOfWork, std::vector<TWork> &work,
                TContainer &container, const std::function<void(const TPlaced &, const TWork &)> &placed) {
  std::vector<std::size_t> workOfKind(kindOfWork.size());
  for (std::size_t w = 0; w < work.size(); ++w)
    if (kindOfWork[w] >= 0)
      workOfKind[static_cast<std::size_t>(kindOfWork[w])] = w;
  for (const TPlaced &b : loading.Boxes) {
    TWork &w = work[workOfKind[static_cast<std::size_t>(b.Kind)]];
    TPackage *p = w.Left.back();
    w.Left.pop_back();
    PutInto(*p, container, static_cast<std::uint8_t>(b.Direction), float(b.Pos[0]) / UnitsPerMm,
            float(b.Pos[1]) / UnitsPerMm, float(b.Pos[2]) / UnitsPerMm);
    if (placed)
      placed(b, w);
  }
  return static_cast<int>(loading.Boxes.size());
}

// Puts the standard optimizer's packages where it placed them and takes them
// off what is left to load. Returns how many were put.
int TakeStandard(const TFirst &standard, std::vector<TWork> &work, TContainer &container) {
  std::unordered_set<const TPackage *> taken;
  for (const TSpot &spot : standard.Packages) {
    PutInto(*spot.Package, container, spot.Direction, spot.X, spot.Y, spot.Z);
    taken.insert(spot.Package);
  }
  for (TWork &w : work)
    std::erase_if(w.Left, [&taken](const TPackage *p) { return taken.count(p) > 0; });
  return static_cast<int>(standard.Packages.size());
}

TLoading TimedSearch(const TProblem &problem, const TSearchOptions &so, TThoroughResult &result) {
  const auto started = std::chrono::steady_clock::now();
  TLoading loading = SearchLoading(problem, so);
  result.SearchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return loading;
}

bool FitsSomeWay(const TKind &k, const int (&size)[3]) {
  for (int d = 0; d < 6; ++d) {
    int e[3];
    Extents(k, d, e);
    if (HasDirection(k.Directions, d) && e[0] <= size[0] && e[1] <= size[1] && e[2] <= size[2])
      return true;
  }
  return false;
}

// A crew loads drums and cartons as they stand (height up): when the
// container may hold everything left, a search that keeps every kind upright
// goes first, and its loading is taken when it holds every package. Turning
// and tilting are then left to the loads that need them to fit.
bool LoadAllUpright(const TProblem &problem, const TSearchOptions &so, TThoroughResult &result,
                    TLoading &out) {
  TProblem upright = problem;
  // Packed from the front wall, the load lies together: what room is left,
  // BalanceAlongLength can then put on both sides of it.
  upright.FromFront = true;
  bool narrower = false;
  double volume = 0, weight = 0;
  std::size_t count = 0;
  for (TKind &k : upright.Kinds) {
    if (!FitsSomeWay(k, problem.Size))
      continue; // left out whatever the search does
    volume += double(k.Size[0]) * k.Size[1] * k.Size[2] * k.Count;
    weight += k.Weight * k.Count;
    count += static_cast<std::size_t>(k.Count);
    const std::uint8_t standing = k.Directions & 0b11; // directions 0 and 1 keep the height up
    if (standing != 0 && standing != k.Directions)
      k.Directions = standing, narrower = true;
  }
  const double capacity = double(problem.Size[0]) * problem.Size[1] * problem.Size[2];
  if (!narrower || volume > capacity || (problem.MaxLoad > 0 && weight > problem.MaxLoad))
    return false;
  // It stops once everything is in; on the clock, a failed try leaves the
  // search half of the time.
  TSearchOptions trial = so;
  if (so.MaxEvaluations <= 0 && !so.Deadline.Never())
    trial.Deadline.At = TDeadline::Now(so.Deadline.Cpu) + so.Deadline.Left() / 2;
  out = TimedSearch(upright, trial, result);
  return out.Boxes.size() == count;
}

// The search's options but its deadline.
TSearchOptions SearchOptions(const TThoroughOptions &o) {
  TSearchOptions so;
  so.MaxEvaluations = o.MaxEvaluations;
  so.MaxBlocks = o.MaxBlocks;
  so.Seed = o.Seed;
  so.Threads = std::clamp(o.Threads > 0 ? o.Threads : QThread::idealThreadCount(), 1, kMaxThreads);
  return so;
}

// Whether the packages left go to more than one stop.
bool SeveralStops(const std::vector<TWork> &work) {
  int first = 0;
  for (const TWork &w : work)
    if (!w.Left.empty()) {
      if (first != 0 && w.Item->Stop != first)
        return true;
      first = w.Item->Stop;
    }
  return false;
}

// Fills one container stop by stop, the last stop first and deepest. Each
// stop's search sees what was loaded before as room it may not use: a
// package's place, everything under it and everything between it and the
// front wall, for a package of an earlier stop there would lie under or
// behind one unloaded later. Only the packages' own tops (without a
// load-bearing limit or "must be on top") carry the next stop's goods.
// Items that may not share the container with what is in it wait for the
// next one. Returns the packages loaded.
int LoadByStops(TContainer &container, int c, std::vector<TWork> &work, const TThoroughOptions &o,
                TThoroughResult &result) {
  std::vector<int> stops;
  for (const TWork &w : work)
    if (!w.Left.empty())
      stops.push_back(w.Item->Stop);
  std::sort(stops.begin(), stops.end(), std::greater<>());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  std::vector<TObstacle> occupied;
  std::vector<const TPackingListItem *> inside;
  double weight = 0;
  long long volume = 0; // cubic units loaded so far
  int loaded = 0;
  const double started = TDeadline::Now(o.CpuSeconds);
  const double seconds = std::clamp(o.Seconds, 0.0, 1e6);
  for (std::size_t s = 0; s < stops.size() && !result.Cancelled; ++s) {
    std::vector<TWork> part;
    std::vector<std::size_t> from;
    for (std::size_t w = 0; w < work.size(); ++w) {
      const TPackingListItem *item = work[w].Item;
      if (work[w].Left.empty() || item->Stop != stops[s] ||
          std::any_of(inside.begin(), inside.end(),
                      [item](const TPackingListItem *in) { return !AreSegregationCompatible(item, in); }))
        continue;
      part.push_back(work[w]);
      from.push_back(w);
    }
    if (part.empty())
      continue;
    std::vector<int> kindOfWork;
    TProblem problem = MakeProblem(container, part, o, kindOfWork);
    if (container.MaxLoad > 0) {
      if (weight >= container.MaxLoad)
        break;
      problem.MaxLoad = container.MaxLoad - weight;
    }
    problem.Occupied = occupied;
    problem.FromFront = true;
    // A stop's goods are judged with the others once the vehicle is full
    // (ReturnAxleOverload), not alone.
    problem.AxlesKeepable = {};
    TSearchOptions so = SearchOptions(o);
    // Time a stop leaves unused goes to the next; evaluations are shared out.
    so.Deadline = {o.CpuSeconds, started + seconds * double(s + 1) / double(stops.size())};
    so.MaxEvaluations =
        o.MaxEvaluations > 0 ? std::max<long long>(1, o.MaxEvaluations / (long long)stops.size()) : 0;
    const double capacity = double(problem.Size[0]) * problem.Size[1] * problem.Size[2];
    if (o.Progress)
      so.Progress = [&o, &result, c, capacity, volume](long long best) {
        if (!o.Progress(c, capacity > 0 ? 100.0 * double(volume + best) / capacity : 0))
          result.Cancelled = true;
        return !result.Cancelled;
      };
    const TLoading loading = TimedSearch(problem, so, result);
    loaded += TakeLoading(loading, kindOfWork, part, container, [&](const TPlaced &b, const TWork &w) {
      const TKind &kind = problem.Kinds[static_cast<std::size_t>(b.Kind)];
      int e[3];
      Extents(kind, b.Direction, e);
      weight += kind.Weight;
      volume += 1LL * e[0] * e[1] * e[2];
      TObstacle ob{{b.Pos[0], 0, 0}, {b.Pos[0] + e[0], b.Pos[1] + e[1], b.Pos[2] + e[2]}, {0, 0, 0, 0}};
      if (!kind.Top && kind.MaxLoad < 0)
        ob.Top[1] = b.Pos[2], ob.Top[2] = e[0], ob.Top[3] = e[2];
      occupied.push_back(ob);
      if (std::find(inside.begin(), inside.end(), w.Item) == inside.end())
        inside.push_back(w.Item);
    });
    for (std::size_t w = 0; w < part.size(); ++w)
      work[from[w]].Left = std::move(part[w].Left);
  }
  return loaded;
}

// A road vehicle's load where its axles allow it; what they cannot carry
// goes back to the packages left, for the next container.
// Returns how many went back.
int ReturnAxleOverload(TPackingList &list, TContainer &container, std::vector<TWork> &work) {
  const std::vector<TPackage *> back = BalanceAxles(list, container, true);
  for (TPackage *p : back)
    for (TWork &w : work)
      if (w.Item == p->Item)
        w.Left.push_back(p);
  return static_cast<int>(back.size());
}

} // namespace

TThoroughResult OptimizeThoroughly(TPackingList &list, TContainers &containers,
                                   const TNeedContainer &needContainer, const TThoroughOptions &o) {
  TThoroughResult result;
  std::vector<TWork> work;
  // Asked once per package: a set, not a search of the list.
  const std::unordered_set<const TContainer *> keep(o.Keep.begin(), o.Keep.end());
  const auto kept = [&keep](const TContainer *c) { return keep.count(c) > 0; };
  for (TPackingListItem *item : list.List()) {
    std::vector<TPackage *> left;
    for (TPackage *p : item->Items()) {
      p->DestroySceneObject();
      if (p->IsLoaded() && kept(p->Container))
        continue;
      p->Container = nullptr;
      p->Direction = 0;
      p->X = p->Y = p->Z = UnplacedMarker;
      left.push_back(p);
    }
    std::reverse(left.begin(), left.end()); // taken from the back: the item's first package first
    if (HasLoadableSize(*item))
      work.push_back({item, std::move(left)});
  }
  if (containers.Count() == 0 && needContainer)
    needContainer();
  if (containers.Count() == 0)
    return result;
  for (int c = 0;; ++c) {
    bool left = false;
    for (const TWork &w : work)
      left = left || !w.Left.empty();
    if (!left || result.Cancelled)
      break;
    const bool fresh = c >= containers.Count();
    if (!fresh && kept(containers[c]))
      continue;
    if (fresh) {
      const int before = containers.Count();
      if (needContainer)
        needContainer();
      if (containers.Count() == before)
        break;
    }
    TContainer &container = *containers[c];
    if (SeveralStops(work)) {
      const int loaded = LoadByStops(container, c, work, o, result);
      if ((loaded == 0 || ReturnAxleOverload(list, container, work) == loaded) && fresh)
        break; // what is left fits no container of this type, or no such vehicle carries it
      continue;
    }
    std::vector<int> kindOfWork;
    const TProblem problem = MakeProblem(container, work, o, kindOfWork);
    // The standard plan's time counts against the first container's limit.
    TSearchOptions so = SearchOptions(o);
    so.Deadline = TDeadline::In(std::clamp(o.Seconds, 0.0, 1e6), o.CpuSeconds);
    TFirst standard;
    if (c == 0 && o.StandardFirst)
      standard = StandardFirst(list, container, o, so.Deadline, result);
    const double capacity = double(problem.Size[0]) * problem.Size[1] * problem.Size[2];
    const double units3 = double(UnitsPerMm) * UnitsPerMm * UnitsPerMm;
    // The standard plan is the first to beat: it is shown until the search passes it.
    const double floor = standard.Packages.empty() ? 0 : standard.Volume * units3;
    if (o.Progress && floor > 0 && capacity > 0 && !o.Progress(c, 100.0 * floor / capacity))
      result.Cancelled = true;
    if (o.Progress)
      so.Progress = [&o, &result, c, capacity, floor](long long volume) {
        if (!o.Progress(c, capacity > 0 ? 100.0 * std::max(floor, double(volume)) / capacity : 0))
          result.Cancelled = true;
        return !result.Cancelled;
      };
    TLoading loading;
    if (!LoadAllUpright(problem, so, result, loading))
      loading = TimedSearch(problem, so, result);
    if (standard.Volume * units3 <= double(loading.Volume))
      standard.Packages.clear();
    const int loaded = standard.Packages.empty() ? TakeLoading(loading, kindOfWork, work, container, {})
                                                 : TakeStandard(standard, work, container);
    if ((loaded == 0 || ReturnAxleOverload(list, container, work) == loaded) && fresh)
      break; // what is left fits no container of this type, or no such vehicle carries it
  }
  for (TWork &w : work)
    for (TPackage *p : w.Left) {
      ParkPackage(*p, *containers[0]);
      ++result.Parked;
    }
  BalanceAlongLength(list, containers);
  result.Parked += BalanceAxles(list, containers);
  list.NumberInLoadingOrder(containers);
  return result;
}

TThoroughResult OptimizeDocumentThoroughly(TDocument &document, const TContainerTypes &types,
                                           const QString &typeName, const TThoroughOptions &options) {
  if (document.Containers.Count() == 0)
    AddContainer(document.Containers, types, typeName);
  const int given = document.Containers.Count();
  // More room takes the named type, else more of the load's last container
  // (the user chose it), not the library's first.
  const TContainerType more = typeName.isEmpty() ? TypeOf(*document.Containers[given - 1]) : TContainerType();
  const TThoroughResult r = OptimizeThoroughly(
      document.PackingList, document.Containers,
      [&] {
        if (typeName.isEmpty())
          AddContainerOfType(document.Containers, more);
        else
          AddContainer(document.Containers, types, typeName);
      },
      options);
  RemoveEmptyExtraContainers(document.PackingList, document.Containers, given);
  document.Modified = true;
  return r;
}
