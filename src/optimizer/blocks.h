#pragma once
#include "optimizer/deadline.h"
#include "optimizer/loadproblem.h"
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace thorough {

// A cuboid of packages placed as one: either a simple block (a grid of equal
// packages in one direction) or two blocks side by side, one behind the
// other, or one on the other.
struct TBlock {
  int Size[3] = {0, 0, 0};
  // The part of the top face that is flat and wholly covered by packages:
  // offset x, offset z, width, depth (0 width: none). Only there may more
  // packages rest.
  int Top[4] = {0, 0, 0, 0};
  long long Volume = 0; // of the packages
  double Weight = 0;
  bool Floor = false;  // holds packages that must stand on the floor
  bool Column = false; // holds packages that must be on top
  // kg that may still come on top of any one of its packages: the least of
  // each package's max. load on top less what the block puts on it itself.
  // Anything put on the block may reach any one package whole (a bound: the
  // load is shared, never multiplied), so a load up to Room keeps every limit.
  double Room = std::numeric_limits<double>::infinity();
  std::vector<std::pair<int, int>> Need; // kind, count, by kind
  // Simple block: Kind >= 0 with Direction and Count per axis.
  int Kind = -1, Direction = 0, N[3] = {0, 0, 0};
  // Combined block: A at the origin, B at Offset.
  int A = -1, B = -1, Offset[3] = {0, 0, 0};
};

struct TBlockOptions {
  double MinFill = 0.98; // combined blocks fill at least this share of their cuboid
  int MaxBlocks = 10000; // simple and combined together
  TDeadline Deadline;
  // Asked as often as the deadline; true ends the making (a Cancel).
  std::function<bool()> Stopped;
};

struct TBlockSet {
  std::vector<TBlock> Blocks; // a combined block refers to its parts by index
  std::vector<int> Order;     // by packed volume, largest first
};

// Every simple block the problem allows, then combined blocks up to the
// limit. Ties in Order: fewer packages first, then generation order.
TBlockSet MakeBlocks(const TProblem &problem, const TBlockOptions &options);

// Appends the block's packages, its lowest corner at pos.
void ExpandBlock(const std::vector<TBlock> &blocks, int block, const int pos[3], std::vector<TPlaced> &out);

} // namespace thorough
