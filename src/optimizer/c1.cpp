// C1 (one direction in slices) and C1-Cyl (upright cylinders in staggered rows).
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include "optimizer/optimizersteps.h"
#include <algorithm>
#include <cmath>

namespace heuristics {

namespace {

// Layers of one slice or row: one for TopMost and BottomMost items.
std::int64_t Layers(const TRun &run, const TRegion &r, float h) {
  const std::int64_t n = TruncQ(r.AH, h);
  return run.OneLayer() ? std::min<std::int64_t>(n, 1) : n;
}

bool Exceeds(const TExtents &e, const TRegion &r) {
  return e.W > r.AW || e.L > r.AL || e.H > r.AH;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return (a + b - 1) / b;
}

TOptimizerStep C1Direction(const TRun &run, const TRegion &r, int d) {
  const TExtents e = ExtentsOf(*run.Item, d);
  const std::int64_t perSlice = TruncQ(r.AW, e.W) * Layers(run, r, e.H);
  if (Exceeds(e, r) || perSlice <= 0)
    return {d, Infinity, 0};
  std::int64_t n = run.Remaining;
  float length = static_cast<float>(static_cast<long double>(e.L) * CeilDiv(n, perSlice));
  if (length > r.AL) {
    n = std::min<std::int64_t>(TruncQ(r.AL, e.L) * perSlice, run.Remaining);
    length = static_cast<float>(static_cast<long double>(e.L) * CeilDiv(n, perSlice));
  }
  return {d, length, static_cast<int>(n)};
}

} // namespace

TFillResult C1(const TRun &run, const TRegion &r) {
  TOptimizerSteps steps;
  for (int d = 0; d < 6; ++d)
    if (run.Item->IsDirectionAllowed(d)) {
      const TOptimizerStep s = C1Direction(run, r, d);
      steps.Add(s.Code, s.Count, s.Length);
    }
  const TFillResult result{steps.BestCount(), steps.BestLength()};
  if (!run.Apply || result.Count <= 0)
    return result;
  const int d = steps.BestCode();
  const TExtents e = ExtentsOf(*run.Item, d);
  const bool bottomMost = run.Has(BottomMost);
  // The cursor steps in float from the region's corner, so the float tests
  // can find a row or slice full one package before the estimate's exact
  // quotients do; the slices would then run past Z1. A row or slice is
  // therefore never closed before it holds what the estimate counted.
  const std::int64_t perRow = TruncQ(r.AW, e.W), layers = Layers(run, r, e.H);
  std::int64_t inRow = 0, inSlice = 0;
  float u = r.X0, v = r.Y0, w = r.Z0;
  for (int i = 0; i < result.Count; ++i) {
    if (static_cast<long double>(e.W) + u - Tolerance > r.X1 && inRow >= perRow) { // row full
      u = r.X0;
      v = v + e.H;
      inRow = 0;
      ++inSlice;
      if ((static_cast<long double>(v) + e.H > r.Y1 && inSlice >= layers) || bottomMost) { // slice full
        v = r.Y0;
        w = w + e.L;
        inSlice = 0;
      }
    }
    run.Place(i, d, u, v, w, "C1");
    u = u + e.W;
    ++inRow;
  }
  return result;
}

TFillResult C1Cyl(const TRun &run, const TRegion &r) {
  const TExtents e = ExtentsOf(*run.Item, 0);
  const std::int64_t layers = Layers(run, r, e.H);
  const std::int64_t rowA = TruncQ(r.AW, e.W) * layers;
  const std::int64_t rowB = TruncQ(static_cast<long double>(r.AW) - e.W / 2.0L, e.W) * layers;
  const long double pitch = std::sqrt(3.0L) * e.L / 2;
  if (Exceeds(e, r) || rowA <= 0)
    return {};
  const std::int64_t remaining = run.Remaining;
  float length = e.L;
  std::int64_t count = std::min(rowA, remaining);
  for (std::int64_t k = 1; count < remaining && length + pitch < r.AL; ++k) {
    length = static_cast<float>(length + pitch);
    count += std::min(k % 2 != 0 ? rowB : rowA, remaining - count);
  }
  const TFillResult result{static_cast<int>(count), length};
  if (!run.Apply)
    return result;
  const float diameter = run.Item->Depth;
  const bool bottomMost = run.Has(BottomMost);
  // As in C1: never close a row or layer before it holds what the estimate
  // counted (RowA or RowB per layer, the estimate's layers per row).
  const std::int64_t perLayerA = TruncQ(r.AW, e.W);
  const std::int64_t perLayerB = TruncQ(static_cast<long double>(r.AW) - e.W / 2.0L, e.W);
  std::int64_t inLayer = 0, inRow = 0;
  float u = r.X0, v = r.Y0, w = r.Z0, rowStart = r.X0;
  int rowNumber = 0;
  for (int i = 0; i < result.Count; ++i) {
    const std::int64_t perLayer = rowNumber % 2 != 0 ? perLayerB : perLayerA;
    if (static_cast<long double>(e.W) + u - Tolerance > r.X1 && inLayer >= perLayer) {
      v = v + e.H;
      u = rowStart;
      inLayer = 0;
      ++inRow;
      if ((static_cast<long double>(v) + e.H > r.Y1 && inRow >= layers) || bottomMost) {
        ++rowNumber;
        rowStart = rowNumber % 2 != 0 ? static_cast<float>(r.X0 + diameter / 2.0L) : r.X0;
        u = rowStart;
        v = r.Y0;
        w = static_cast<float>(w + std::sqrt(3.0L) * diameter / 2);
        inRow = 0;
      }
    }
    run.Place(i, 0, u, v, w, "C1-Cyl");
    u = u + e.W;
    ++inLayer;
  }
  return result;
}

} // namespace heuristics
