#pragma once
#include "formats/sheet.h"
#include <QByteArray>

// An Excel 97 workbook (a BIFF8 stream in a compound file) holding the sheet:
// number cells as numbers, text cells as shared strings in UTF-16. Throws
// EQuoltError when the sheet has more rows than such a workbook holds.
QByteArray SheetToXls(const TSheet &sheet);

// Writes it through a temporary file renamed on success; throws EQuoltError
// naming the file when a write fails.
void WriteXls(const TSheet &sheet, const QString &fileName);
