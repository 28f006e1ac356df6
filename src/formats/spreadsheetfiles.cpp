/*
 * Reads and writes packing lists as spreadsheets, the file's suffix choosing the format both ways.
 * Reading loads a workbook, picks one sheet, settles its columns and units, and only then reads
 * the items. Writing turns the list into a single sheet first, except for .csv, which has an
 * exporter of its own. An unknown suffix is read as CSV but refused when writing.
 */
#include "formats/spreadsheetfiles.h"
#include "formats/packinglistcsv.h"
#include "formats/xlsexport.h"
#include "formats/xlsreader.h"
#include "formats/xlsxexport.h"
#include "formats/xlsxreader.h"
#include "model/errors.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <QFileInfo>

namespace {
// Only the part after the last dot counts: "plan.v2.XLSX" gives "xlsx", a name without a dot gives
// an empty string.
QString Kind(const QString &fileName) {
  return QFileInfo(fileName).suffix().toLower();
}
} // namespace

TWorkbook ReadWorkbookFile(const QString &fileName) {
  const QString kind = Kind(fileName);
  if (kind == QLatin1String("xls")) {
    // The library opens the file itself: refuse what could block or never end.
    const QFileInfo info(fileName);
    // A missing file is no regular file either, so it ends with this same message.
    if (!info.isFile() || info.size() > MaxDocumentBytes)
      throw EQuoltError(
          QStringLiteral("not a regular file of at most %1 MB").arg(MaxDocumentBytes / 1000000));
    return ReadXlsFile(fileName);
  }
  const QByteArray bytes = ReadWholeFile(fileName, MaxDocumentBytes);
  if (kind == QLatin1String("xlsx"))
    return ReadXlsxBytes(bytes);
  // Any other suffix, or none, is taken as CSV text. The sheet keeps inner dots of the name:
  // "plan.v2.csv" gives "plan.v2".
  TWorkbook book;
  book.Sheets.append(CsvToSheet(bytes, QFileInfo(fileName).completeBaseName()));
  return book;
}

// The result refers into book, which must outlive it. Of several matching names the first wins.
const TSheet &ChooseSheet(const TWorkbook &book, const QString &name) {
  for (const TSheet &sheet : book.Sheets)
    if (name.isEmpty() || sheet.Name.compare(name, Qt::CaseInsensitive) == 0)
      return sheet;
  QStringList names;
  for (const TSheet &sheet : book.Sheets)
    names << QLatin1Char('"') + Excerpt(sheet.Name) + QLatin1Char('"');
  throw EQuoltError(name.isEmpty() ? QStringLiteral("the workbook has no sheet")
                                   : QStringLiteral("the workbook has no sheet \"%1\" (it has %2)")
                                         .arg(Excerpt(name), names.join(QStringLiteral(", "))));
}

namespace {
void WriteByKind(const TPackingList &list, const QString &fileName, int lengthUnit, int weightUnit) {
  const QString kind = Kind(fileName);
  if (kind == QLatin1String("csv")) {
    ExportPackingListCsv(list, fileName, lengthUnit, weightUnit);
    return;
  }
  const TSheet sheet = PackingListToSheet(list, lengthUnit, weightUnit);
  if (kind == QLatin1String("xlsx")) {
    WriteXlsx(sheet, fileName);
    return;
  }
  QByteArray bytes;
  // Errors raised here carry no file name, so it is added before they go on. WriteFileSafely stays
  // outside the try and its errors pass unchanged.
  try {
    if (kind != QLatin1String("xls"))
      throw EQuoltError(QStringLiteral("packing lists are written as .csv, .xls or .xlsx"));
    bytes = SheetToXls(sheet);
  } catch (const EQuoltError &e) {
    throw EQuoltError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, e.Message()));
  }
  WriteFileSafely(fileName, bytes);
}
} // namespace

void ExportPackingList(const TPackingList &list, const QString &fileName, int lengthUnit, int weightUnit,
                       const TWarningFn &warn) {
  WriteByKind(list, fileName, lengthUnit, weightUnit);
  // Reached only when the write did not throw. Without a warn function the texts are cut all the
  // same, just silently.
  if (const int cut = ItemsWithCutTexts(list); cut > 0 && warn)
    warn(QStringLiteral("Warning!"),
         QStringLiteral(
             "\"%1\": the texts of %2 item(s) were cut to %3 characters, as much as one cell holds.")
             .arg(fileName)
             .arg(cut)
             .arg(TSheet::MaxTextLength));
}

TSheetColumnsRead SheetColumnsRead(const TSheet &sheet, const QString &map, int lengthUnit, int weightUnit) {
  TSheetColumnsRead read;
  read.Titles = SheetTitles(sheet);
  read.Columns = PresetColumns(read.Titles);
  ApplyColumnMap(map, read.Titles, read.Columns);
  // Both unit lookups depend on the final columns, so they must follow ApplyColumnMap.
  read.Named = TitleUnits(read.Titles, read.Columns);
  read.Units = ColumnUnits(read.Titles, read.Columns, {}, lengthUnit, weightUnit);
  return read;
}

void ReadPackingListFile(const QString &fileName, TPackingList &list, int lengthUnit, int weightUnit,
                         const QString &sheetName, const QString &map, TSheetColumnsRead *read) {
  const TWorkbook book = ReadWorkbookFile(fileName);
  const TSheet &sheet = ChooseSheet(book, sheetName);
  const TSheetColumnsRead columns = SheetColumnsRead(sheet, map, lengthUnit, weightUnit);
  // Filled before any row is read, so the caller has the columns even when reading the items
  // throws.
  if (read)
    *read = columns;
  ReadPackingListSheet(sheet, list, lengthUnit, weightUnit, &columns.Columns, &columns.Units);
}
