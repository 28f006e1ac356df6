#pragma once
#include <QStringList>
#include <functional>

struct TDocument;
struct TPlanCheckOptions;

// What the optimize and plan check commands borrow from the main dispatcher.
struct TCliHooks {
  std::function<void(TDocument &scratch)> LoadUserLibraries;
  // Reads a plan; false (message printed) when it could not be read completely.
  std::function<bool(const QString &fileName, TDocument &doc, bool &partial)> ReadDocument;
  std::function<void(const TDocument &doc, const QString &fileName, bool json)> PrintDocument;
  std::function<double(const TDocument &doc)> FirstContainerUtilisation;
};

// Prints every loading rule the plan breaks, every warning and what could not
// be checked, or that it keeps every rule; true when it breaks none and
// everything could be checked (warnings do not count).
bool PrintPlanCheck(const TDocument &doc, const TPlanCheckOptions &options);

// quolt-cli info FILE --verify [--no-support] [--json]: the plan summary and
// every loading rule the plan breaks; exit code 1 when it breaks any or could
// not check everything. With --json one object: the plan and "check".
int InfoVerify(const QStringList &args, const TCliHooks &hooks);
