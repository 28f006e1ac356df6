#pragma once
#include "rules/plancheck.h"
#include <QString>
#include <unordered_set>
#include <vector>

struct TDocument;

// One line of the rules list: what is wrong and the packages to select.
struct TRuleEntry {
  QString Text;
  TPlanRule Rule = TPlanRule::NotChecked;
  TPlanSeverity Severity = TPlanSeverity::Break;
  int Container = -1;
  std::vector<const TPackage *> Packages;
};

// What the window shows of a plan check: the rules line, its list, and the
// packages to mark in the 3D view.
struct TRulesSummary {
  QString Line;     // "All loading rules kept", "7 packages break loading rules", ...
  bool Bad = false; // shown in the over-limit colours
  int Breaking = 0; // packages a broken rule is about
  std::vector<TRuleEntry> Entries;
  std::unordered_set<const TPackage *> Breakers;
  // Containers (by index) whose weight distribution is warned of.
  std::vector<int> WeightWarnings;
};

// The plan check the window runs after every change, its texts in the
// user's units.
TPlanCheck CheckPlanForWindow(const TDocument &doc);
// notLoaded: NotLoadedLine of the plan, or empty.
TRulesSummary SummarizeRules(const TPlanCheck &check, const QString &notLoaded = QString());

// The rule's name, as the rules list groups its lines ("Overlaps", ...).
QString RuleTitle(TPlanRule rule);
