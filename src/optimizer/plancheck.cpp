#include "optimizer/plancheck.h"
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr double Tolerance = 0.001; // mm, as the model's collision test

struct TLoaded {
  const TPackage *P;
  QString Name;
  double X0, Y0, Z0, X1, Y1, Z1;
};

QString Name(const TPackingListItem &item, int index, int itemIndex) {
  const QString what = item.Description.isEmpty() ? QStringLiteral("item %1").arg(itemIndex + 1)
                                                  : QStringLiteral("\"%1\"").arg(item.Description);
  return QStringLiteral("package %1 of %2").arg(index + 1).arg(what);
}

double Overlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

bool OverlapInPlan(const TLoaded &a, const TLoaded &b) {
  return Overlap(a.X0, a.X1, b.X0, b.X1) > Tolerance && Overlap(a.Z0, a.Z1, b.Z0, b.Z1) > Tolerance;
}

class TChecker {
public:
  TChecker(const TPackingList &list, const TContainers &containers, const TPlanCheckOptions &options)
      : m_list(list), m_containers(containers), m_options(options) {}

  std::vector<TPlanProblem> Run() {
    for (int c = 0; c < m_containers.Count(); ++c) {
      const TContainer &container = *m_containers[c];
      CheckContainer(container, container.Description.isEmpty() ? QStringLiteral("Container #%1").arg(c + 1)
                                                                : container.Description);
    }
    return std::move(m_problems);
  }

private:
  void Report(TPlanRule rule, const QString &text) { m_problems.push_back({rule, text}); }

  std::vector<TLoaded> Loaded(const TContainer &c, const QString &cn) {
    std::vector<TLoaded> out;
    for (int i = 0; i < m_list.Count(); ++i) {
      const TPackingListItem &item = *m_list[i];
      for (int k = 0; k < item.Quantity(); ++k) {
        const TPackage *p = item.Package(k);
        if (p->Container != &c || p->IsUnplaced())
          continue;
        float ex = 0, ey = 0, ez = 0;
        const QString name = Name(item, k, i);
        if (!item.Extents(p->Direction, ex, ey, ez)) {
          Report(TPlanRule::ForbiddenDirection,
                 QStringLiteral("%1: %2 has no valid direction").arg(cn, name));
          continue;
        }
        out.push_back({p, name, p->X, p->Y, p->Z, double(p->X) + ex, double(p->Y) + ey, double(p->Z) + ez});
      }
    }
    return out;
  }

  void CheckContainer(const TContainer &c, const QString &cn) {
    const std::vector<TLoaded> loaded = Loaded(c, cn);
    double weight = 0;
    for (const TLoaded &l : loaded) {
      const TPackingListItem &item = *l.P->Item;
      weight += item.Weight;
      if (l.X0 < -Tolerance || l.Y0 < -Tolerance || l.Z0 < -Tolerance || l.X1 > c.Width + Tolerance ||
          l.Y1 > c.Height + Tolerance || l.Z1 > c.Length + Tolerance)
        Report(TPlanRule::OutsideContainer,
               QStringLiteral("%1: %2 lies outside the container").arg(cn, l.Name));
      if (!HasDirection(AllowedDirections(item, m_options.Directions), l.P->Direction))
        Report(TPlanRule::ForbiddenDirection,
               QStringLiteral("%1: %2 stands in direction %3, which the item forbids")
                   .arg(cn, l.Name)
                   .arg(l.P->Direction));
      if (item.HasFlag(BottomMost) && l.Y0 > Tolerance)
        Report(TPlanRule::NotOnFloor, QStringLiteral("%1: %2 must stand on the floor but lies %3 mm above it")
                                          .arg(cn, l.Name, QString::number(l.Y0, 'f', 1)));
    }
    if (c.MaxLoad > 0 && weight > double(c.MaxLoad) + 1e-6)
      Report(TPlanRule::PayloadExceeded,
             QStringLiteral("%1: the load of %2 kg exceeds the payload of %3 kg")
                 .arg(cn, QString::number(weight, 'f', 1), QString::number(c.MaxLoad, 'f', 1)));
    CheckPairs(cn, loaded);
    if (m_options.Support)
      CheckSupport(cn, loaded);
    CheckDangerousGoods(cn, loaded);
  }

  // Overlaps and "must be on top", with a sweep along the length.
  void CheckPairs(const QString &cn, std::vector<TLoaded> loaded) {
    std::sort(loaded.begin(), loaded.end(), [](const TLoaded &a, const TLoaded &b) { return a.Z0 < b.Z0; });
    for (std::size_t i = 0; i < loaded.size(); ++i)
      for (std::size_t j = i + 1; j < loaded.size() && loaded[j].Z0 < loaded[i].Z1 - Tolerance; ++j) {
        const TLoaded &a = loaded[i], &b = loaded[j];
        if (a.P->Collides(*b.P, true))
          Report(TPlanRule::Overlap, QStringLiteral("%1: %2 and %3 overlap").arg(cn, a.Name, b.Name));
        if (!OverlapInPlan(a, b))
          continue;
        for (const auto &[low, high] : {std::pair{&a, &b}, std::pair{&b, &a}})
          if (low->P->Item->HasFlag(TopMost) && high->Y0 >= low->Y1 - Tolerance)
            Report(TPlanRule::SomethingOnTop,
                   QStringLiteral("%1: %2 must be on top, but %3 lies on it").arg(cn, low->Name, high->Name));
      }
  }

  void CheckSupport(const QString &cn, const std::vector<TLoaded> &loaded) {
    // Packages by the height of their top face, so each looks only at those
    // it could rest on.
    QHash<qint64, std::vector<const TLoaded *>> byTop;
    auto key = [](double y) { return static_cast<qint64>(std::llround(y * 100)); };
    for (const TLoaded &l : loaded)
      byTop[key(l.Y1)].push_back(&l);
    for (const TLoaded &l : loaded) {
      if (l.Y0 <= Tolerance)
        continue;
      const double need = (l.X1 - l.X0) * (l.Z1 - l.Z0);
      double carried = 0;
      for (qint64 k = key(l.Y0) - 1; k <= key(l.Y0) + 1; ++k)
        for (const TLoaded *s : byTop.value(k))
          if (s != &l && std::fabs(s->Y1 - l.Y0) <= Tolerance * 10) {
            const double ox = Overlap(l.X0, l.X1, s->X0, s->X1), oz = Overlap(l.Z0, l.Z1, s->Z0, s->Z1);
            if (ox > 0 && oz > 0)
              carried += ox * oz;
          }
      if (carried < need * (1 - 1e-6) - Tolerance)
        Report(TPlanRule::NotSupported,
               QStringLiteral("%1: %2 rests on only %3 % of its base, %4 mm above the floor")
                   .arg(cn, l.Name, QString::number(100 * carried / need, 'f', 1),
                        QString::number(l.Y0, 'f', 1)));
    }
  }

  void CheckDangerousGoods(const QString &cn, const std::vector<TLoaded> &loaded) {
    std::vector<const TPackingListItem *> items;
    for (const TLoaded &l : loaded)
      if (std::find(items.begin(), items.end(), l.P->Item) == items.end())
        items.push_back(l.P->Item);
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (!AreSegregationCompatible(items[i], items[j]))
          Report(TPlanRule::DangerousGoodsTogether,
                 QStringLiteral("%1: the dangerous goods of \"%2\" and \"%3\" may not share a container")
                     .arg(cn, items[i]->Description, items[j]->Description));
  }

  const TPackingList &m_list;
  const TContainers &m_containers;
  const TPlanCheckOptions &m_options;
  std::vector<TPlanProblem> m_problems;
};

} // namespace

std::vector<TPlanProblem> CheckPlan(const TPackingList &list, const TContainers &containers,
                                    const TPlanCheckOptions &options) {
  return TChecker(list, containers, options).Run();
}
