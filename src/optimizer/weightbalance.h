#pragma once

#include "model/vehicle.h"
#include <vector>

class TContainer;
class TContainers;
class TPackage;
class TPackingList;

// Moves the load of each container whose weight lies off the CTU Code's
// guidance (centre of gravity more than 5 % of the length from the middle, or
// more than 60 % of the weight in one half) along the length as one block,
// towards the middle as far as the free length allows; every package keeps
// its place relative to the others, so supports, stacks and the unloading
// order stay as they were. Where that is not enough and the container goes to
// one stop, the load's cross slices (cut where no package crosses) change
// places, the heaviest towards the middle, when that brings the centre of
// gravity nearer the middle. Returns the containers whose weight was off the guidance.
int BalanceAlongLength(TPackingList &list, TContainers &containers);

// Keeps a road vehicle's axle rules, as the load leaves and after each stop:
// where they break, the load moves along the length as one block, then (for
// one stop) its cross slices change places so that the centre of gravity
// lands where the axles allow the weight; where that is not enough and
// takeOut is set, the packages whose leaving mends most, with nothing on
// them, are taken out one by one (unplaced, without container) and returned.
// The drive axle's share (a warning) and then the middle of the length
// decide among legal places. A container is left as it is.
std::vector<TPackage *> BalanceAxles(TPackingList &list, TContainer &container, bool takeOut);
// Whether a load for one stop of weight kg, with its moment about the front
// wall in kg·mm, lying from front to back mm behind the front wall, keeps
// the vehicle's axle rules once moved along the length (what BalanceAxles
// does); true for a container.
bool AxlesKeepable(const TVehicle &vehicle, double length, double weight, double moment, double front,
                   double back);
// The same for every container; what is taken out is parked (park set).
// Returns the packages parked.
int BalanceAxles(TPackingList &list, TContainers &containers, bool park = true);
