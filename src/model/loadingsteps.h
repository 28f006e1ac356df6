#pragma once
#include <vector>

class TContainers;
class TPackage;
class TPackingList;
class TPackingListItem;

// One step of the loading: packages a crew puts in at once.
struct TLoadingStep {
  int Container = -1; // index into the containers
  const TPackingListItem *Item = nullptr;
  std::vector<const TPackage *> Packages; // in loading order
  double Weight = 0;                      // kg
  int Direction = 0;                      // of its packages
};

// The loaded packages of every container in loading order, grouped into
// steps: consecutive packages of the same item and direction form one step
// (they make one block, a wall or a layer); a block of more than maxPerStep
// packages is split, so one picture still shows it clearly. Containers in
// their order; the same function serves every view of the steps.
constexpr int kMaxPackagesPerStep = 24;
std::vector<TLoadingStep> LoadingSteps(const TPackingList &list, const TContainers &containers,
                                       int maxPerStep = kMaxPackagesPerStep);
