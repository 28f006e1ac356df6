#pragma once
#include "formats/packinglistsheet.h"
#include "model/xmlreader.h"
#include <QString>

// Spreadsheets by the file's extension (case ignored): .csv, .xls (Excel 97)
// and .xlsx (Office Open XML).

// Every sheet of the file; a .csv is one sheet named after the file. Throws
// EQuoltError (without the file name) when the file cannot be read.
TWorkbook ReadWorkbookFile(const QString &fileName);

// The sheet named name (case ignored), the first one for an empty name.
// Throws EQuoltError when there is none.
const TSheet &ChooseSheet(const TWorkbook &book, const QString &name);

// Writes the packing list in the kind the extension names, through a
// temporary file renamed on success. The units are the user's; see
// PackingListToSheet. A .csv separates fields as the locale's habit is.
// Throws EQuoltError naming the file. Texts longer than a cell holds are cut
// (see ItemsWithCutTexts); after the write, warn says how many items lost text.
void ExportPackingList(const TPackingList &list, const QString &fileName, int lengthUnit, int weightUnit,
                       const TWarningFn &warn = {});

// The columns a sheet is read with: preset from its titles, then changed by
// map (see ApplyColumnMap); the unit of each size and weight column, the one
// its title names or else lengthUnit / weightUnit. Throws EQuoltError for a
// map it does not understand.
struct TSheetColumnsRead {
  QStringList Titles;
  TCsvColumns Columns;
  TColumnUnits Units, Named; // Named: the units the titles name, -1 where none
};
TSheetColumnsRead SheetColumnsRead(const TSheet &sheet, const QString &map, int lengthUnit, int weightUnit);

// Appends the items of the named sheet (the first for an empty name) with the
// columns of SheetColumnsRead. Throws EQuoltError without the file name; the
// items read before stay. read, when given, gets the columns and units.
void ReadPackingListFile(const QString &fileName, TPackingList &list, int lengthUnit, int weightUnit,
                         const QString &sheetName = QString(), const QString &map = QString(),
                         TSheetColumnsRead *read = nullptr);
