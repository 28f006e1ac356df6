#include "cli/clicommands.h"
#include "cli/benchmarkcontainers.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "cli/documentjson.h"
#include "cli/itemcommands.h"
#include "cli/optimizecommand.h"
#include "cli/thoroughcommand.h"
#include "cli/vehiclecommands.h"
#include "cli/wizardcommands.h"
#include "formats/brproblem.h"
#include "formats/columntitles.h"
#include "formats/filekinds.h"
#include "formats/spreadsheetfiles.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

void LoadUserLibraries(TDocument &) {
  LoadUserLibrariesForCli();
}

// Which sheet and columns of a spreadsheet the command reads, and the units
// of --length-unit and --weight-unit: sizes and weights of a sheet whose
// titles name no unit are read in them, convert writes in them.
TSheetChoice SheetChoice;

// The unit code whose suffix is name ("mm", "in", "kg", "lb"...); -1 if none.
int UnitByName(const QString &name, int count, QString (*suffix)(int)) {
  for (int u = 0; u < count; ++u)
    if (suffix(u).trimmed() == name)
      return u;
  return -1;
}

// Takes --length-unit U and --weight-unit U out of args; false for a unit it
// does not know or a missing one.
bool TakeUnitOptions(QStringList &args) {
  for (const char *option : {"--length-unit", "--weight-unit"}) {
    const qsizetype at = args.indexOf(QLatin1String(option));
    if (at < 0)
      continue;
    const bool length = option[2] == 'l';
    const int unit = at + 1 < args.size()
                         ? UnitByName(args[at + 1], length ? LengthUnitCount : WeightUnitCount,
                                      length ? LengthSuffix : WeightSuffix)
                         : -1;
    if (unit < 0)
      return false;
    (length ? SheetChoice.LengthUnit : SheetChoice.WeightUnit) = unit;
    args.remove(at, 2);
  }
  return true;
}

// For info --json on a sheet: which column each field was read from, and
// the unit of each size and weight column with where it came from.
QJsonArray SheetColumnsJson(const QString &fileName) {
  QJsonArray columns;
  try {
    const TWorkbook book = ReadWorkbookFile(fileName);
    const TSheetColumnsRead read = SheetColumnsRead(ChooseSheet(book, SheetChoice.Sheet), SheetChoice.Map,
                                                    SheetChoice.LengthUnit, SheetChoice.WeightUnit);
    const int TColumnUnits::*units[SheetFieldCount] = {};
    units[FieldWidth] = &TColumnUnits::Width, units[FieldDepth] = &TColumnUnits::Depth;
    units[FieldHeight] = &TColumnUnits::Height, units[FieldWeight] = &TColumnUnits::Weight;
    units[FieldMaxLoadOnTop] = &TColumnUnits::MaxLoadOnTop;
    for (int f = 0; f < SheetFieldCount; ++f) {
      const int column = ColumnOf(read.Columns, TSheetField(f));
      if (column < 0)
        continue;
      QJsonObject entry{{"field", FieldKey(TSheetField(f))},
                        {"column", column + 1},
                        {"title", read.Titles.value(column).trimmed()}};
      if (units[f]) {
        entry.insert(QStringLiteral("unit"), UnitName(UnitKindOf(TSheetField(f)), read.Units.*units[f]));
        entry.insert(QStringLiteral("unitFrom"),
                     read.Named.*units[f] >= 0 ? QStringLiteral("title") : QStringLiteral("default"));
      }
      columns.append(entry);
    }
  } catch (const EQuoltError &) {
    // The reading of the document has said what is wrong.
  }
  return columns;
}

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
  if (!TakeSheetOptions(files) || !TakeUnitOptions(files) || files.size() != 1) {
    Err() << CommandUsage(QStringLiteral("info"));
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  const bool ok = ReadDocument(files[0], doc, partial);
  if ((ok || partial) && json && IsSpreadsheetKind(files[0])) {
    QJsonObject object = DocumentToJson(doc, files[0]);
    object.insert(QStringLiteral("sheetColumns"), SheetColumnsJson(files[0]));
    Out() << QJsonDocument(object).toJson(QJsonDocument::Indented);
    Out().flush();
  } else if (ok || partial) {
    PrintDocument(doc, files[0], json);
  }
  return ok ? 0 : 1;
}

int Convert(const QStringList &arguments) {
  QStringList args = arguments;
  if (!TakeUnitOptions(args) || !TakeSheetOptions(args) || args.size() != 2) {
    Err() << CommandUsage(QStringLiteral("convert"));
    return 2;
  }
  const QString out = args[1];
  const TFileKind *kind = FileKindOf(out);
  if (!kind || !kind->Write) {
    Err() << "quolt-cli: " << out << ": cannot write files of this kind (known: " << WritableExtensions()
          << ")" << Qt::endl;
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  if (!ReadDocument(args[0], doc, partial))
    return 1;
  try {
    WriteDocumentByKind(
        doc, out, SheetChoice.LengthUnit, SheetChoice.WeightUnit,
        [](const QString &, const QString &text) { Err() << "quolt-cli: warning: " << text << Qt::endl; });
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

// Every command of quolt-cli, one row each: its name, its part of the usage
// text (lines indented by two spaces, each ending in a line break) and what
// runs it. --help, COMMAND --help, the error messages and the help test all
// read these rows.
struct TCliCommand {
  const char *Name;
  const char *Usage;
  int (*Run)(const QStringList &args, const TCliHooks &hooks);
};

const TCliCommand Commands[] = {
    {"info",
     R"(  quolt-cli info FILE [--json] [--sheet NAME] [--map MAP] [--length-unit U]
                    [--weight-unit U]
                                      show a plan (a summary, or JSON) of a kind Quolt! reads
                                      (%READ%); the options as for
                                      convert; the JSON of a sheet names each column's field
                                      and unit
  quolt-cli info FILE --verify [--no-support] [--json]
                                      list every loading rule the plan breaks, the weight
                                      distribution warnings and what could not be checked (exit
                                      code 1 if any rule is broken or something not checked);
                                      --no-support leaves out the support rule
)",
     [](const QStringList &a, const TCliHooks &h) {
       return a.contains(QStringLiteral("--verify")) ? InfoVerify(a, h) : Info(a);
     }},
    {"convert",
     R"(  quolt-cli convert IN OUT [--length-unit mm|cm|m|in|ft] [--weight-unit g|kg|t|lb]
                    [--sheet NAME] [--map quantity=COLUMN,...]
                                      read IN, write OUT of a kind Quolt! writes (%WRITE%): a
                                      spreadsheet holds the packing list in these units
                                      (default mm and kg), a web page the whole plan
      sizes and weights of a sheet whose titles name no unit are read in --length-unit and
      --weight-unit (default: millimetres and kilograms); spreadsheets are read from --sheet
      NAME (else the first sheet); --map gives a COLUMN, a title or a number from 1 (empty
      for none), for the fields quantity, description,
      shape, width, depth, height, weight, restrictions, class, un, maxloadontop; the others
      are found by their titles
)",
     [](const QStringList &a, const TCliHooks &) { return Convert(a); }},
    {"optimize",
     R"(  quolt-cli optimize IN [-o OUT] [--json] [--container TYPE] [--no-support] [--verify]
                                      compute a stowage plan for IN that keeps every loading
                                      rule, in containers of TYPE (default: the first library
                                      type) when it has none; --no-support lets packages rest
                                      partly on others; --verify checks it like info --verify
  quolt-cli optimize IN --draft ...   the placement heuristic alone: a quick draft that may
                                      break loading rules (info --verify says which)
  quolt-cli optimize IN --container TYPE --count N ...
                                      plan into exactly N containers of TYPE and add none;
                                      exit code 1 when packages do not fit
  quolt-cli optimize --br FILE --problem N [-o OUT] [--json] [--load-limits SEED]
                    [--stops K [--seed N]]
                                      plan a benchmark problem, print the volume utilisation;
                                      --load-limits gives its box types weights and limits,
                                      --stops sends them to K delivery stops by seed N
  quolt-cli optimize ... --thorough [--seconds S | --cpu-seconds S] [--seed N]
                    [--evaluations N] [--threads T]
                                      a slower, fuller plan that keeps every loading rule:
                                      S seconds per container (default 10; --cpu-seconds
                                      counts the CPU time of all threads), or N greedy
                                      completions; T threads (1-256, default one per core)
)",
     OptimizeCommand},
    {"dg",
     R"(  quolt-cli dg UNNUMBER [--json]      a dangerous good and the classes it may share a container with
)",
     [](const QStringList &a, const TCliHooks &) { return DangerousGoodsCommand(a); }},
    {"fit",
     R"(  quolt-cli fit --container TYPE W H D [--shape box|cylinder|pallet] [--no-turn] [--no-tilt]
                [--weight KG]
                                      how many packages of W x H x D mm fit the container type
)",
     [](const QStringList &a, const TCliHooks &) { return FitCommand(a); }},
    {"fit-types",
     R"(  quolt-cli fit-types --size WxDxH [--weight KG] [--no-turn] [--no-tilt] [--group G] [--json]
                                      how many packages fit each container type of a group
                                      (default "Containers")
)",
     [](const QStringList &a, const TCliHooks &) { return FitTypesCommand(a); }},
    {"fit-containers",
     R"(  quolt-cli fit-containers PLAN [--group G] [--json]
                                      how many containers of each type of a group the
                                      packing list needs; the plan is only read
)",
     FitContainersCommand},
    {"ldp",
     R"(  quolt-cli ldp TYPE [--json] [--step MM] [--drive-share]
                                      the load distribution plan of a road vehicle type: for
                                      each position of the load's centre of gravity behind the
                                      front wall (every MM, default 100) the largest payload
                                      and the rule that binds; --drive-share adds the drive
                                      axle's least share (a warning rule)
)",
     [](const QStringList &a, const TCliHooks &) { return LoadPlanCommand(a); }},
};

const char *const ProgramOptions = R"(  quolt-cli COMMAND --help            the usage of one command
  quolt-cli --help | --version        this text, or the version
)";

const TCliCommand *CommandNamed(const QString &name) {
  for (const TCliCommand &c : Commands)
    if (name == QLatin1String(c.Name))
      return &c;
  return nullptr;
}
} // namespace

QStringList CliCommands() {
  QStringList names;
  for (const TCliCommand &c : Commands)
    names << QLatin1String(c.Name);
  return names;
}

namespace {
// A command's usage with the file kinds as the table of kinds has them.
QString UsageOf(const TCliCommand &c) {
  return QString::fromUtf8(c.Usage)
      .replace(QLatin1String("%READ%"), ReadableExtensions())
      .replace(QLatin1String("%WRITE%"), WritableExtensions());
}
} // namespace

QString CommandUsage(const QString &command) {
  const TCliCommand *c = CommandNamed(command);
  return c ? QStringLiteral("usage:\n") + UsageOf(*c) : QString();
}

QString CliUsage() {
  QString text = QStringLiteral("usage:\n");
  for (const TCliCommand &c : Commands)
    text += UsageOf(c);
  return text + QLatin1String(ProgramOptions);
}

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
  const TCliCommand *row = CommandNamed(command);
  if (!row) {
    Err() << "quolt-cli: unknown command \"" << command << "\"\n" << CliUsage();
    return 2;
  }
  if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
    Out() << CommandUsage(command);
    return 0;
  }
  const TCliHooks hooks{LoadUserLibraries, ReadDocument, PrintDocument, FirstContainerUtilisation};
  return row->Run(rest, hooks);
}
