#include "optimizer/placement.h"
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include "optimizer/optimizersteps.h"
#include <algorithm>
#include <cmath>

namespace heuristics {

TRegion::TRegion(float x0, float y0, float z0, float x1, float y1, float z1)
    : X0(x0), Y0(y0), Z0(z0), X1(x1), Y1(y1), Z1(z1), AW(x1 - x0), AH(y1 - y0), AL(z1 - z0) {}

bool TRun::Has(std::uint8_t flag) const {
  return (Item->Flags & flag) != 0;
}

bool TRun::OneLayer() const {
  return Has(TopMost) || Has(BottomMost);
}

void TRun::Place(int i, int direction, float x, float y, float z, const char *tag) const {
  TPackage *p = Item->Package(First + i);
  p->Direction = static_cast<std::uint8_t>(direction);
  p->X = x;
  p->Y = y;
  p->Z = z;
  p->Container = Container;
  p->PlacedBy = QString::fromLatin1(tag);
}

TExtents ExtentsOf(const TPackingListItem &item, int direction) {
  TExtents e{0, 0, 0};
  item.Extents(direction, e.W, e.H, e.L);
  return e;
}

std::int64_t TruncQ(long double a, long double b) {
  constexpr long double Limit = 2147483648.0L;
  const long double q = std::trunc(a / b);
  if (!(q > -Limit)) // also NaN
    return q < 0 ? -static_cast<std::int64_t>(Limit) : 0;
  if (q > Limit)
    return static_cast<std::int64_t>(Limit);
  return static_cast<std::int64_t>(q);
}

bool AnyDirectionFits(const TRun &run, const TRegion &r) {
  for (int d = 0; d < 6; ++d) {
    const TExtents e = ExtentsOf(*run.Item, d);
    // Both forms of the length test the patterns use.
    const bool fitsLength = e.L <= r.AL || static_cast<long double>(r.Z0) + e.L <= r.Z1;
    if (e.W <= r.AW && e.H <= r.AH && fitsLength)
      return true;
  }
  return false;
}

namespace {

// Sizes beyond this many package lengths make no sense and would let the
// float fronts and stacks stop advancing.
constexpr float MaxRatio = 1048576.0f;

// Rejects what no pattern can handle: non-finite numbers, packages thinner
// than the tolerance or absurdly small against the region, empty regions.
bool Workable(const TRun &run, const TRegion &r) {
  const TPackingListItem &it = *run.Item;
  const float dims[] = {it.Width, it.Height, it.Depth};
  const float coords[] = {r.X0, r.Y0, r.Z0, r.X1, r.Y1, r.Z1, r.AW, r.AH, r.AL};
  float scale = 0;
  for (float c : coords) {
    if (!std::isfinite(c))
      return false;
    scale = std::max(scale, std::fabs(c));
  }
  for (float d : dims)
    if (!std::isfinite(d) || d < static_cast<float>(Tolerance) || d * MaxRatio < scale)
      return false;
  return run.Remaining > 0 && r.AW > 0 && r.AH > 0 && r.AL > 0;
}

TFillResult RunHeuristic(int code, const TRun &run, const TRegion &region) {
  switch (code) {
  case CodeC1: return C1(run, region);
  case CodeC2: return C2(run, region);
  case CodeC3: return C3(run, region);
  case CodeC1Cyl: return C1Cyl(run, region);
  default: return {};
  }
}

} // namespace

TFillResult FillRun(const TRun &run, const TRegion &region) {
  if (!Workable(run, region))
    return {};
  if (!run.Reference && !AnyDirectionFits(run, region))
    return {};
  TRun estimate = run;
  estimate.Apply = false;
  TOptimizerSteps steps;
  TFillResult r = C1(estimate, region);
  steps.Add(CodeC1, r.Count, r.Length);
  if (run.Remaining >= 2) {
    r = C2(estimate, region);
    steps.Add(CodeC2, r.Count, r.Length);
    if (run.Remaining >= 3) {
      r = C3(estimate, region);
      steps.Add(CodeC3, r.Count, r.Length);
    }
  }
  if (run.Item->Shape == ShapeCylinder) {
    r = C1Cyl(estimate, region);
    steps.Add(CodeC1Cyl, r.Count, r.Length);
  }
  if (!run.Apply)
    return {steps.BestCount(), steps.BestLength()};
  return RunHeuristic(steps.BestCode(), run, region);
}

} // namespace heuristics

TFillResult FillRegion(TPackingListItem &item, int firstIndex, TContainer &container, float X0, float Y0,
                       float Z0, float X1, float Y1, float Z1, bool apply) {
  using namespace heuristics;
  const int first = std::max(firstIndex, 0);
  const TRun run{&item, first, item.Quantity() - first, &container, apply};
  return FillRun(run, TRegion(X0, Y0, Z0, X1, Y1, Z1));
}
