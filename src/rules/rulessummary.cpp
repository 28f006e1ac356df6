/*
 * Connects the plan checker to the window: one function runs the check with texts in the user's
 * units, another folds the problems found into list entries, package marks and the status line,
 * and a third gives a rule its title. The summary keeps the check's package pointers into the
 * packing list, so it must be rebuilt once that list changes.
 */
#include "rules/rulessummary.h"
#include "model/document.h"
#include "rules/rulesline.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <algorithm>

TPlanCheck CheckPlanForWindow(const TDocument &doc) {
  TPlanCheckOptions options;
  options.Units.Weight = [](double kg) { return FormatWeightCurrent(true, kg); };
  options.Units.Length = [](double mm) { return FormatLengthCurrent(true, mm); };
  return CheckPlan(doc.PackingList, doc.Containers, options);
}

TRulesSummary SummarizeRules(const TPlanCheck &check, const QString &notLoaded) {
  TRulesSummary s;
  for (const TPlanProblem &p : check.Problems) {
    s.Entries.push_back({p.Text, p.Rule, p.Severity, p.Container, p.Packages});
    // A problem is about its first package; the others are what it concerns.
    if (p.Severity == TPlanSeverity::Break && !p.Packages.empty())
      s.Breakers.insert(p.Packages.front());
    // Several problems may warn of the same container, for instance its centre of gravity and its
    // heavier half; its index is entered once.
    if (p.Rule == TPlanRule::WeightDistribution &&
        std::find(s.WeightWarnings.begin(), s.WeightWarnings.end(), p.Container) == s.WeightWarnings.end())
      s.WeightWarnings.push_back(p.Container);
  }
  s.Breaking = static_cast<int>(s.Breakers.size());
  s.Line = RulesLine(check, s.Breaking, notLoaded);
  // Warnings alone leave Bad false; a break, anything unchecked or goods left behind set it.
  s.Bad = !check.RulesKept() || !notLoaded.isEmpty();
  return s;
}

QString RuleTitle(TPlanRule rule) {
  switch (rule) {
  case TPlanRule::OutsideContainer: return Text(5175);
  case TPlanRule::Overlap: return Text(5176);
  case TPlanRule::ForbiddenDirection: return Text(5177);
  case TPlanRule::PayloadExceeded: return Text(5178);
  case TPlanRule::NotSupported: return Text(5179);
  case TPlanRule::DangerousGoodsTogether: return Text(5180);
  case TPlanRule::SomethingOnTop: return Text(5181);
  case TPlanRule::NotOnFloor: return Text(5182);
  case TPlanRule::LoadOnTop: return Text(5183);
  case TPlanRule::WeightDistribution: return Text(5184);
  case TPlanRule::UnloadingOrder: return Text(5185);
  case TPlanRule::AxleOverload: return Text(5187);
  case TPlanRule::KingPinNegative: return Text(5188);
  case TPlanRule::SteerAxleShare: return Text(5189);
  case TPlanRule::DriveAxleShare: return Text(5190);
  // With no default label, compilers can warn when a new rule lacks a title.
  case TPlanRule::NotChecked: break;
  }
  return Text(5186);
}
