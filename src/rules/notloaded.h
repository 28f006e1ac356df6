#pragma once
#include "rules/loadrules.h"
#include <QString>
#include <vector>

class TContainers;
class TPackingList;

// Why packages were left out of a plan, most telling first.
enum class TNotLoadedReason {
  NoSize,    // the item's sizes cannot be loaded (0, negative, not a number)
  TooLarge,  // no container of the plan takes it in any direction it allows
  TooHeavy,  // heavier than every container's payload
  FloorFull, // must stand on the floor, and no floor room was left
  NoRoom,    // no room left that keeps the loading rules
};

struct TNotLoaded {
  TNotLoadedReason Reason;
  int Packages = 0;
};

// The packages of list not loaded, by reason, the reason with most packages
// first (ties in the enum's order); empty when everything is loaded.
std::vector<TNotLoaded> NotLoaded(const TPackingList &list, const TContainers &containers,
                                  const TDirectionRules &directions = {});

// "12 packages not loaded: no room on the floor for goods that must stand on
// the floor" for the first (largest) group, in the current language; empty
// when everything is loaded.
QString NotLoadedLine(const std::vector<TNotLoaded> &notLoaded);
