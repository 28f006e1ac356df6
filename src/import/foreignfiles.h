#pragma once
#include "model/xmlreader.h"
#include <QString>

struct TDocument;
struct TLibraries;

// True for the kinds that are not our own (.ptn, .0ll, .csv, .xls, .xlsx): after opening
// one, saving must not write a plan over it.
bool IsForeignKind(const QString &fileName);

// Reads any known document kind, chosen by extension (case-insensitive):
// .ptn, .0ll and the spreadsheets (sizes in the current units unless the
// titles name theirs; the sheet and columns as choice says) through their
// readers, everything else as XML. Errors name the file; what was read
// before an error stays. Containers are related to the library types in
// every case.
struct TSheetChoice {
  QString Sheet; // empty: the first
  QString Map;   // see ApplyColumnMap; empty: preset from the titles
};
void ReadDocumentByKind(const QString &fileName, TDocument &document, TLibraries &libraries,
                        const TWarningFn &warn = {}, const TSheetChoice &choice = {});
