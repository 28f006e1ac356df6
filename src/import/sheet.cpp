/*
 * Stores cells in rows that grow on demand and throws EQuoltError once a bound on rows, columns,
 * text, cells or sheets is passed. A row is only as long as its furthest written column needs, so
 * a read beyond it gives an invalid QVariant instead of an error.
 */
#include "sheet.h"
#include "errors.h"
#include "numbertext.h"

void TSheet::SetCell(qint64 row, qint64 column, const QVariant &value) {
  if (row < 0 || row >= MaxRows)
    throw EQuoltError(QStringLiteral("sheet \"%1\" has more than %2 rows").arg(Name).arg(MaxRows));
  if (column < 0 || column >= MaxColumns)
    throw EQuoltError(QStringLiteral("sheet \"%1\" has more than %2 columns").arg(Name).arg(MaxColumns));
  if (value.typeId() == QMetaType::QString && value.toString().size() > MaxTextLength)
    throw EQuoltError(QStringLiteral("a cell of sheet \"%1\" holds more than %2 characters").arg(Name).arg(MaxTextLength));
  // The row test must come first, as it keeps Rows[row] from being indexed past the end. An
  // invalid value inside the grid goes on and clears its cell.
  if (!value.isValid() && (row >= Rows.size() || column >= Rows[row].size()))
    return; // empty stays empty without growing the sheet
  if (row >= Rows.size())
    Rows.resize(row + 1);
  QVariantList &cells = Rows[row];
  if (column >= cells.size()) {
    // Padding counts too: column 4 in a row of 2 cells adds 4 + 1 - 2 = 3.
    m_cells += column + 1 - cells.size();
    if (m_cells > MaxCells)
      throw EQuoltError(QStringLiteral("sheet \"%1\" has more than %2 cells").arg(Name).arg(MaxCells));
    cells.resize(column + 1);
  }
  cells[column] = value;
}

QVariant TSheet::Cell(int row, int column) const {
  if (row < 0 || row >= Rows.size() || column < 0 || column >= Rows[row].size())
    return {};
  return Rows[row][column];
}

QString TSheet::CellText(int row, int column) const {
  const QVariant v = Cell(row, column);
  if (v.typeId() == QMetaType::Double)
    return FormatFileNumber(v.toDouble());
  return v.toString();
}

TSheet &TWorkbook::AddSheet(const QString &name) {
  if (Sheets.size() >= MaxSheets)
    throw EQuoltError(QStringLiteral("more than %1 sheets").arg(MaxSheets));
  // The returned reference points into Sheets, so it may dangle after the next AddSheet.
  Sheets.append(TSheet{});
  Sheets.last().Name = name.left(TSheet::MaxTextLength);
  return Sheets.last();
}
