#pragma once
#include "model/xmlreader.h"
#include <QString>
#include <QStringList>
#include <vector>

struct TDocument;
struct TLibraries;

// Which sheet of a workbook, how its columns map to fields, and the units of
// size and weight columns whose titles name none (codes as in
// settings/units.h; the window passes the user's, quolt-cli its options').
struct TSheetChoice {
  QString Sheet;      // empty: the first
  QString Map;        // see ApplyColumnMap; empty: preset from the titles
  int LengthUnit = 0; // mm
  int WeightUnit = 1; // kg
};

// What a kind of file holds for us.
enum class TFileRole {
  Plan,        // our own load plan: opened and saved
  ForeignPlan, // a plan of another program: only read, never saved over
  PackingList, // a spreadsheet: items only; writing it exports, it does not save the plan
  Export,      // only written, for people without the program (the web page)
};

// Every kind of file Quolt! reads or writes, one row each: Open, Save as,
// drops, files on the command line, quolt-cli and the report and render
// options all take them from here, so a new format is one row.
struct TFileKind {
  const char *Extension; // lower case, without the dot
  const char *Filter;    // its name in the file dialogs
  TFileRole Role;
  // Reads the file into doc (sizes in choice's units where a sheet names
  // none); throws EQuoltError. Null: the kind is only written.
  void (*Read)(const QString &fileName, TDocument &doc, TLibraries &libraries, const TWarningFn &warn,
               const TSheetChoice &choice);
  // Writes doc (spreadsheets in the given units); throws EQuoltError naming
  // the file. Null: the kind is only read.
  void (*Write)(TDocument &doc, const QString &fileName, int lengthUnit, int weightUnit,
                const TWarningFn &warn);
};
const std::vector<TFileKind> &FileKinds();

// The kind of fileName by its extension (case ignored); null when unknown.
const TFileKind *FileKindOf(const QString &fileName);

// True for the kinds that are not our own plan (.ptn, .0ll, .csv, .xls,
// .xlsx): after opening one, saving must not write a plan over it.
bool IsForeignKind(const QString &fileName);
// True for the spreadsheets.
bool IsSpreadsheetKind(const QString &fileName);

// Reads any known kind (an unknown extension as our own XML). Errors name the
// file; what was read before an error stays. Containers are related to the
// library types in every case.
void ReadDocumentByKind(const QString &fileName, TDocument &document, TLibraries &libraries,
                        const TWarningFn &warn = {}, const TSheetChoice &choice = {});

// The file dialogs' filters: for Open, every kind read (all of them first);
// for Save as, every kind written, our own first.
QStringList OpenFilters();
QStringList SaveFilters();
// ".quolt, .csv, .xls, .xlsx": the kinds that can be written, for messages
// and help texts; ReadableExtensions the kinds that can be read.
QString WritableExtensions();
QString ReadableExtensions();
// "quolt": the extension of our own plans (dialogs, copies, mail).
QString PlanExtension();

// Writes doc in the kind fileName names, in the given units where the kind
// has units of its own (spreadsheets). Throws EQuoltError naming the file,
// also for a kind that cannot be written. True when the plan itself was
// saved (not only exported).
bool WriteDocumentByKind(TDocument &doc, const QString &fileName, int lengthUnit, int weightUnit,
                         const TWarningFn &warn = {});
