#pragma once
#include "formats/sheet.h"
#include <QString>

// Writes the sheet as an Office Open XML workbook (.xlsx): number cells as
// numbers, text as text. The file appears only when it was written whole: it
// is written under a temporary name in the same folder and renamed. Throws
// EQuoltError naming the file when that fails.
void WriteXlsx(const TSheet &sheet, const QString &fileName);
