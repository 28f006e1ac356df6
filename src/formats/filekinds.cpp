/*
 * Routes opening, saving and the file dialogs' lists through one static table of file kinds, found
 * by a name's extension. Small adapters bring differing readers and writers to the two signatures
 * the table stores, and a null pointer there marks a direction the kind lacks. The filters and
 * extension lists are computed from the same rows, so they follow the table. Reading falls back to
 * the plan format for an unknown extension, while writing refuses one.
 */
#include "formats/filekinds.h"
#include "formats/patternfile.h"
#include "formats/patternlist.h"
#include "formats/spreadsheetfiles.h"
#include "formats/webpage.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlwriter.h"
#include <QFileInfo>

namespace {
void ReadPlan(const QString &fileName, TDocument &doc, TLibraries &libraries, const TWarningFn &warn,
              const TSheetChoice &) {
  ReadFile(fileName, doc, libraries, warn);
}

// The reader is a template argument, so each instantiation is a plain function whose address fits
// the table. The bytes are loaded first, bounded by MaxDocumentBytes, and only then parsed.
template <void (*ReadBytes)(const QByteArray &, TDocument &)>
void ReadForeignPlan(const QString &fileName, TDocument &doc, TLibraries &, const TWarningFn &,
                     const TSheetChoice &) {
  ReadBytes(ReadWholeFile(fileName, MaxDocumentBytes), doc);
}

// Only the packing list of doc is handed on, so the rest of the plan is out of the sheet reader's
// reach.
void ReadSheet(const QString &fileName, TDocument &doc, TLibraries &, const TWarningFn &,
               const TSheetChoice &choice) {
  ReadPackingListFile(fileName, doc.PackingList, choice.LengthUnit, choice.WeightUnit, choice.Sheet,
                      choice.Map);
}

void WritePlan(TDocument &doc, const QString &fileName, int, int, const TWarningFn &) {
  WriteDocument(doc, fileName);
}

void WriteWebPage(TDocument &doc, const QString &fileName, int, int, const TWarningFn &) {
  WriteFileSafely(fileName, PlanToWebPage(doc));
}

void WriteSheet(TDocument &doc, const QString &fileName, int lengthUnit, int weightUnit,
                const TWarningFn &warn) {
  ExportPackingList(doc.PackingList, fileName, lengthUnit, weightUnit, warn);
}
} // namespace

// Built on the first call and kept until the program ends, which lets FileKindOf return pointers
// into it. Row order shows in the dialogs and messages, and PlanExtension takes the first Plan
// row.
const std::vector<TFileKind> &FileKinds() {
  static const std::vector<TFileKind> kinds = {
      {"quolt", "Quolt! Container File", TFileRole::Plan, ReadPlan, WritePlan},
      {"xlsx", "Microsoft Excel", TFileRole::PackingList, ReadSheet, WriteSheet},
      {"xls", "Microsoft Excel 97", TFileRole::PackingList, ReadSheet, WriteSheet},
      {"csv", "CSV", TFileRole::PackingList, ReadSheet, WriteSheet},
      {"ptn", "Packing Pattern File", TFileRole::ForeignPlan, ReadForeignPlan<ReadPatternBytes>, nullptr},
      {"0ll", "Packing Pattern List", TFileRole::ForeignPlan, ReadForeignPlan<ReadPatternListBytes>, nullptr},
      {"html", "Web Page", TFileRole::Export, nullptr, WriteWebPage},
  };
  return kinds;
}

// Only the part after the last dot counts: "load.v2.XLSX" is looked up as "xlsx".
const TFileKind *FileKindOf(const QString &fileName) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  for (const TFileKind &kind : FileKinds())
    if (extension == QLatin1String(kind.Extension))
      return &kind;
  return nullptr;
}

// The test is by role alone, so a web page counts as foreign too. An unknown extension gives
// false, in line with ReadDocumentByKind reading it as a plan.
bool IsForeignKind(const QString &fileName) {
  const TFileKind *kind = FileKindOf(fileName);
  return kind && kind->Role != TFileRole::Plan;
}

bool IsSpreadsheetKind(const QString &fileName) {
  const TFileKind *kind = FileKindOf(fileName);
  return kind && kind->Role == TFileRole::PackingList;
}

void ReadDocumentByKind(const QString &fileName, TDocument &doc, TLibraries &libraries,
                        const TWarningFn &warn, const TSheetChoice &choice) {
  const TFileKind *kind = FileKindOf(fileName);
  if (!kind || kind->Role == TFileRole::Plan || !kind->Read) {
    // Our own plans name the file in their errors; so do unknown kinds and
    // the ones only written (a web page), read as ours.
    ReadPlan(fileName, doc, libraries, warn, choice);
    return;
  }
  try {
    kind->Read(fileName, doc, libraries, warn, choice);
  } catch (const EQuoltError &e) {
    // A failed read keeps the containers read so far, so they are matched here as well as after a
    // success.
    MatchTypes(doc.Containers, libraries.ContainerTypes);
    const QString named = QStringLiteral("Cannot read \"%1\": ").arg(fileName);
    // A message that already starts with the file name goes on unchanged; otherwise "row 3: ..."
    // becomes "Cannot read "a.csv": row 3: ...".
    throw EQuoltError(e.Message().startsWith(named) ? e.Message() : named + e.Message());
  }
  MatchTypes(doc.Containers, libraries.ContainerTypes);
}

namespace {
// "Name (*.a *.b)" for each filter name, kinds of the same name together.
QStringList Filters(bool (*wanted)(const TFileKind &)) {
  // Both lists run in parallel: patterns[i] belongs to names[i], in the order in which names first
  // appear in the table.
  QStringList names, patterns;
  for (const TFileKind &kind : FileKinds()) {
    if (!wanted(kind))
      continue;
    const QString name = QString::fromUtf8(kind.Filter);
    const QString pattern = QStringLiteral("*.") + QLatin1String(kind.Extension);
    const qsizetype at = names.indexOf(name);
    if (at < 0) {
      names << name;
      patterns << pattern;
    } else {
      patterns[at] += QLatin1Char(' ') + pattern;
    }
  }
  QStringList filters;
  for (qsizetype i = 0; i < names.size(); ++i)
    filters << QStringLiteral("%1 (%2)").arg(names[i], patterns[i]);
  return filters;
}
} // namespace

QStringList OpenFilters() {
  // Gathers the extensions of the readable kinds for the combined entry, which stands first; the
  // web page has no reader and stays out.
  QStringList all;
  for (const TFileKind &kind : FileKinds())
    if (kind.Read)
      all << QStringLiteral("*.") + QLatin1String(kind.Extension);
  return QStringList{QStringLiteral("All known Formats (%1)").arg(all.join(QLatin1Char(' ')))} +
         Filters([](const TFileKind &kind) { return kind.Read != nullptr; });
}

QStringList SaveFilters() {
  return Filters([](const TFileKind &kind) { return kind.Write != nullptr; });
}

namespace {
QString Extensions(bool (*wanted)(const TFileKind &)) {
  QStringList listed;
  for (const TFileKind &kind : FileKinds())
    if (wanted(kind))
      listed << QLatin1Char('.') + QLatin1String(kind.Extension);
  return listed.join(QStringLiteral(", "));
}
} // namespace

QString WritableExtensions() {
  return Extensions([](const TFileKind &kind) { return kind.Write != nullptr; });
}

QString ReadableExtensions() {
  return Extensions([](const TFileKind &kind) { return kind.Read != nullptr; });
}

QString PlanExtension() {
  for (const TFileKind &kind : FileKinds())
    if (kind.Role == TFileRole::Plan)
      return QLatin1String(kind.Extension);
  return {};
}

// An unknown kind is refused before anything is written. The result is false after an export to a
// spreadsheet or web page, which tells the caller that the plan itself is still unsaved.
bool WriteDocumentByKind(TDocument &doc, const QString &fileName, int lengthUnit, int weightUnit,
                         const TWarningFn &warn) {
  const TFileKind *kind = FileKindOf(fileName);
  if (!kind || !kind->Write)
    throw EQuoltError(QStringLiteral("Cannot write \"%1\": files of this kind cannot be written (known: %2)")
                          .arg(fileName, WritableExtensions()));
  kind->Write(doc, fileName, lengthUnit, weightUnit, warn);
  return kind->Role == TFileRole::Plan;
}
