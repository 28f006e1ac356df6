#pragma once
#include "optimizer/loadrules.h"
#include <QString>
#include <vector>

class TContainers;
class TPackingList;

// Checks a plan against the loading rules and tells every rule it breaks.
// Parked and unassigned packages are not looked at (they are not loaded).
struct TPlanCheckOptions {
  bool Support = true; // every package must rest wholly on the floor or on packages
  TDirectionRules Directions;
};

enum class TPlanRule {
  OutsideContainer,
  Overlap,
  ForbiddenDirection,
  PayloadExceeded,
  NotSupported,
  DangerousGoodsTogether,
  SomethingOnTop,
  NotOnFloor,
};

struct TPlanProblem {
  TPlanRule Rule;
  QString Text;
};

std::vector<TPlanProblem> CheckPlan(const TPackingList &list, const TContainers &containers,
                                    const TPlanCheckOptions &options = {});
