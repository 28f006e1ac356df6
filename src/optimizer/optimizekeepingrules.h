#pragma once
#include "optimizer/driver.h"
#include "rules/loadrules.h"
#include <functional>

class TContainers;
class TPackingList;

struct TRuleKeepingOptions {
  bool Support = true; // every package rests wholly on the floor or on packages
  TDirectionRules Directions;
  int Threads = 0; // for the mending search; 0: one per core
  // Greedy completions the mending search may spend on one container: enough
  // to choose well among the first blocks, few enough to stay interactive.
  long long Evaluations = 24;
  int Blocks = 2000; // blocks it chooses from: making them is most of its time
  // Asked now and then; true ends the run (the plan is then unfinished).
  std::function<bool()> Stop;
  // Told which container (from 0) of how many the mending search fills.
  std::function<void(int container, int containers)> Progress;
};

struct TRuleKeepingResult {
  bool Stopped = false;
  int Mended = 0; // containers whose draft broke a rule and were filled again
  int Parked = 0; // packages loaded nowhere
};

// Optimize: the placement heuristic's plan (the draft) where it keeps every
// loading rule, container by container; each container whose draft breaks a
// rule is emptied and filled again, with the packages not loaded elsewhere,
// by the rule-keeping search on a small budget, which opens containers
// through needContainer while packages remain. A list whose draft keeps every
// rule gets the draft package for package. Then each container's load moves
// along the length as a whole where that brings its centre of gravity into
// the guidance (BalanceAlongLength), and a road vehicle's load where its
// axles allow it (BalanceAxles). Packages no container takes legally are
// parked.
TRuleKeepingResult OptimizeKeepingRules(TPackingList &list, TContainers &containers,
                                        const TNeedContainer &needContainer,
                                        const TRuleKeepingOptions &options);
