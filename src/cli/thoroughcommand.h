#pragma once
#include "cli/clihooks.h"
#include <QStringList>

struct TDocument;
struct TPlanCheckOptions;

// Prints every loading rule the plan breaks, every warning and what could not
// be checked, or that it keeps every rule; true when it breaks none and
// everything could be checked (warnings do not count).
bool PrintPlanCheck(const TDocument &doc, const TPlanCheckOptions &options);

// quolt-cli info FILE --verify [--no-support] [--json]: the plan summary and
// every loading rule the plan breaks; exit code 1 when it breaks any or could
// not check everything. With --json one object: the plan and "check".
int InfoVerify(const QStringList &args, const TCliHooks &hooks);
