#pragma once
#include "formats/sheet.h"
#include <QByteArray>

// Reads an Office Open XML workbook (.xlsx) from its bytes: every worksheet
// with its name, number cells as numbers (booleans as 0 and 1), shared and
// inline strings as text, empty cells left out. A part larger than
// MaxXlsxPartBytes unpacked (claimed in the archive or found while reading)
// or parts together larger than twice that,
// a shared string index out of range, a bad cell reference or a sheet past
// the sheet bounds throws EQuoltError.
TWorkbook ReadXlsxBytes(const QByteArray &bytes);

constexpr qint64 MaxXlsxPartBytes = 100'000'000;
