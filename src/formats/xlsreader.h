#pragma once
#include "formats/sheet.h"
#include <QString>

// Reads an Excel 97 workbook (.xls, BIFF8; older BIFF versions too) from the
// file: every worksheet with its name, numbers as numbers, text and dates as
// text, empty cells left out. A file that is no such workbook, is protected
// by a password or breaks the sheet bounds throws EQuoltError. The reading
// library runs in a child process: a file that makes it fault is an error.
TWorkbook ReadXlsFile(const QString &fileName);
