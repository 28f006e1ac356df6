#include "cli/thoroughcommand.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "model/document.h"
#include "optimizer/plancheck.h"
#include <QTextStream>

bool PrintPlanCheck(const TDocument &doc, const TPlanCheckOptions &options) {
  const std::vector<TPlanProblem> problems = CheckPlan(doc.PackingList, doc.Containers, options);
  for (const TPlanProblem &p : problems)
    Out() << "broken rule: " << p.Text << "\n";
  if (problems.empty())
    Out() << "The plan keeps every loading rule" << (options.Support ? "" : " (support not asked)") << ".\n";
  Out().flush();
  return problems.empty();
}

int InfoVerify(const QStringList &args, const TCliHooks &hooks) {
  const QString usage = CommandUsage(QStringLiteral("info"));
  TPlanCheckOptions check;
  bool json = false;
  QString file;
  for (const QString &a : args) {
    if (a == QLatin1String("--verify"))
      continue;
    if (a == QLatin1String("--no-support"))
      check.Support = false;
    else if (a == QLatin1String("--json"))
      json = true;
    else if (!a.startsWith(QLatin1Char('-')) && file.isEmpty())
      file = a;
    else {
      Err() << "quolt-cli: unexpected argument \"" << a << "\"\n" << usage;
      return 2;
    }
  }
  if (file.isEmpty()) {
    Err() << usage;
    return 2;
  }
  TDocument scratch, doc;
  hooks.LoadUserLibraries(scratch);
  bool partial = false;
  if (!hooks.ReadDocument(file, doc, partial))
    return 1;
  hooks.PrintDocument(doc, file, json);
  return PrintPlanCheck(doc, check) ? 0 : 1;
}
