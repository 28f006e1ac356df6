#pragma once
#include "rules/axleloads.h"
#include "rules/loadrules.h"
#include <QString>
#include <functional>
#include <vector>

class TContainers;
class TPackage;
class TPackingList;

// Checks a plan against the loading rules and tells every rule it breaks,
// every warning (the weight distribution) and everything it could not
// check. Parked and unassigned packages (at the unplaced marker or parked in
// front of the first container) are not looked at: they are not loaded.

// How the texts write weights and lengths; an empty function writes "12.5 kg"
// and "300.0 mm" (what files and the command line use). The window passes
// the user's units, e.g. [](double kg) { return FormatWeightCurrent(true, kg); }.
struct TPlanUnits {
  std::function<QString(double kg)> Weight;
  std::function<QString(double mm)> Length;
};

struct TPlanCheckOptions {
  bool Support = true;            // every package must rest wholly on the floor or on packages
  bool WeightDistribution = true; // the CTU Code's guidance, as warnings
  TDirectionRules Directions;
  TPlanUnits Units;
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
  LoadOnTop,          // a package carries more than its item's max. load on top
  WeightDistribution, // centre of gravity off the middle, or too much in one half
  UnloadingOrder,     // a package of a later stop on or in front of one unloaded earlier
  AxleOverload,       // a road vehicle's axle, axle group or gross weight over its limit
  KingPinNegative,    // the load lies so far back that the semi-trailer would lift the tractor
  SteerAxleShare,     // too little of the motor vehicle's weight on its steered front axle
  DriveAxleShare,     // too little of the whole weight on the drive axle (a warning)
  NotChecked,         // a package or container the checker could not look at
};

enum class TPlanSeverity {
  Break,      // a rule is broken
  Warning,    // guidance not followed (the plan may still be loaded)
  NotChecked, // the checker could not look at this: the plan is not known to be good
};

struct TPlanProblem {
  TPlanRule Rule;
  QString Text; // names the container and the packages, in the units asked for
  TPlanSeverity Severity = TPlanSeverity::Break;
  int Container = -1; // index into the containers; -1: none (a package without a container)
  // The packages involved, the one the problem is about first (for LoadOnTop
  // the carrying package, then those resting directly on it; for
  // WeightDistribution every package with weight; none for PayloadExceeded,
  // which is about the container; for UnloadingOrder the blocked package,
  // then every package of a later stop on it or between it and the door).
  // Pointers into the checked packing list:
  // valid until it changes.
  std::vector<const TPackage *> Packages;
  // LoadOnTop: kg carried and the limit; PayloadExceeded: kg loaded and the
  // payload; WeightDistribution: the centre's distance from the middle in mm
  // and the 5 % allowed, or the heavier half's share in % and 60;
  // AxleOverload: kg on the axle (or in all) and its limit; KingPinNegative:
  // the kg by which the trailer pulls up on the fifth wheel, and 0; the axle
  // shares: the share in % and the least share.
  double Amount = 0, Limit = 0;
  // The axle rules: the stop after whose unloading the load breaks it; 0 for
  // the load as it leaves.
  int AfterStop = 0;
};

struct TPlanCheck {
  std::vector<TPlanProblem> Problems; // by container, in the order found

  int Count(TPlanSeverity severity) const;
  int Breaks() const { return Count(TPlanSeverity::Break); }
  int Warnings() const { return Count(TPlanSeverity::Warning); }
  int Unchecked() const { return Count(TPlanSeverity::NotChecked); }
  // Everything loaded was checked.
  bool Complete() const { return Unchecked() == 0; }
  // Every rule kept: complete and nothing broken (warnings allowed).
  bool RulesKept() const { return Complete() && Breaks() == 0; }
};

// Runs every check: linear in packages and contacts, a few milliseconds for
// thousands of packages (cheap enough to run after every change).
TPlanCheck CheckPlan(const TPackingList &list, const TContainers &containers,
                     const TPlanCheckOptions &options = {});

// The load each package carries, in kg: the weight of everything resting on
// it, passed down through the stacks (each package's own weight plus what it
// carries is shared among the packages directly under it in proportion to
// the contact area). One entry per package in list order (the first item's
// packages, then the second's...); NaN for a package that is not loaded or
// could not be checked. Linear in the number of packages and contacts.
std::vector<double> CarriedLoads(const TPackingList &list, const TContainers &containers);

// A road vehicle's axle loads for the load as it leaves (AfterStop 0) and
// after each stop but the last is unloaded, from the packages the checker
// looks at; the empty vehicle's when nothing is loaded. None for a container,
// or a vehicle whose figures cannot describe one.
struct TAxleState {
  int AfterStop = 0;
  TAxleLoads Loads;
};
std::vector<TAxleState> ContainerAxleLoads(const TPackingList &list, const TContainers &containers,
                                           int container);

// The text a problem's severity is printed with: "broken rule", "warning",
// "not checked".
QString SeverityLabel(TPlanSeverity severity);
