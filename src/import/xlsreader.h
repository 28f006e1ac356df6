#pragma once
#include "sheet.h"
#include <QString>

// Reads an Excel 97 workbook (.xls, BIFF8; older BIFF versions too) from the
// file: every worksheet with its name, numbers as numbers, text and dates as
// text, empty cells left out. A file that is no such workbook, is protected
// by a password or breaks the sheet bounds throws EQuoltError.
TWorkbook ReadXlsFile(const QString &fileName);
