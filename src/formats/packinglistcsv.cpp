/*
 * Turns a packing list into separated text and such text back into a sheet, leaving the meaning of
 * columns and units to the sheet functions on both ways. Writing goes from list to sheet to lines,
 * with numbers and texts formatted apart. Reading is one pass over the characters with a quote
 * state, followed by a copy into cells. Quoted and ParseCsv are a pair: the apostrophe one puts
 * before a formula-like text is what the other removes, so both must use LooksLikeFormula.
 */
#include "formats/packinglistcsv.h"
#include "model/errors.h"
#include "model/numbertext.h"
#include "model/packagecap.h"
#include "model/xmlwriter.h"
#include <QLocale>
#include <charconv>

namespace {

// A text a spreadsheet program would take for a formula (or an apostrophe
// before one, so that the guard below reads back unambiguously).
bool LooksLikeFormula(QStringView field) {
  if (field.isEmpty())
    return false;
  const QChar c = field.front();
  // Leading apostrophes are looked through, so "'=A1" counts as a formula but "'tis" does not.
  // Without this, a text that really begins with "'=" would lose its own apostrophe on reading.
  if (c == QLatin1Char('\''))
    return LooksLikeFormula(field.mid(1));
  return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
         c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Descriptions come from plans and sheets of others: a text that would run
// as a formula is written quoted behind an apostrophe, which spreadsheet
// programs show as text and the reader takes off again.
QString Quoted(const QString &field, QChar separator) {
  // The quotes are needed even where no separator occurs, because the reader removes an apostrophe
  // only from a quoted field.
  if (LooksLikeFormula(field))
    return QStringLiteral("\"'") + QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
  if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
      !field.contains(QLatin1Char('\r')))
    return field;
  QString q = field;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// A plain number as the sheet holds it, every digit it needs to read back as
// the same value (0.0004 t, not 0) and none more; a comma for decimals beside ";".
QString Number(double value, QChar separator) {
  char digits[400]; // any double in fixed notation
  // Without a precision argument std::to_chars gives the shortest digits that read back as the
  // same double, with a dot in every locale.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  QString text = error == std::errc() ? QString::fromLatin1(digits, end - digits) : FormatFileNumber(value);
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  if (separator == QLatin1Char(';'))
    text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

} // namespace

QChar CsvSeparatorForLocale() {
  return QLocale().decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QByteArray PackingListToCsv(const TPackingList &list, int lengthUnit, int weightUnit, QChar separator) {
  const TSheet sheet = PackingListToSheet(list, lengthUnit, weightUnit);
  QStringList lines;
  // The title row sets the width for all rows, so a row with empty cells at its end still gets its
  // separators.
  const int columns = int(sheet.Rows.first().size());
  for (int r = 0; r < sheet.Rows.size(); ++r) {
    QStringList fields;
    for (int c = 0; c < columns; ++c) {
      const QVariant cell = sheet.Cell(r, c);
      fields << (cell.typeId() == QMetaType::Double ? Number(cell.toDouble(), separator)
                                                    : Quoted(cell.toString(), separator));
    }
    lines << fields.join(separator);
  }
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void ExportPackingListCsv(const TPackingList &list, const QString &fileName, int lengthUnit, int weightUnit) {
  WriteFileSafely(fileName, PackingListToCsv(list, lengthUnit, weightUnit, CsvSeparatorForLocale()));
}

QList<QStringList> ParseCsv(const QByteArray &bytes, QChar *separatorOut) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  // Without a line feed, indexOf gives -1 and left() then takes the whole text. A tie goes to the
  // comma: "a;b,c" has one of each and is split at the comma.
  const QString firstLine = text.left(text.indexOf(QLatin1Char('\n')));
  const QChar separator = firstLine.count(QLatin1Char(';')) > firstLine.count(QLatin1Char(','))
                              ? QLatin1Char(';')
                              : QLatin1Char(',');
  if (separatorOut)
    *separatorOut = separator;
  QList<QStringList> rows;
  QStringList row;
  QString field;
  // "any" says the current row has begun, and "fieldQuoted" that the current field had quotes,
  // even after they closed.
  bool quoted = false, any = false, fieldQuoted = false;
  qint64 cells = 0;
  auto endField = [&] {
    if (fieldQuoted && field.startsWith(QLatin1Char('\'')) && LooksLikeFormula(QStringView(field).mid(1)))
      field.remove(0, 1);
    fieldQuoted = false;
    if (row.size() >= TSheet::MaxColumns)
      throw EQuoltError(
          QStringLiteral("row %1 has more than %2 columns").arg(rows.size() + 1).arg(TSheet::MaxColumns));
    if (++cells > TSheet::MaxCells)
      throw EQuoltError(QStringLiteral("more than %1 cells").arg(TSheet::MaxCells));
    row << field;
    field.clear();
  };
  auto endRow = [&] {
    endField();
    // The check runs before the row is added, so kPackageCap + 1 rows fit: the title row and one
    // per possible item.
    if (rows.size() > kPackageCap)
      throw EQuoltError(QStringLiteral("more than %1 rows").arg(kPackageCap));
    rows << row;
    row.clear();
    any = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Inside quotes separators and line ends are plain text, and a doubled quote gives one. The
    // carriage return is dropped only outside quotes.
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
        field += c, ++i;
      else if (c == QLatin1Char('"'))
        quoted = false;
      else
        field += c;
      continue;
    }
    if (c == QLatin1Char('"'))
      quoted = any = fieldQuoted = true;
    else if (c == separator)
      endField(), any = true;
    else if (c == QLatin1Char('\n'))
      endRow();
    else if (c != QLatin1Char('\r'))
      field += c, any = true;
  }
  // Takes in a last line without a line feed. A last line of just "" leaves field and row empty,
  // and only "any" keeps it.
  if (any || !field.isEmpty() || !row.isEmpty())
    endRow();
  return rows;
}

TSheet CsvToSheet(const QByteArray &bytes, const QString &name) {
  QList<QStringList> rows = ParseCsv(bytes);
  TSheet sheet;
  sheet.Name = name;
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].isEmpty())
        sheet.SetCell(r, c, rows[r][c]);
    // Releases each parsed row once its cells are handed over, so a large file does not keep both
    // forms complete.
    rows[r].clear();
  }
  return sheet;
}

void ReadPackingListCsv(const QByteArray &bytes, TPackingList &list, int lengthUnit, int weightUnit,
                        const TCsvColumns *columns) {
  ReadPackingListSheet(CsvToSheet(bytes), list, lengthUnit, weightUnit, columns);
}
