/*
 * Sums up volume, weight and reach of packages, for one container or for the whole load.
 * ComputeContainerStats gathers sums and weight moments in a single pass and derives percentages,
 * overruns and the centre of gravity from them afterwards. Both functions take a package's sizes
 * from Extents, which depends on its direction.
 */
#include "model/containerstats.h"
#include "model/container.h"
#include "model/packinglist.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {
double Percent(double value, double maximum) {
  return maximum > 0 ? value / maximum * 100 : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

TContainerStats ComputeContainerStats(const TPackingList &list, const TContainer *container) {
  TContainerStats s;
  double momentAlong = 0, momentAcross = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items()) {
      float ex, ey, ez;
      const bool counted = container ? p->Container == container && p->IsLoaded() : !p->IsLoaded();
      if (!counted || !item->Extents(p->Direction, ex, ey, ez))
        continue;
      ++s.Packages;
      // Widened before multiplying: 2330 * 2356 * 5918 is 32486742640, more digits than a float
      // holds exactly.
      s.Cubage += double(ex) * ey * ez;
      // A negative weight counts as 0, in the sum and in the moments alike.
      const double w = std::max(0.0f, item->Weight);
      s.Weight += w;
      // The far end of the furthest package, gaps included: Z 1000 and a depth of 1200 give 2200.
      s.LoadingLength = std::max(s.LoadingLength, double(p->Z) + ez);
      momentAlong += w * (double(p->Z) + ez / 2.0);
      momentAcross += w * (double(p->X) + ex / 2.0);
    }
  // Everything below reads the container, so the sums for packages not loaded end here.
  if (!container)
    return s;
  s.HasContainer = true;
  s.MaxCubage = double(container->Width) * container->Height * container->Length;
  s.MaxWeight = container->MaxLoad;
  s.MaxLength = container->Length;
  s.CubagePercent = Percent(s.Cubage, s.MaxCubage);
  s.WeightPercent = Percent(s.Weight, s.MaxWeight);
  s.LengthPercent = Percent(s.LoadingLength, s.MaxLength);
  s.CubageOver = s.Cubage > s.MaxCubage;
  s.WeightOver = s.Weight > s.MaxWeight;
  s.LengthOver = s.LoadingLength > s.MaxLength;
  if (s.Weight > 0) {
    s.HasCentreOfGravity = true;
    // With 100 kg centred at 1000 and 300 kg at 3000, the moment is 1000000 and the centre 2500;
    // in a length of 6000 that gives -500, towards the end wall.
    s.CentreAlong = momentAlong / s.Weight - container->Length / 2.0;
    s.CentreAcross = momentAcross / s.Weight - container->Width / 2.0;
  }
  return s;
}

TLoadTotals ComputeLoadTotals(const TPackingList &list) {
  TLoadTotals t;
  std::unordered_set<const TContainer *> used;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items()) {
      float ex, ey, ez;
      // A loaded package without valid extents counts as not loaded, so both counts together cover
      // each package once.
      if (!p->IsLoaded() || !item->Extents(p->Direction, ex, ey, ez)) {
        ++t.NotLoaded;
        continue;
      }
      ++t.Loaded;
      used.insert(p->Container);
      t.Weight += std::max(0.0f, item->Weight);
      t.Cubage += double(ex) * ey * ez;
    }
  t.ContainersUsed = static_cast<int>(used.size());
  return t;
}
