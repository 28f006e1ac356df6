#pragma once
#include <cstdint>
#include <functional>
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

// Room the search may not use: cargo loaded before, with whatever it keeps
// out of reach. Lo inclusive, Hi exclusive; Top (offset x, offset z, width,
// depth, relative to Lo) is where packages may rest on it (0 width: nowhere).
struct TObstacle {
  int Lo[3] = {0, 0, 0}, Hi[3] = {0, 0, 0};
  int Top[4] = {0, 0, 0, 0};
};

struct TProblem {
  int Size[3] = {0, 0, 0};
  double MaxLoad = 0; // kg; 0 or less: no limit
  bool Support = true;
  std::vector<TKind> Kinds;
  // Kinds that may not share a container: Incompatible[a][b]; empty when
  // every kind goes with every other.
  std::vector<std::vector<bool>> Incompatible;
  std::vector<TObstacle> Occupied; // taken before the search starts
  // Fill from the front wall towards the door, the space nearest the front
  // first: a stop's goods then take as little of the length as they can.
  bool FromFront = false;
  // A road vehicle's axles: whether a loading of weight kg, with its moment
  // about the front wall in kg·mm, lying from front to back mm behind the
  // front wall, can stand where the axles carry it. Loadings it refuses lose
  // to every loading it takes. Empty: any loading can.
  std::function<bool(double weight, double moment, double front, double back)> AxlesKeepable;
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
