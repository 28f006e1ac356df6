#include "cli/thoroughcommand.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "cli/documentjson.h"
#include "model/document.h"
#include "rules/plancheck.h"
#include <QJsonDocument>
#include <QTextStream>

bool PrintPlanCheck(const TDocument &doc, const TPlanCheckOptions &options) {
  const TPlanCheck check = CheckPlan(doc.PackingList, doc.Containers, options);
  for (const TPlanProblem &p : check.Problems)
    Out() << SeverityLabel(p.Severity) << ": " << p.Text << "\n";
  if (!check.Complete())
    Out() << "The plan could not be checked whole: " << check.Unchecked()
          << " problem(s) kept the checker from looking at everything.\n";
  else if (check.RulesKept())
    Out() << "The plan keeps every loading rule" << (options.Support ? "" : " (support not asked)")
          << (check.Warnings() ? QStringLiteral(", with %1 warning(s)").arg(check.Warnings()) : QString())
          << ".\n";
  Out().flush();
  return check.RulesKept();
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
  if (json) {
    // One object: the plan as "info --json" gives it, and the check's result.
    const TPlanCheck result = CheckPlan(doc.PackingList, doc.Containers, check);
    QJsonObject out = DocumentToJson(doc, file);
    out.insert(QStringLiteral("check"), PlanCheckToJson(result, doc));
    Out() << QJsonDocument(out).toJson(QJsonDocument::Indented);
    Out().flush();
    return result.RulesKept() ? 0 : 1;
  }
  hooks.PrintDocument(doc, file, json);
  return PrintPlanCheck(doc, check) ? 0 : 1;
}
