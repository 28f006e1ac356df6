#pragma once
#include "rules/plancheck.h"
#include <QString>

// The one line that says how a plan keeps the loading rules, in the current
// language: "All loading rules kept", "7 packages break loading rules", ...
// Never "kept" for a plan not checked whole. breaking counts the packages a
// broken rule is about; 0 counts the broken rules instead (a container over
// its payload names no package).
// notLoaded (NotLoadedLine) joins the line when packages were left out, so a
// plan that leaves goods behind is never called kept.
QString RulesLine(const TPlanCheck &check, int breaking, const QString &notLoaded = QString());
// The packages the broken rules are about, each once.
int BreakingPackages(const TPlanCheck &check);
