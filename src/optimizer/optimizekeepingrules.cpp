#include "optimizer/optimizekeepingrules.h"
#include "model/container.h"
#include "model/containerstats.h"
#include "model/packinglist.h"
#include "optimizer/thoroughoptimizer.h"
#include "optimizer/weightbalance.h"
#include "rules/plancheck.h"
#include <algorithm>

TRuleKeepingResult OptimizeKeepingRules(TPackingList &list, TContainers &containers,
                                        const TNeedContainer &needContainer, const TRuleKeepingOptions &o) {
  TRuleKeepingResult result;
  const auto stop = [&] { return result.Stopped = result.Stopped || (o.Stop && o.Stop()); };
  driver::OptimizeLoad(list, containers, needContainer, false, stop);
  if (result.Stopped)
    return result;

  // A draft that breaks only a vehicle's axle rules is mended by moving its
  // load, not by planning it again; what moving cannot mend, the search does.
  BalanceAxles(list, containers, false);
  TPlanCheckOptions check;
  check.Support = o.Support;
  check.Directions = o.Directions;
  check.WeightDistribution = false; // guidance: BalanceAlongLength sees to it
  std::vector<bool> broken(static_cast<std::size_t>(containers.Count()), false);
  bool everywhere = false; // a problem no container owns: plan the whole list again
  for (const TPlanProblem &p : CheckPlan(list, containers, check).Problems) {
    if (p.Severity == TPlanSeverity::Warning)
      continue;
    if (p.Container >= 0 && p.Container < containers.Count())
      broken[static_cast<std::size_t>(p.Container)] = true;
    else
      everywhere = true;
  }
  TThoroughOptions mend;
  mend.Support = o.Support;
  mend.Directions = o.Directions;
  mend.Threads = o.Threads;
  mend.MaxEvaluations = std::max(1LL, o.Evaluations);
  mend.MaxBlocks = std::max(1, o.Blocks);
  mend.StandardFirst = false; // that is the draft just refused
  mend.Progress = [&](int container, double) {
    if (o.Progress)
      o.Progress(container, containers.Count());
    return !stop();
  };
  for (int c = 0; c < containers.Count(); ++c)
    if (!broken[static_cast<std::size_t>(c)] && !everywhere)
      mend.Keep.push_back(containers[c]);
    else
      ++result.Mended;

  if (result.Mended > 0) {
    // The search balances every container, the kept ones too.
    const TThoroughResult r = OptimizeThoroughly(list, containers, needContainer, mend);
    if (r.Cancelled || result.Stopped) {
      result.Stopped = true;
      return result;
    }
  } else {
    BalanceAlongLength(list, containers);
    BalanceAxles(list, containers);
  }
  result.Parked = ComputeLoadTotals(list).NotLoaded;
  return result;
}
