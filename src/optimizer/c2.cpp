// C2: two directions, either in two lanes side by side (C2H) or in two blocks
// of layers one above the other (C2V), and the driver that tries the pairs.
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include <algorithm>

namespace heuristics {

TSplit WidthSplit(float s, float a, float b) {
  TSplit split;
  split.A = TruncQ(s, a);
  long double bestFill = split.A * static_cast<long double>(a) / s;
  if (a != b)
    for (std::int64_t k = 0, last = TruncQ(s, a); k <= last; ++k) {
      const std::int64_t m = TruncQ(s - k * static_cast<long double>(a), b);
      const long double fill = (k * static_cast<long double>(a) + m * static_cast<long double>(b)) / s;
      if (fill > bestFill) {
        bestFill = fill;
        split.A = k;
        split.B = m;
      }
    }
  return split;
}

namespace {

// One lane (C2H) or block (C2V). A row of it is Groups groups at one Z; a
// group (a column of C2H, a layer of C2V) is filled by stepping Step at a
// time until the next step would pass Limit.
struct TLane {
  int Direction;
  TExtents E;
  std::int64_t Groups;
  float Step, Limit;
  bool OneEach;          // one package per group (BottomMost columns)
  long double GroupBase; // position of group g: GroupBase + g * GroupSize
  float GroupSize;
  const char *Tag;
  std::int64_t PerGroup = 0;
};

// Packages one group takes, stepping in float as the placement does.
std::int64_t PerGroup(const TLane &lane) {
  std::int64_t k = 0;
  float acc = 0;
  do {
    ++k;
    acc = acc + lane.Step;
  } while (!(static_cast<long double>(acc) + lane.Step > lane.Limit || lane.OneEach));
  return k;
}

// The lane whose next row ends nearer the start goes first; A on a tie.
int ChooseLane(const float front[2], const TLane lanes[2]) {
  const bool a = (static_cast<long double>(front[1]) + lanes[1].E.L >=
                      static_cast<long double>(front[0]) + lanes[0].E.L &&
                  lanes[0].Groups != 0) ||
                 lanes[1].Groups == 0;
  return a ? 0 : 1;
}

float LengthOf(const float front[2], const TRegion &r) {
  return static_cast<float>(static_cast<long double>(std::max(front[0], front[1])) - r.Z0);
}

// Row by row: a row takes a whole row's packages or the rest of the run.
TFillResult RunRows(const TRun &run, const TRegion &r, const TLane lanes[2]) {
  TFillResult result;
  float front[2] = {r.Z0, r.Z0};
  std::int64_t left = run.Remaining;
  while (left > 0) {
    const int lane = ChooseLane(front, lanes);
    const float rowZ = front[lane];
    if (static_cast<long double>(rowZ) + lanes[lane].E.L > r.Z1)
      break;
    const std::int64_t take = std::min(left, lanes[lane].Groups * lanes[lane].PerGroup);
    result.Count += static_cast<int>(take);
    left -= take;
    front[lane] = rowZ + lanes[lane].E.L;
    result.Length = LengthOf(front, r);
  }
  return result;
}

// Package by package, placing when the run applies. innerIsX: groups are
// layers filled across X (C2V), else columns stacked up Y (C2H).
TFillResult RunPackages(const TRun &run, const TRegion &r, const TLane lanes[2], bool innerIsX) {
  TFillResult result;
  float front[2] = {r.Z0, r.Z0};
  bool open = false;
  int lane = 0;
  std::int64_t group = 0;
  float acc = 0, rowZ = 0;
  for (int i = 0; i < run.Remaining; ++i) {
    if (!open) {
      lane = ChooseLane(front, lanes);
      rowZ = front[lane];
      if (static_cast<long double>(rowZ) + lanes[lane].E.L > r.Z1)
        break;
      group = 0;
      acc = 0;
      open = true;
    }
    const TLane &ln = lanes[lane];
    if (run.Apply) {
      const float g = static_cast<float>(ln.GroupBase + group * static_cast<long double>(ln.GroupSize));
      const float in = static_cast<float>(static_cast<long double>(innerIsX ? r.X0 : r.Y0) + acc);
      run.Place(i, ln.Direction, innerIsX ? in : g, innerIsX ? g : in, rowZ, ln.Tag);
    }
    ++result.Count;
    front[lane] = rowZ + ln.E.L;
    acc = acc + ln.Step;
    if (static_cast<long double>(acc) + ln.Step > ln.Limit || ln.OneEach) {
      acc = 0;
      if (++group >= ln.Groups)
        open = false;
    }
    result.Length = LengthOf(front, r);
  }
  return result;
}

TFillResult RunLanes(const TRun &run, const TRegion &r, TLane lanes[2], bool innerIsX) {
  for (int k = 0; k < 2; ++k)
    lanes[k].PerGroup = PerGroup(lanes[k]);
  if (run.Apply || run.Reference)
    return RunPackages(run, r, lanes, innerIsX);
  return RunRows(run, r, lanes);
}

bool Oversized(std::int64_t n, const TExtents &e, const TRegion &r) {
  return n > 0 && (e.W > r.AW || e.H > r.AH);
}

} // namespace

TFillResult C2H(const TRun &run, const TRegion &r, int a, int b) {
  const TExtents ea = ExtentsOf(*run.Item, a), eb = ExtentsOf(*run.Item, b);
  const TSplit n = WidthSplit(r.AW, ea.W, eb.W);
  if (Oversized(n.A, ea, r) || Oversized(n.B, eb, r) || n.A + n.B == 0)
    return {};
  const bool bottomMost = run.Has(BottomMost);
  TLane lanes[2] = {
      {a, ea, n.A, ea.H, r.AH, bottomMost, r.X0, ea.W, "C2H-Pass1"},
      {b, eb, n.B, eb.H, r.AH, bottomMost, r.X0 + n.A * static_cast<long double>(ea.W), eb.W, "C2H-Pass2"}};
  return RunLanes(run, r, lanes, false);
}

TFillResult C2V(const TRun &run, const TRegion &r, int a, int b) {
  const TExtents ea = ExtentsOf(*run.Item, a), eb = ExtentsOf(*run.Item, b);
  TSplit n = WidthSplit(r.AH, ea.H, eb.H);
  if (Oversized(n.A, ea, r) || Oversized(n.B, eb, r) || n.A * n.B == 0)
    return {};
  if (run.Has(BottomMost))
    n = {1, 0};
  TLane lanes[2] = {
      {a, ea, n.A, ea.W, r.AW, false, r.Y0, ea.H, "C2V-Pass1"},
      {b, eb, n.B, eb.W, r.AW, false, r.Y0 + n.A * static_cast<long double>(ea.H), eb.H, "C2V-Pass2"}};
  return RunLanes(run, r, lanes, true);
}

namespace {

// Candidate i of the 72: C2H pairs first, then C2V pairs.
TFillResult C2Candidate(const TRun &run, const TRegion &r, int i) {
  return i < 36 ? C2H(run, r, i / 6, i % 6) : C2V(run, r, (i - 36) / 6, (i - 36) % 6);
}

} // namespace

TFillResult C2(const TRun &run, const TRegion &r) {
  if (run.Has(NoTurn))
    return C2H(run, r, 0, 0);
  TRun estimate = run;
  estimate.Apply = false;
  if (run.Has(NoTilt)) {
    const TFillResult h = C2H(estimate, r, 0, 1), v = C2V(estimate, r, 0, 1);
    const bool vertical = Better(v, h);
    if (!run.Apply)
      return vertical ? v : h;
    return vertical ? C2V(run, r, 0, 1) : C2H(run, r, 0, 1);
  }
  TFillResult best;
  int bestIndex = 0;
  for (int i = 0; i < 72; ++i) {
    const TFillResult x = C2Candidate(estimate, r, i);
    if (Better(x, best)) {
      best = x;
      bestIndex = i;
    }
  }
  return run.Apply ? C2Candidate(run, r, bestIndex) : best;
}

} // namespace heuristics
