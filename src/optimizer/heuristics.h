#pragma once
// Internals of the placement heuristics, shared by their source files and the
// tests. Conventions: quotients are formed in long double from float operands
// and truncated; sums are compared in long double; every stored position,
// front and length is a float, accumulated exactly as the patterns step.
#include "optimizer/placement.h"
#include <cstdint>

class TPackage;

namespace heuristics {

constexpr long double Tolerance = 0.001L;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Codes of the heuristics inside FillRegion.
enum THeuristic { CodeC1 = 1, CodeC2 = 2, CodeC3 = 3, CodeC1Cyl = 11 };

struct TRegion {
  float X0, Y0, Z0, X1, Y1, Z1;
  float AW, AH, AL; // available sizes, rounded to float
  TRegion(float x0, float y0, float z0, float x1, float y1, float z1);
};

// The packages to place: Item's packages First .. First + Remaining - 1.
// Remaining may exceed the item's quantity only when Apply is false (the
// estimates never touch a package).
struct TRun {
  const TPackingListItem *Item;
  int First;
  int Remaining;
  TContainer *Container;
  bool Apply;
  // Estimate package by package, as the patterns place, and without the
  // shortcuts: the reference the faster estimates must agree with.
  bool Reference = false;
  bool Has(std::uint8_t flag) const;
  bool OneLayer() const; // TopMost or BottomMost
  // Writes direction, position, container and tag of package First + i.
  void Place(int i, int direction, float x, float y, float z, const char *tag) const;
};

struct TExtents {
  float W, H, L; // along X, Y, Z
};
TExtents ExtentsOf(const TPackingListItem &item, int direction);

// Rounds to float; values beyond float's range become infinite instead of
// undefined (absurd sizes must not break anything).
inline float ToFloat(long double v) {
  constexpr long double Max = std::numeric_limits<float>::max();
  return v > Max ? Infinity : v < -Max ? -Infinity : static_cast<float>(v);
}

// trunc(a / b) in long double, saturated to +-2^31 so products stay in range.
std::int64_t TruncQ(long double a, long double b);

// Columns of A and of B side by side across s: the best fill, all-A on ties.
struct TSplit {
  std::int64_t A = 0, B = 0;
};
TSplit WidthSplit(float s, float a, float b);

// x beats best: more packages, or as many in a strictly shorter length.
inline bool Better(const TFillResult &x, const TFillResult &best) {
  return x.Count > best.Count || (x.Count == best.Count && x.Length < best.Length);
}

// Whether some direction lets one package into the region; when none does,
// every heuristic places nothing.
bool AnyDirectionFits(const TRun &run, const TRegion &region);

TFillResult C1(const TRun &run, const TRegion &region);
TFillResult C1Cyl(const TRun &run, const TRegion &region);
TFillResult C2H(const TRun &run, const TRegion &region, int a, int b);
TFillResult C2V(const TRun &run, const TRegion &region, int a, int b);
TFillResult C2(const TRun &run, const TRegion &region);
TFillResult C3Triple(const TRun &run, const TRegion &region, int d0, int d1, int d2);
TFillResult C3(const TRun &run, const TRegion &region);

// The estimate or placement of FillRegion on a run.
TFillResult FillRun(const TRun &run, const TRegion &region);

} // namespace heuristics
