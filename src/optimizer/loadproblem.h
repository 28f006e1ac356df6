#pragma once
#include <cstdint>
#include <vector>

// One container's loading problem in whole units (a tenth of a millimetre),
// as the thorough search sees it: axis 0 across (X), 1 up (Y), 2 along (Z).
namespace thorough {

constexpr int UnitsPerMm = 10;

struct TKind {
  int Size[3] = {0, 0, 0}; // width, height, depth of one package
  int Count = 0;
  double Weight = 0;
  std::uint8_t Directions = 1; // bit d: direction d allowed
  bool Floor = false;          // must stand on the floor
  bool Top = false;            // nothing may lie on it
  double MaxLoad = -1;         // kg one package may carry on top; below 0: no limit
};

// Whether any kind limits the load on top (the search tracks loads only then).
struct TProblem;
bool HasLoadLimits(const TProblem &problem);

struct TProblem {
  int Size[3] = {0, 0, 0};
  double MaxLoad = 0; // kg; 0 or less: no limit
  bool Support = true;
  std::vector<TKind> Kinds;
  // Kinds that may not share a container: Incompatible[a][b]; empty when
  // every kind goes with every other.
  std::vector<std::vector<bool>> Incompatible;
};

struct TPlaced {
  int Kind;
  int Direction;
  int Pos[3];
};

struct TLoading {
  std::vector<TPlaced> Boxes;
  long long Volume = 0; // in cubic units
};

// Extents of a kind's package in direction d (as the model's DirectionExtents).
void Extents(const TKind &kind, int d, int out[3]);

} // namespace thorough
