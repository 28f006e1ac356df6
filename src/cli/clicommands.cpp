#include "cli/clicommands.h"
#include "cli/benchmarkcontainers.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "cli/documentjson.h"
#include "cli/itemcommands.h"
#include "cli/optimizecommand.h"
#include "cli/thoroughcommand.h"
#include "cli/wizardcommands.h"
#include "import/brproblem.h"
#include "import/foreignfiles.h"
#include "import/spreadsheetfiles.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include "optimizer/driver.h"
#include "optimizer/optimizedocument.h"
#include "settings/units.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

void LoadUserLibraries(TDocument &) {
  LoadUserLibrariesForCli();
}

// Which sheet and columns of a spreadsheet the command reads.
TSheetChoice SheetChoice;

// Takes --sheet NAME and --map MAP out of args; false when one lacks its value.
bool TakeSheetOptions(QStringList &args) {
  for (const auto &[option, value] :
       {std::pair{"--sheet", &SheetChoice.Sheet}, std::pair{"--map", &SheetChoice.Map}}) {
    const qsizetype at = args.indexOf(QLatin1String(option));
    if (at < 0)
      continue;
    if (at + 1 >= args.size())
      return false;
    *value = args[at + 1];
    args.remove(at, 2);
  }
  return true;
}

// Reads a document; false (with the message printed) when it could not be
// read completely. partial tells whether some of it was read before the error.
bool ReadDocument(const QString &fileName, TDocument &doc, bool &partial) {
  partial = false;
  const QFileInfo info(fileName);
  if (!info.exists()) {
    Err() << "quolt-cli: " << fileName << ": no such file" << Qt::endl;
    return false;
  }
  try {
    ReadDocumentByKind(
        fileName, doc, Libraries(),
        [](const QString &caption, const QString &text) { Err() << caption << " " << text << Qt::endl; },
        SheetChoice);
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << e.Message() << Qt::endl;
    partial = doc.Containers.Count() > 0 || doc.PackingList.Count() > 0;
    if (partial)
      Err() << "quolt-cli: only part of the file was read" << Qt::endl;
    return false;
  }
  return true;
}

void PrintDocument(const TDocument &doc, const QString &fileName, bool json) {
  if (json)
    Out() << QJsonDocument(DocumentToJson(doc, fileName)).toJson(QJsonDocument::Indented);
  else
    Out() << DocumentSummary(doc, fileName);
  Out().flush();
}

int Info(const QStringList &args) {
  const bool json = args.contains(QStringLiteral("--json"));
  QStringList files = args;
  files.removeAll(QStringLiteral("--json"));
  if (!TakeSheetOptions(files) || files.size() != 1) {
    Err() << CommandUsage(QStringLiteral("info"));
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  const bool ok = ReadDocument(files[0], doc, partial);
  if (ok || partial)
    PrintDocument(doc, files[0], json);
  return ok ? 0 : 1;
}

// The unit code whose suffix is name ("mm", "in", "kg", "lb"...); -1 if none.
int UnitByName(const QString &name, int count, QString (*suffix)(int)) {
  for (int u = 0; u < count; ++u)
    if (suffix(u).trimmed() == name)
      return u;
  return -1;
}

int Convert(const QStringList &arguments) {
  QStringList args = arguments;
  int lengthUnit = 0, weightUnit = 1;
  for (const char *option : {"--length-unit", "--weight-unit"}) {
    const qsizetype at = args.indexOf(QLatin1String(option));
    if (at < 0)
      continue;
    const bool length = option[2] == 'l';
    const int unit = at + 1 < args.size()
                         ? UnitByName(args[at + 1], length ? LengthUnitCount : WeightUnitCount,
                                      length ? LengthSuffix : WeightSuffix)
                         : -1;
    if (unit < 0) {
      Err() << CommandUsage(QStringLiteral("convert"));
      return 2;
    }
    (length ? lengthUnit : weightUnit) = unit;
    args.remove(at, 2);
  }
  if (!TakeSheetOptions(args) || args.size() != 2) {
    Err() << CommandUsage(QStringLiteral("convert"));
    return 2;
  }
  const QString out = args[1];
  const QString kind = QFileInfo(out).suffix().toLower();
  if (kind != QLatin1String("quolt") && !IsSpreadsheetKind(out)) {
    Err() << "quolt-cli: " << out << ": cannot write files of this kind (known: .quolt, .csv, .xls, .xlsx)"
          << Qt::endl;
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  if (!ReadDocument(args[0], doc, partial))
    return 1;
  try {
    if (IsSpreadsheetKind(out))
      ExportPackingList(
          doc.PackingList, out, lengthUnit, weightUnit,
          [](const QString &, const QString &text) { Err() << "quolt-cli: warning: " << text << Qt::endl; });
    else
      WriteDocument(doc, out);
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << e.Message() << Qt::endl;
    return 1;
  }
  return 0;
}

// Loaded volume of the first container over its volume, in percent.
double FirstContainerUtilisation(const TDocument &doc) {
  if (doc.Containers.Count() == 0)
    return 0;
  const TContainer *c = doc.Containers[0];
  double loaded = 0;
  for (const TPackingListItem *item : doc.PackingList.List())
    for (const TPackage *p : item->Items())
      if (p->Container == c && !p->IsUnplaced())
        loaded += double(item->Width) * item->Height * item->Depth;
  const double volume = double(c->Width) * c->Height * c->Length;
  return volume > 0 ? 100.0 * loaded / volume : 0;
}

// Every command of the usage table (cliusage.cpp) and what runs it.
using TCommandFn = int (*)(const QStringList &args, const TCliHooks &hooks);
const std::pair<const char *, TCommandFn> Handlers[] = {
    {"info",
     [](const QStringList &a, const TCliHooks &h) {
       return a.contains(QStringLiteral("--verify")) ? InfoVerify(a, h) : Info(a);
     }},
    {"convert", [](const QStringList &a, const TCliHooks &) { return Convert(a); }},
    {"optimize", OptimizeCommand},
    {"dg", [](const QStringList &a, const TCliHooks &) { return DangerousGoodsCommand(a); }},
    {"fit", [](const QStringList &a, const TCliHooks &) { return FitCommand(a); }},
    {"fit-types", [](const QStringList &a, const TCliHooks &) { return FitTypesCommand(a); }},
    {"fit-containers", FitContainersCommand},
};

} // namespace

int RunCli(const QStringList &args) {
  if (!args.isEmpty() && args[0] == QLatin1String("--version")) {
    Out() << "quolt-cli " << QUOLT_VERSION << Qt::endl;
    return 0;
  }
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
    (args.isEmpty() ? Err() : Out()) << CliUsage();
    return args.isEmpty() ? 2 : 0;
  }
  const QString command = args[0];
  const QStringList rest = args.mid(1);
  const QString usage = CommandUsage(command);
  if (usage.isEmpty()) {
    Err() << "quolt-cli: unknown command \"" << command << "\"\n" << CliUsage();
    return 2;
  }
  if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
    Out() << usage;
    return 0;
  }
  const TCliHooks hooks{LoadUserLibraries, ReadDocument, PrintDocument, FirstContainerUtilisation};
  for (const auto &[name, run] : Handlers)
    if (command == QLatin1String(name))
      return run(rest, hooks);
  Err() << "quolt-cli: the command \"" << command << "\" has a usage text but no handler" << Qt::endl;
  return 2;
}
