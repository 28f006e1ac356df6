#pragma once

class TContainer;
class TPackingList;

// How full one container is: what the statistics panel, quolt-cli info and the
// reports show. Only loaded packages count (parked and unplaced ones do not);
// sums are in double, so an exactly full container is exactly 100 %.
struct TContainerStats {
  bool HasContainer = false;
  int Packages = 0;
  double Cubage = 0, MaxCubage = 0;        // mm³
  double Weight = 0, MaxWeight = 0;        // kg
  double LoadingLength = 0, MaxLength = 0; // mm, along Z from the end wall
  // Percent of the maximum; NaN when the maximum is 0 or less (no meaning).
  double CubagePercent = 0, WeightPercent = 0, LengthPercent = 0;
  bool CubageOver = false, WeightOver = false, LengthOver = false;
  // The load's centre of gravity as its offset from the floor's middle (mm):
  // along the length (towards the door positive) and across (towards the
  // right wall, +X, positive). Only when the load weighs something.
  bool HasCentreOfGravity = false;
  double CentreAlong = 0, CentreAcross = 0;
};

// The figures of container; with none (null), the packages not loaded
// (TPackage::IsLoaded) are summed and only Cubage is meaningful.
TContainerStats ComputeContainerStats(const TPackingList &list, const TContainer *container);

// The whole load: what the statistics panel gives beside one container.
struct TLoadTotals {
  int ContainersUsed = 0; // containers holding at least one loaded package
  int Loaded = 0, NotLoaded = 0;
  double Weight = 0; // kg of the loaded packages
  double Cubage = 0; // mm³ of the loaded packages
};
TLoadTotals ComputeLoadTotals(const TPackingList &list);
