#pragma once
#include <limits>

class TPackingListItem;
class TContainer;

// What a placement heuristic achieves: packages placed and the length along Z
// they use from the region's start (+inf when none fits).
struct TFillResult {
  int Count = 0;
  float Length = std::numeric_limits<float>::infinity();
};

// Stows the item's packages firstIndex .. Quantity - 1 (in index order) into
// the box region (X0, Y0, Z0)-(X1, Y1, Z1) of the container with the best of
// the heuristics C1, C2, C3 and C1-Cyl: most packages, then least length, then
// that order. apply false only estimates; apply true also writes Direction,
// X, Y, Z, Container and PlacedBy of the packages it places and of no other.
TFillResult FillRegion(TPackingListItem &item, int firstIndex, TContainer &container, float X0, float Y0,
                       float Z0, float X1, float Y1, float Z1, bool apply);
