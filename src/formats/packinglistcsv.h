#pragma once
#include "formats/packinglistsheet.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

class TPackingList;

// The packing list as comma- or semicolon-separated text (UTF-8), one row per
// item under the exchange columns: quantity, description, shape, width, depth,
// height, weight, handling restrictions, dangerous goods class, UN number.

// Writes the list. Sizes and weight are plain numbers in the given units (with
// "," as decimal separator when the field separator is ";"); titles carry the
// unit after the name.
QByteArray PackingListToCsv(const TPackingList &list, int lengthUnit, int weightUnit, QChar separator);

// Writes it through a temporary file renamed on success; throws EQuoltError
// naming the file when a write fails. The separator follows the locale: ";"
// where the decimal separator is a comma.
void ExportPackingListCsv(const TPackingList &list, const QString &fileName, int lengthUnit, int weightUnit);
QChar CsvSeparatorForLocale();

// Splits the text into rows of fields; the separator is "," or ";", whichever
// the title row uses more. Quotes and doubled quotes are understood, CRLF
// and LF end rows, a leading byte order mark is dropped. Throws EQuoltError
// on more rows, columns or cells than any packing list has.
QList<QStringList> ParseCsv(const QByteArray &bytes, QChar *separator = nullptr);

// The parsed text as a sheet of text cells (named name).
TSheet CsvToSheet(const QByteArray &bytes, const QString &name = QString());

// Reads the parsed text as ReadPackingListSheet does.
void ReadPackingListCsv(const QByteArray &bytes, TPackingList &list, int lengthUnit, int weightUnit,
                        const TCsvColumns *columns = nullptr);
