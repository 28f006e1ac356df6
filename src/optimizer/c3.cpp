// C3: three directions in three blocks: two side by side on the floor, the
// third across the whole width on top of both.
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include <algorithm>

namespace heuristics {

namespace {

struct TBlock {
  int Direction;
  TExtents E;
  std::int64_t Columns, Layers, PerRow;
  float L; // row length; +inf for an empty block so it is never chosen
  long double Across, Up;
};

const char *const Tags[3] = {"C3-Pass1", "C3-Pass2", "C3-Pass3"};

long double Area(std::int64_t columns, std::int64_t layers, const TExtents &e) {
  return static_cast<long double>(columns) * layers * e.W * e.H;
}

// The block whose next row ends clearly nearer the start goes first.
int ChooseBlock(const float front[3], const TBlock b[3]) {
  long double end[3];
  for (int k = 0; k < 3; ++k)
    end[k] = static_cast<long double>(front[k]) + b[k].L;
  if (end[1] < end[0] - Tolerance || end[2] < end[0] - Tolerance)
    return end[2] < end[1] - Tolerance ? 2 : 1;
  return 0;
}

float LengthOf(const float front[3], const TRegion &r) {
  return static_cast<float>(static_cast<long double>(std::max({front[0], front[1], front[2]})) - r.Z0);
}

TFillResult RunRows(const TRun &run, const TRegion &r, const TBlock b[3]) {
  TFillResult result;
  float front[3] = {r.Z0, r.Z0, r.Z0};
  std::int64_t left = run.Remaining;
  while (left > 0) {
    const int k = ChooseBlock(front, b);
    const float rowZ = front[k];
    if (static_cast<long double>(rowZ) + b[k].L > r.Z1 || b[k].PerRow <= 0)
      break;
    const std::int64_t take = std::min(left, b[k].PerRow);
    result.Count += static_cast<int>(take);
    left -= take;
    front[k] = rowZ + b[k].L;
    result.Length = LengthOf(front, r);
  }
  return result;
}

// Package by package, placing when the run applies: a row is filled column
// by column, each column from the bottom up.
TFillResult RunPackages(const TRun &run, const TRegion &r, const TBlock b[3]) {
  TFillResult result;
  float front[3] = {r.Z0, r.Z0, r.Z0};
  bool open = false;
  int k = 0;
  std::int64_t inRow = 0;
  float rowZ = 0;
  for (int i = 0; i < run.Remaining; ++i) {
    if (!open || inRow >= b[k].PerRow) {
      k = ChooseBlock(front, b);
      rowZ = front[k];
      if (static_cast<long double>(rowZ) + b[k].L > r.Z1 || b[k].PerRow <= 0)
        break;
      inRow = 0;
      open = true;
    }
    const TBlock &bk = b[k];
    if (run.Apply) {
      const long double x = r.X0 + bk.Across + (inRow / bk.Layers) * static_cast<long double>(bk.E.W);
      const long double y = r.Y0 + bk.Up + (inRow % bk.Layers) * static_cast<long double>(bk.E.H);
      run.Place(i, bk.Direction, static_cast<float>(x), static_cast<float>(y), rowZ, Tags[k]);
    }
    front[k] = rowZ + bk.L;
    result.Length = LengthOf(front, r);
    ++result.Count;
    ++inRow;
  }
  return result;
}

// C3 for one triple, with the split of the width between blocks 0 and 1
// already made (it depends on d0 and d1 only).
TFillResult C3Split(const TRun &run, const TRegion &r, const int d[3], TSplit split) {
  TBlock b[3];
  for (int k = 0; k < 3; ++k)
    b[k] = {d[k], ExtentsOf(*run.Item, d[k]), 0, 0, 0, 0, 0, 0};
  const TExtents &e0 = b[0].E, &e1 = b[1].E, &e2 = b[2].E;
  b[0].Columns = split.A;
  b[1].Columns = split.B;
  const bool bottomMost = run.Has(BottomMost);
  b[0].Layers = bottomMost ? 1 : TruncQ(r.AH, e0.H);
  b[1].Layers = bottomMost ? 1 : TruncQ(r.AH, e1.H);
  if (!bottomMost) {
    // Lower the taller floor block a layer at a time and keep the heights
    // that leave block 2 the best room.
    std::int64_t l0 = b[0].Layers, l1 = b[1].Layers, layers2 = 0;
    std::int64_t best[3] = {l0, l1, 0};
    const long double area = static_cast<long double>(r.AW) * r.AH;
    long double bestFill = (Area(b[0].Columns, l0, e0) + Area(b[1].Columns, l1, e1)) / area;
    do {
      const long double gap0 = r.AH - l0 * static_cast<long double>(e0.H);
      const long double gap1 = r.AH - l1 * static_cast<long double>(e1.H);
      const long double gap = b[1].Columns == 0 ? gap0 : b[0].Columns == 0 ? gap1 : std::min(gap0, gap1);
      if (gap > e2.H) {
        b[2].Columns = TruncQ(r.AW, e2.W);
        layers2 = TruncQ(gap, e2.H);
      }
      const long double fill =
          (Area(b[0].Columns, l0, e0) + Area(b[1].Columns, l1, e1) + Area(b[2].Columns, layers2, e2)) / area;
      if (fill > bestFill) {
        bestFill = fill;
        best[0] = l0, best[1] = l1, best[2] = layers2;
      }
      if (l1 * static_cast<long double>(e1.H) >= l0 * static_cast<long double>(e0.H))
        --l1;
      else
        --l0;
    } while (l0 + l1 > 0);
    for (int k = 0; k < 3; ++k)
      b[k].Layers = best[k];
  }
  for (TBlock &bk : b) {
    bk.PerRow = bk.Columns * bk.Layers;
    if (bk.PerRow <= 0) {
      bk.Columns = bk.Layers = bk.PerRow = 0;
      bk.L = Infinity;
    } else if (bk.E.W > r.AW || bk.E.H > r.AH) {
      return {};
    } else {
      bk.L = bk.E.L;
    }
  }
  b[1].Across = b[0].Columns * static_cast<long double>(e0.W);
  b[2].Up =
      std::max(b[0].Layers * static_cast<long double>(e0.H), b[1].Layers * static_cast<long double>(e1.H));
  return run.Apply || run.Reference ? RunPackages(run, r, b) : RunRows(run, r, b);
}

} // namespace

TFillResult C3Triple(const TRun &run, const TRegion &r, int d0, int d1, int d2) {
  const int d[3] = {d0, d1, d2};
  return C3Split(run, r, d, WidthSplit(r.AW, ExtentsOf(*run.Item, d0).W, ExtentsOf(*run.Item, d1).W));
}

TFillResult C3(const TRun &run, const TRegion &r) {
  const int n = run.Has(NoTurn) ? 1 : run.Has(NoTilt) ? 2 : 6;
  TRun estimate = run;
  estimate.Apply = false;
  TFillResult best;
  int bestTriple[3] = {0, 0, 0};
  for (int d0 = 0; d0 < n; ++d0)
    for (int d1 = 0; d1 < n; ++d1) {
      const TSplit split = WidthSplit(r.AW, ExtentsOf(*run.Item, d0).W, ExtentsOf(*run.Item, d1).W);
      for (int d2 = 0; d2 < n; ++d2) {
        const int d[3] = {d0, d1, d2};
        const TFillResult x = C3Split(estimate, r, d, split);
        if (Better(x, best)) {
          best = x;
          bestTriple[0] = d0, bestTriple[1] = d1, bestTriple[2] = d2;
        }
      }
    }
  if (!run.Apply)
    return best;
  return C3Triple(run, r, bestTriple[0], bestTriple[1], bestTriple[2]);
}

} // namespace heuristics
