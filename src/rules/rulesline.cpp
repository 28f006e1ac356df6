/*
 * Condenses a finished plan check into one status sentence, reporting the gravest finding alone:
 * broken rules hide unchecked packages, and those hide warnings.
 */
#include "rules/rulesline.h"
#include "settings/counttext.h"
#include "settings/translation.h"
#include <unordered_set>

int BreakingPackages(const TPlanCheck &check) {
  std::unordered_set<const TPackage *> about;
  for (const TPlanProblem &p : check.Problems)
    if (p.Severity == TPlanSeverity::Break && !p.Packages.empty())
      about.insert(p.Packages.front()); // a problem is about its first package
  return static_cast<int>(about.size());
}

namespace {

QString CheckedLine(const TPlanCheck &check, int breaking) {
  if (const int breaks = check.Breaks(); breaks > 0) {
    const int count = breaking > 0 ? breaking : breaks;
    return CountText(count, 5122, 5121);
  }
  if (!check.Complete()) {
    // The set counts a package once however many problems name it; a problem may also name none,
    // so the count is raised to at least 1.
    std::unordered_set<const TPackage *> unchecked;
    for (const TPlanProblem &p : check.Problems)
      if (p.Severity == TPlanSeverity::NotChecked)
        unchecked.insert(p.Packages.begin(), p.Packages.end());
    return CountText(qint64(std::max<std::size_t>(unchecked.size(), 1)), 5127, 5123);
  }
  return check.Warnings() > 0 ? Text(5128).arg(check.Warnings()) : Text(5120);
}

} // namespace

QString RulesLine(const TPlanCheck &check, int breaking, const QString &notLoaded) {
  if (notLoaded.isEmpty())
    return CheckedLine(check, breaking);
  // RulesKept tolerates warnings, so notLoaded then stands alone and a warning count is dropped.
  if (check.RulesKept())
    return notLoaded;
  return CheckedLine(check, breaking) + QStringLiteral("; ") + notLoaded;
}
