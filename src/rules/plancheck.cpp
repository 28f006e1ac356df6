#include "rules/plancheck.h"
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"
#include "rules/axleloads.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <tuple>

namespace {

constexpr double Tolerance = 0.001; // mm, as the model's collision test
// mm between a base and the top it rests on, and by which a supporter may
// fall short of the base's edge: the thorough search places in tenths of a
// millimetre and rounds sides up, so a package of 287.02 mm (an inch
// measure) carries the next one 0.08 mm above its top and 0.08 mm narrower.
constexpr double ContactTolerance = 0.1;
constexpr double HeightKeysPerMm = 10; // top faces bucketed by 0.1 mm
constexpr double CentreShare = 0.05;   // CTU Code: centre of gravity within 5 % of the length
constexpr double HalfShare = 0.60;     // CTU Code: at most 60 % of the weight in one half
constexpr double LoadSlack = 1e-6;     // kg, relative and absolute: exactly at the limit is kept

// One loaded package of the container being checked.
struct TLoaded {
  const TPackage *P;
  int Ordinal;                 // in list order over all packages
  int ItemIndex, PackageIndex; // for the name, made only when a problem needs it
  double X0, Y0, Z0, X1, Y1, Z1;
  double Weight;
};

struct TContact {
  int Upper, Lower; // indices into the loaded packages
  double Area;      // mm², of the overlap in the floor plane
  double Resting;   // the same with the lower one's sides ContactTolerance further out
};

double Overlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

bool OverlapInPlan(const TLoaded &a, const TLoaded &b) {
  return Overlap(a.X0, a.X1, b.X0, b.X1) > Tolerance && Overlap(a.Z0, a.Z1, b.Z0, b.Z1) > Tolerance;
}

QString Name(const TPackingListItem &item, int index, int itemIndex) {
  const QString what = item.Description.isEmpty() ? QStringLiteral("item %1").arg(itemIndex + 1)
                                                  : QStringLiteral("\"%1\"").arg(item.Description);
  return QStringLiteral("package %1 of %2").arg(index + 1).arg(what);
}

QString LName(const TLoaded &l) {
  return Name(*l.P->Item, l.PackageIndex, l.ItemIndex);
}

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A uniform grid over the floor plane (X across, Z along). A package covers
// the cells under its base shrunk by half the tolerance, so packages that
// only touch side by side share no cell; two packages whose bases overlap by
// more than the tolerance both cover the cell of their overlap's lowest
// corner, and each pair is taken there only (once).
class TFloorGrid {
public:
  explicit TFloorGrid(const std::vector<TLoaded> &loaded) {
    double side = 0;
    double maxX = 0, maxZ = 0;
    for (const TLoaded &l : loaded) {
      side += ((l.X1 - l.X0) + (l.Z1 - l.Z0)) / 2;
      maxX = std::max(maxX, l.X1), maxZ = std::max(maxZ, l.Z1);
    }
    side = loaded.empty() ? 1 : side / double(loaded.size());
    // The mean package side, but never more than kMaxCells cells a side.
    m_cell = std::max({side, maxX / kMaxCells, maxZ / kMaxCells, 1.0});
  }
  int CellX(double x) const { return Cell(x); }
  int CellZ(double z) const { return Cell(z); }
  // Calls f(cx, cz) for every cell l covers.
  template <typename F> void ForCells(const TLoaded &l, F &&f) const {
    const int x0 = Cell(l.X0 + Tolerance / 2), x1 = Cell(l.X1 - Tolerance / 2);
    const int z0 = Cell(l.Z0 + Tolerance / 2), z1 = Cell(l.Z1 - Tolerance / 2);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z)
        f(x, z);
  }
  // The cell where the pair a, b (overlapping in plan) is taken.
  bool IsPairCell(const TLoaded &a, const TLoaded &b, int cx, int cz) const {
    return Cell(std::max(a.X0, b.X0) + Tolerance / 2) == cx &&
           Cell(std::max(a.Z0, b.Z0) + Tolerance / 2) == cz;
  }
  static std::uint64_t CellKey(int cx, int cz) { return std::uint64_t(cx) << 13 | std::uint64_t(cz); }

private:
  static constexpr int kMaxCells = 4096;
  int Cell(double v) const { return std::clamp(static_cast<int>(std::floor(v / m_cell)), 0, kMaxCells); }
  double m_cell = 1;
};

// Calls f(i, j) once for every pair of loaded packages (indices, i < j in
// the cell's order) that overlap in the floor plane: pairs are looked for
// among the packages of one floor cell only.
template <typename F> void ForPairsOverlappingInPlan(const std::vector<TLoaded> &loaded, F &&f) {
  const TFloorGrid grid(loaded);
  std::vector<std::pair<std::uint64_t, int>> cells;
  cells.reserve(loaded.size() * 4);
  for (int i = 0; i < static_cast<int>(loaded.size()); ++i)
    grid.ForCells(loaded[std::size_t(i)], [&](int cx, int cz) {
      cells.push_back({TFloorGrid::CellKey(cx, cz), i});
    });
  std::sort(cells.begin(), cells.end());
  for (std::size_t from = 0; from < cells.size();) {
    std::size_t to = from;
    while (to < cells.size() && cells[to].first == cells[from].first)
      ++to;
    const int cx = static_cast<int>(cells[from].first >> 13), cz = static_cast<int>(cells[from].first & 8191);
    for (std::size_t i = from; i < to; ++i)
      for (std::size_t j = i + 1; j < to; ++j) {
        const TLoaded &a = loaded[std::size_t(cells[i].second)], &b = loaded[std::size_t(cells[j].second)];
        if (OverlapInPlan(a, b) && grid.IsPairCell(a, b, cx, cz))
          f(cells[i].second, cells[j].second);
      }
    from = to;
  }
}

std::uint64_t HeightKey(double y) {
  return static_cast<std::uint64_t>(std::clamp<double>(std::llround(y * HeightKeysPerMm), 0, 1LL << 36));
}

// Every pair of a package resting on another (its base within the contact
// tolerance of the other's top, overlapping in plan). Tops are bucketed by
// height and floor cell, so each package looks only at the tops it could
// rest on: linear in packages and contacts (with a sort).
std::vector<TContact> FindContacts(const std::vector<TLoaded> &loaded) {
  std::vector<TContact> contacts;
  if (loaded.empty())
    return contacts;
  const TFloorGrid grid(loaded);
  std::vector<std::pair<std::uint64_t, int>> tops; // (height key, cell) -> package
  tops.reserve(loaded.size() * 4);
  for (int i = 0; i < static_cast<int>(loaded.size()); ++i)
    grid.ForCells(loaded[std::size_t(i)], [&](int cx, int cz) {
      tops.push_back({HeightKey(loaded[std::size_t(i)].Y1) << 26 | TFloorGrid::CellKey(cx, cz), i});
    });
  std::sort(tops.begin(), tops.end());
  for (int u = 0; u < static_cast<int>(loaded.size()); ++u) {
    const TLoaded &up = loaded[std::size_t(u)];
    if (up.Y0 <= Tolerance)
      continue; // on the floor
    const std::uint64_t h = HeightKey(up.Y0);
    grid.ForCells(up, [&](int cx, int cz) {
      for (std::uint64_t k = h == 0 ? 0 : h - 1; k <= h + 1; ++k) {
        const std::uint64_t key = k << 26 | TFloorGrid::CellKey(cx, cz);
        auto at = std::lower_bound(tops.begin(), tops.end(), std::pair<std::uint64_t, int>{key, -1});
        for (; at != tops.end() && at->first == key; ++at) {
          const TLoaded &low = loaded[std::size_t(at->second)];
          if (at->second == u || std::fabs(low.Y1 - up.Y0) > ContactTolerance || !OverlapInPlan(up, low) ||
              !grid.IsPairCell(up, low, cx, cz))
            continue;
          contacts.push_back(
              {u, at->second, Overlap(up.X0, up.X1, low.X0, low.X1) * Overlap(up.Z0, up.Z1, low.Z0, low.Z1),
               std::max(0.0, Overlap(up.X0, up.X1, low.X0 - ContactTolerance, low.X1 + ContactTolerance)) *
                   std::max(0.0,
                            Overlap(up.Z0, up.Z1, low.Z0 - ContactTolerance, low.Z1 + ContactTolerance))});
        }
      }
    });
  }
  return contacts;
}

// The load each package carries: the packages from the highest base down,
// each passing its weight and what it carries to those under it in
// proportion to the contact areas.
std::vector<double> TransferLoads(const std::vector<TLoaded> &loaded, const std::vector<TContact> &contacts) {
  const std::size_t n = loaded.size();
  std::vector<double> carried(n, 0.0), area(n, 0.0);
  std::vector<int> first(n + 1, 0); // contacts by upper package (counting sort)
  for (const TContact &c : contacts)
    ++first[std::size_t(c.Upper) + 1], area[std::size_t(c.Upper)] += c.Area;
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<int> below(contacts.size());
  {
    std::vector<int> next(first.begin(), first.end() - 1);
    for (int c = 0; c < static_cast<int>(contacts.size()); ++c)
      below[std::size_t(next[std::size_t(contacts[std::size_t(c)].Upper)]++)] = c;
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return loaded[std::size_t(a)].Y0 > loaded[std::size_t(b)].Y0; });
  for (int u : order) {
    const std::size_t su = std::size_t(u);
    if (area[su] <= 0)
      continue; // on the floor, or resting on nothing
    const double total = loaded[su].Weight + carried[su];
    for (int k = first[su]; k < first[su + 1]; ++k) {
      const TContact &c = contacts[std::size_t(below[std::size_t(k)])];
      carried[std::size_t(c.Lower)] += total * c.Area / area[su];
    }
  }
  return carried;
}

// The axle loads as the load leaves and after each stop is unloaded (stops
// are delivered in their order); none once the vehicle is empty.
std::vector<TAxleState> AxleStates(const TVehicle &vehicle, const std::vector<TLoaded> &loaded) {
  std::vector<TAxleState> states;
  std::vector<std::pair<int, const TLoaded *>> byStop;
  byStop.reserve(loaded.size());
  double weight = 0, moment = 0;
  for (const TLoaded &l : loaded) {
    byStop.push_back({l.P->Item->Stop, &l});
    weight += l.Weight, moment += l.Weight * (l.Z0 + l.Z1) / 2;
  }
  std::sort(byStop.begin(), byStop.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  int afterStop = 0;
  for (std::size_t next = 0; !byStop.empty();) {
    states.push_back({afterStop, ComputeAxleLoads(vehicle, weight, weight > 0 ? moment / weight : 0)});
    afterStop = byStop[next].first;
    for (; next < byStop.size() && byStop[next].first == afterStop; ++next) {
      const TLoaded &l = *byStop[next].second;
      weight -= l.Weight, moment -= l.Weight * (l.Z0 + l.Z1) / 2;
    }
    if (next >= byStop.size())
      break;
  }
  return states;
}

class TChecker {
public:
  TChecker(const TPackingList &list, const TContainers &containers, const TPlanCheckOptions &options)
      : m_list(list), m_containers(containers), m_options(options) {}

  TPlanCheck Run() {
    CheckUnassigned();
    for (int c = 0; c < m_containers.Count(); ++c)
      CheckContainer(c);
    return std::move(m_result);
  }

  std::vector<TAxleState> Axles(int ci) {
    const TVehicle &v = m_containers[ci]->Vehicle;
    if (!v.IsVehicle() || !VehicleProblem(v).isEmpty())
      return {};
    const std::vector<TAxleState> states = AxleStates(v, Loaded(ci, false));
    return states.empty() ? std::vector<TAxleState>{{0, ComputeAxleLoads(v, 0, 0)}} : states;
  }

  // The loaded packages of container c with what they carry (NaN for none).
  void Loads(std::vector<double> &out) {
    out.assign(std::size_t(m_list.PackageCount()), std::numeric_limits<double>::quiet_NaN());
    for (int c = 0; c < m_containers.Count(); ++c) {
      const std::vector<TLoaded> loaded = Loaded(c, false);
      const std::vector<double> carried = TransferLoads(loaded, FindContacts(loaded));
      for (std::size_t i = 0; i < loaded.size(); ++i)
        out[std::size_t(loaded[i].Ordinal)] = carried[i];
    }
  }

private:
  QString Kg(double kg) const {
    return m_options.Units.Weight ? m_options.Units.Weight(kg)
                                  : QString::number(kg, 'f', 1) + QStringLiteral(" kg");
  }
  QString Mm(double mm) const {
    return m_options.Units.Length ? m_options.Units.Length(mm)
                                  : QString::number(mm, 'f', 1) + QStringLiteral(" mm");
  }

  TPlanProblem &Report(TPlanRule rule, int container, const QString &text,
                       std::vector<const TPackage *> packages,
                       TPlanSeverity severity = TPlanSeverity::Break) {
    TPlanProblem p;
    p.Rule = rule, p.Text = text, p.Severity = severity, p.Container = container;
    p.Packages = std::move(packages);
    m_result.Problems.push_back(std::move(p));
    return m_result.Problems.back();
  }

  QString ContainerName(int c) const {
    const TContainer &container = *m_containers[c];
    return container.Description.isEmpty() ? QStringLiteral("Container #%1").arg(c + 1)
                                           : container.Description;
  }

  // Packages with a place but no container of the plan: the checker cannot
  // tell where they are, so it says so instead of passing them over.
  void CheckUnassigned() {
    for (int i = 0; i < m_list.Count(); ++i) {
      const TPackingListItem &item = *m_list[i];
      for (int k = 0; k < item.Quantity(); ++k) {
        const TPackage *p = item.Package(k);
        if (p->IsUnplaced())
          continue;
        if (!p->Container)
          Report(TPlanRule::NotChecked, -1,
                 QStringLiteral("%1 has a place but no container; it was not checked").arg(Name(item, k, i)),
                 {p}, TPlanSeverity::NotChecked);
        else if (m_containers.IndexOf(p->Container) < 0)
          Report(TPlanRule::NotChecked, -1,
                 QStringLiteral("%1 lies in a container that is not part of the plan; it was not checked")
                     .arg(Name(item, k, i)),
                 {p}, TPlanSeverity::NotChecked);
      }
    }
  }

  // The container's loaded packages; report: tell what cannot be checked.
  std::vector<TLoaded> Loaded(int ci, bool report) {
    const TContainer &c = *m_containers[ci];
    const QString cn = report ? ContainerName(ci) : QString();
    std::vector<TLoaded> out;
    int ordinal = 0;
    for (int i = 0; i < m_list.Count(); ++i) {
      const TPackingListItem &item = *m_list[i];
      for (int k = 0; k < item.Quantity(); ++k, ++ordinal) {
        const TPackage *p = item.Package(k);
        if (p->Container != &c || p->IsUnplaced())
          continue;
        float ex = 0, ey = 0, ez = 0;
        auto name = [&] { return Name(item, k, i); };
        if (!item.Extents(p->Direction, ex, ey, ez)) {
          if (report)
            Report(TPlanRule::ForbiddenDirection, ci,
                   QStringLiteral("%1: %2 has no valid direction").arg(cn, name()), {p});
          continue;
        }
        if (!Finite({p->X, p->Y, p->Z, ex, ey, ez, item.Weight}) || ex <= 0 || ey <= 0 || ez <= 0 ||
            item.Weight < 0 || (item.HasLoadLimit() && !std::isfinite(item.MaxLoadOnTop))) {
          if (report)
            Report(TPlanRule::NotChecked, ci,
                   QStringLiteral("%1: %2 has a size, place or weight that is no number; it was not checked")
                       .arg(cn, name()),
                   {p}, TPlanSeverity::NotChecked);
          continue;
        }
        out.push_back({p, ordinal, i, k, p->X, p->Y, p->Z, double(p->X) + ex, double(p->Y) + ey,
                       double(p->Z) + ez, double(item.Weight)});
      }
    }
    return out;
  }

  void CheckContainer(int ci) {
    const TContainer &c = *m_containers[ci];
    const QString cn = ContainerName(ci);
    if (!Finite({c.Width, c.Height, c.Length, c.MaxLoad})) {
      std::vector<const TPackage *> inside;
      for (const TPackingListItem *item : m_list.List())
        for (const TPackage *p : item->Items())
          if (p->Container == &c && !p->IsUnplaced())
            inside.push_back(p);
      if (!inside.empty())
        Report(TPlanRule::NotChecked, ci,
               QStringLiteral(
                   "%1: the container's size or payload is no number; its %2 package(s) were not checked")
                   .arg(cn)
                   .arg(inside.size()),
               std::move(inside), TPlanSeverity::NotChecked);
      return;
    }
    const std::vector<TLoaded> loaded = Loaded(ci, true);
    double weight = 0;
    for (const TLoaded &l : loaded) {
      const TPackingListItem &item = *l.P->Item;
      weight += l.Weight;
      if (l.X0 < -Tolerance || l.Y0 < -Tolerance || l.Z0 < -Tolerance || l.X1 > c.Width + Tolerance ||
          l.Y1 > c.Height + Tolerance || l.Z1 > c.Length + Tolerance)
        Report(TPlanRule::OutsideContainer, ci,
               QStringLiteral("%1: %2 lies outside the container").arg(cn, LName(l)), {l.P});
      if (!HasDirection(AllowedDirections(item, m_options.Directions), l.P->Direction))
        Report(TPlanRule::ForbiddenDirection, ci,
               QStringLiteral("%1: %2 stands in direction %3, which the item forbids")
                   .arg(cn, LName(l))
                   .arg(l.P->Direction),
               {l.P});
      if (item.HasFlag(BottomMost) && l.Y0 > Tolerance)
        Report(
            TPlanRule::NotOnFloor, ci,
            QStringLiteral("%1: %2 must stand on the floor but lies %3 above it").arg(cn, LName(l), Mm(l.Y0)),
            {l.P});
    }
    if (c.MaxLoad > 0 && weight > double(c.MaxLoad) + 1e-6) {
      // About the container as a whole: no package stands out.
      TPlanProblem &p = Report(
          TPlanRule::PayloadExceeded, ci,
          QStringLiteral("%1: the load of %2 exceeds the payload of %3").arg(cn, Kg(weight), Kg(c.MaxLoad)),
          {});
      p.Amount = weight, p.Limit = c.MaxLoad;
    }
    CheckColumns(ci, cn, loaded);
    const std::vector<TContact> contacts = FindContacts(loaded);
    if (m_options.Support)
      CheckSupport(ci, cn, loaded, contacts);
    CheckLoadOnTop(ci, cn, loaded, contacts);
    CheckDangerousGoods(ci, cn, loaded);
    CheckUnloadingOrder(ci, cn, loaded);
    if (m_options.WeightDistribution)
      CheckWeightDistribution(ci, cn, c, loaded, weight);
    if (c.Vehicle.IsVehicle())
      CheckAxles(ci, cn, c.Vehicle, loaded);
  }

  // A road vehicle's axles for the load as it leaves and again after each
  // stop is unloaded (stops are delivered in their order): the centre of
  // gravity moves as goods come off.
  void CheckAxles(int ci, const QString &cn, const TVehicle &vehicle, const std::vector<TLoaded> &loaded) {
    if (loaded.empty())
      return;
    if (const QString problem = VehicleProblem(vehicle); !problem.isEmpty()) {
      Report(
          TPlanRule::NotChecked, ci,
          QStringLiteral("%1: the vehicle's figures cannot describe a vehicle (%2); its axle loads were not "
                         "checked")
              .arg(cn, problem),
          {}, TPlanSeverity::NotChecked);
      return;
    }
    for (const TAxleState &state : AxleStates(vehicle, loaded))
      CheckAxleLoads(ci, cn, vehicle, state.Loads, state.AfterStop);
  }

  void CheckAxleLoads(int ci, const QString &cn, const TVehicle &vehicle, const TAxleLoads &loads,
                      int afterStop) {
    const QString where = afterStop > 0 ? QStringLiteral("%1, after stop %2").arg(cn).arg(afterStop) : cn;
    const auto percent = [](double p) { return QString::number(p, 'f', 1) + QStringLiteral(" %"); };
    for (const TAxleFinding &f : AxleFindings(vehicle, loads)) {
      TPlanRule rule = TPlanRule::AxleOverload;
      TPlanSeverity severity = TPlanSeverity::Break;
      QString text;
      switch (f.Rule) {
      case TAxleRuleKind::Axle:
        text = QStringLiteral("%1: the %2 %3 %4, %5 over its limit of %6")
                   .arg(where, QLatin1String(AxleName(vehicle, f.Axle)),
                        f.Axle == TAxle::Trailer ? QStringLiteral("axles carry")
                                                 : QStringLiteral("axle carries"),
                        Kg(f.Amount), Kg(f.Amount - f.Limit), Kg(f.Limit));
        break;
      case TAxleRuleKind::Gross:
        text = QStringLiteral("%1: the gross weight of %2 is %3 over its limit of %4")
                   .arg(where, Kg(f.Amount), Kg(f.Amount - f.Limit), Kg(f.Limit));
        break;
      case TAxleRuleKind::KingPin:
        rule = TPlanRule::KingPinNegative;
        text = QStringLiteral("%1: load too far back: the trailer would lift the tractor").arg(where);
        break;
      case TAxleRuleKind::SteerShare:
        rule = TPlanRule::SteerAxleShare;
        text =
            QStringLiteral("%1: the front axle carries only %2 of the motor vehicle's axle loads, less than "
                           "the %3 it needs to steer")
                .arg(where, percent(f.Amount), percent(f.Limit));
        break;
      case TAxleRuleKind::DriveShare:
        rule = TPlanRule::DriveAxleShare, severity = TPlanSeverity::Warning;
        text = QStringLiteral("%1: the drive axle carries only %2 of the whole weight, less than %3")
                   .arg(where, percent(f.Amount), percent(f.Limit));
        break;
      }
      TPlanProblem &p = Report(rule, ci, text, {}, severity);
      p.Amount = f.Amount, p.Limit = f.Limit, p.AfterStop = afterStop;
    }
  }

  // Overlaps and "must be on top": every pair in the same floor cell (one
  // column of packages), each pair once.
  void CheckColumns(int ci, const QString &cn, const std::vector<TLoaded> &loaded) {
    ForPairsOverlappingInPlan(loaded, [&](int i, int j) {
      const TLoaded &a = loaded[std::size_t(i)], &b = loaded[std::size_t(j)];
      if (a.P->Collides(*b.P, true))
        Report(TPlanRule::Overlap, ci, QStringLiteral("%1: %2 and %3 overlap").arg(cn, LName(a), LName(b)),
               {a.P, b.P});
      for (const auto &[low, high] : {std::pair{&a, &b}, std::pair{&b, &a}})
        if (low->P->Item->HasFlag(TopMost) && high->Y0 >= low->Y1 - Tolerance)
          Report(
              TPlanRule::SomethingOnTop, ci,
              QStringLiteral("%1: %2 must be on top, but %3 lies on it").arg(cn, LName(*low), LName(*high)),
              {low->P, high->P});
    });
  }

  // The door is the container's open end (the far end of the length).
  // Unloading stop by stop, a package is blocked by a package of a later
  // stop lying above it (overlapping in the floor plane) or between it and
  // the door (overlapping in the door plane). The door plane is searched as
  // the floor plane of the load turned on its side, so both relations use
  // the same floor grid.
  void CheckUnloadingOrder(int ci, const QString &cn, const std::vector<TLoaded> &loaded) {
    const auto stop = [&](int i) { return loaded[std::size_t(i)].P->Item->Stop; };
    bool stops = false;
    for (int i = 1; i < static_cast<int>(loaded.size()) && !stops; ++i)
      stops = stop(i) != stop(0);
    if (!stops)
      return;
    struct TBlock {
      int Blocked, By;
      bool Door; // false: on top
      bool operator<(const TBlock &o) const {
        return std::tie(Blocked, Door, By) < std::tie(o.Blocked, o.Door, o.By);
      }
    };
    std::vector<TBlock> blocks;
    // (earlier, later) of a pair with different stops; false for the same stop.
    const auto order = [&](int i, int j, int &early, int &late) {
      if (stop(i) == stop(j))
        return false;
      early = stop(i) < stop(j) ? i : j, late = early == i ? j : i;
      return true;
    };
    ForPairsOverlappingInPlan(loaded, [&](int i, int j) {
      int early = 0, late = 0;
      if (order(i, j, early, late) &&
          loaded[std::size_t(late)].Y0 >= loaded[std::size_t(early)].Y1 - Tolerance)
        blocks.push_back({early, late, false});
    });
    std::vector<TLoaded> turned = loaded;
    for (TLoaded &t : turned)
      std::swap(t.Y0, t.Z0), std::swap(t.Y1, t.Z1);
    ForPairsOverlappingInPlan(turned, [&](int i, int j) {
      int early = 0, late = 0;
      if (order(i, j, early, late) &&
          loaded[std::size_t(late)].Z0 >= loaded[std::size_t(early)].Z1 - Tolerance)
        blocks.push_back({early, late, true});
    });
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t from = 0; from < blocks.size();) {
      std::size_t to = from;
      while (to < blocks.size() && blocks[to].Blocked == blocks[from].Blocked)
        ++to;
      const TLoaded &p = loaded[std::size_t(blocks[from].Blocked)], &q = loaded[std::size_t(blocks[from].By)];
      std::vector<const TPackage *> involved{p.P};
      for (std::size_t k = from; k < to; ++k)
        if (std::find(involved.begin(), involved.end(), loaded[std::size_t(blocks[k].By)].P) ==
            involved.end())
          involved.push_back(loaded[std::size_t(blocks[k].By)].P);
      const QString more =
          involved.size() > 2
              ? QStringLiteral(" (and %1 more package(s) of later stops)").arg(involved.size() - 2)
              : QString();
      Report(TPlanRule::UnloadingOrder, ci,
             QStringLiteral("%1: %2 (stop %3) is blocked by %4 (stop %5) %6%7")
                 .arg(cn, LName(p))
                 .arg(p.P->Item->Stop)
                 .arg(LName(q))
                 .arg(q.P->Item->Stop)
                 .arg(blocks[from].Door ? QStringLiteral("between it and the door")
                                        : QStringLiteral("on top of it"),
                      more),
             std::move(involved));
      from = to;
    }
  }

  void CheckSupport(int ci, const QString &cn, const std::vector<TLoaded> &loaded,
                    const std::vector<TContact> &contacts) {
    std::vector<double> carriedArea(loaded.size(), 0.0), restingArea(loaded.size(), 0.0);
    for (const TContact &c : contacts) {
      carriedArea[std::size_t(c.Upper)] += c.Area;
      restingArea[std::size_t(c.Upper)] += c.Resting;
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      const TLoaded &l = loaded[i];
      if (l.Y0 <= Tolerance)
        continue;
      const double need = (l.X1 - l.X0) * (l.Z1 - l.Z0);
      if (restingArea[i] < need * (1 - 1e-6) - Tolerance)
        Report(TPlanRule::NotSupported, ci,
               QStringLiteral("%1: %2 rests on only %3 % of its base, %4 above the floor")
                   .arg(cn, LName(l), QString::number(100 * carriedArea[i] / need, 'f', 1), Mm(l.Y0)),
               {l.P});
    }
  }

  void CheckLoadOnTop(int ci, const QString &cn, const std::vector<TLoaded> &loaded,
                      const std::vector<TContact> &contacts) {
    bool any = false;
    for (const TLoaded &l : loaded)
      any = any || l.P->Item->HasLoadLimit();
    if (!any)
      return;
    const std::vector<double> carried = TransferLoads(loaded, contacts);
    std::vector<std::vector<const TPackage *>> above(loaded.size());
    for (const TContact &c : contacts)
      if (loaded[std::size_t(c.Lower)].P->Item->HasLoadLimit())
        above[std::size_t(c.Lower)].push_back(loaded[std::size_t(c.Upper)].P);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      const TLoaded &l = loaded[i];
      const TPackingListItem &item = *l.P->Item;
      if (!item.HasLoadLimit())
        continue;
      const double limit = item.MaxLoadOnTop;
      // Not stackable: nothing at all on it, weightless or not.
      const bool broken = limit <= 0 ? !above[i].empty() : carried[i] > limit * (1 + LoadSlack) + LoadSlack;
      if (!broken)
        continue;
      std::vector<const TPackage *> involved{l.P};
      involved.insert(involved.end(), above[i].begin(), above[i].end());
      const QString text =
          limit <= 0 ? QStringLiteral("%1: %2 is not stackable, but carries %3 (%4 package(s) on it)")
                           .arg(cn, LName(l), Kg(carried[i]))
                           .arg(above[i].size())
                     : QStringLiteral("%1: %2 carries %3, more than its max. load on top of %4")
                           .arg(cn, LName(l), Kg(carried[i]), Kg(limit));
      TPlanProblem &p = Report(TPlanRule::LoadOnTop, ci, text, std::move(involved));
      p.Amount = carried[i], p.Limit = limit;
    }
  }

  void CheckDangerousGoods(int ci, const QString &cn, const std::vector<TLoaded> &loaded) {
    // Only items with a class can be incompatible; each once, in list order.
    std::vector<std::pair<int, const TPackingListItem *>> classed;
    for (const TLoaded &l : loaded) {
      const TPackingListItem *item = l.P->Item;
      if (!item->IMDGClass.isEmpty() || !item->IMDGSubClass1.isEmpty() || !item->IMDGSubClass2.isEmpty())
        classed.push_back({l.ItemIndex, item});
    }
    std::sort(classed.begin(), classed.end());
    classed.erase(std::unique(classed.begin(), classed.end()), classed.end());
    std::vector<const TPackingListItem *> items;
    for (const auto &c : classed)
      items.push_back(c.second);
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (!AreSegregationCompatible(items[i], items[j])) {
          std::vector<const TPackage *> involved;
          for (const TLoaded &l : loaded)
            if (l.P->Item == items[i] || l.P->Item == items[j])
              involved.push_back(l.P);
          Report(TPlanRule::DangerousGoodsTogether, ci,
                 QStringLiteral("%1: the dangerous goods of \"%2\" and \"%3\" may not share a container")
                     .arg(cn, items[i]->Description, items[j]->Description),
                 std::move(involved));
        }
  }

  // The CTU Code's guidance on the distribution along the length: the
  // centre of gravity within 5 % of the length from the middle, and no more
  // than 60 % of the cargo weight in one half. A package across the middle
  // counts in both halves by its share of its length (even density).
  void CheckWeightDistribution(int ci, const QString &cn, const TContainer &c,
                               const std::vector<TLoaded> &loaded, double weight) {
    if (!(weight > 0) || !(c.Length > 0))
      return;
    const double middle = c.Length / 2.0;
    double moment = 0, front = 0;
    for (const TLoaded &l : loaded) {
      moment += l.Weight * (l.Z0 + l.Z1) / 2;
      const double length = l.Z1 - l.Z0;
      front += l.Weight * std::clamp((middle - l.Z0) / length, 0.0, 1.0);
    }
    std::vector<const TPackage *> all;
    for (const TLoaded &l : loaded)
      if (l.Weight > 0)
        all.push_back(l.P);
    const double offset = moment / weight - middle, allowed = CentreShare * c.Length;
    if (std::fabs(offset) > allowed + Tolerance) {
      TPlanProblem &p = Report(
          TPlanRule::WeightDistribution, ci,
          QStringLiteral("%1: the centre of gravity lies %2 %3 the middle of the length, more than 5 % of "
                         "the length (%4)")
              .arg(cn, Mm(std::fabs(offset)),
                   offset < 0 ? QStringLiteral("towards the front wall from")
                              : QStringLiteral("towards the doors from"),
                   Mm(allowed)),
          all, TPlanSeverity::Warning);
      p.Amount = std::fabs(offset), p.Limit = allowed;
    }
    const double frontShare = front / weight, heavier = std::max(frontShare, 1 - frontShare);
    if (heavier > HalfShare + 1e-9) {
      TPlanProblem &p = Report(
          TPlanRule::WeightDistribution, ci,
          QStringLiteral("%1: %2 % of the cargo weight lies in the %3 half of the length (at most 60 %)")
              .arg(cn, QString::number(100 * heavier, 'f', 1),
                   frontShare >= 0.5 ? QStringLiteral("front") : QStringLiteral("door")),
          all, TPlanSeverity::Warning);
      p.Amount = 100 * heavier, p.Limit = 100 * HalfShare;
    }
  }

  const TPackingList &m_list;
  const TContainers &m_containers;
  const TPlanCheckOptions &m_options;
  TPlanCheck m_result;
};

} // namespace

int TPlanCheck::Count(TPlanSeverity severity) const {
  return static_cast<int>(std::count_if(Problems.begin(), Problems.end(), [severity](const TPlanProblem &p) {
    return p.Severity == severity;
  }));
}

TPlanCheck CheckPlan(const TPackingList &list, const TContainers &containers,
                     const TPlanCheckOptions &options) {
  return TChecker(list, containers, options).Run();
}

std::vector<double> CarriedLoads(const TPackingList &list, const TContainers &containers) {
  const TPlanCheckOptions options;
  std::vector<double> out;
  TChecker(list, containers, options).Loads(out);
  return out;
}

std::vector<TAxleState> ContainerAxleLoads(const TPackingList &list, const TContainers &containers,
                                           int container) {
  const TPlanCheckOptions options;
  return TChecker(list, containers, options).Axles(container);
}

QString SeverityLabel(TPlanSeverity severity) {
  switch (severity) {
  case TPlanSeverity::Warning: return QStringLiteral("warning");
  case TPlanSeverity::NotChecked: return QStringLiteral("not checked");
  default: return QStringLiteral("broken rule");
  }
}
