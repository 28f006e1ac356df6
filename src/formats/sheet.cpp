/*
 * Stores and reads back cells while holding the sheet to its limits on size and text. SetCell
 * checks place and text length before it grows anything, and keeps running totals so that no write
 * has to scan the sheet. Cell and CellText treat places outside the stored rows as empty.
 */
#include "formats/sheet.h"
#include "model/errors.h"
#include "model/numbertext.h"

void TSheet::SetCell(qint64 row, qint64 column, const QVariant &value) {
  if (row < 0 || row >= MaxRows)
    throw EQuoltError(QStringLiteral("sheet \"%1\" has more than %2 rows").arg(Excerpt(Name)).arg(MaxRows));
  if (column < 0 || column >= MaxColumns)
    throw EQuoltError(
        QStringLiteral("sheet \"%1\" has more than %2 columns").arg(Excerpt(Name)).arg(MaxColumns));
  const qint64 length = value.typeId() == QMetaType::QString ? value.toString().size() : 0;
  if (length > MaxTextLength)
    throw EQuoltError(QStringLiteral("a cell of sheet \"%1\" holds more than %2 characters")
                          .arg(Excerpt(Name))
                          .arg(MaxTextLength));
  if (!value.isValid() && (row >= Rows.size() || column >= Rows[row].size()))
    return; // empty stays empty without growing the sheet
  if (row >= Rows.size())
    Rows.resize(row + 1);
  QVariantList &cells = Rows[row];
  if (column >= cells.size()) {
    // Padding cells count too: writing column 9 in a row of 3 cells adds 10 - 3 = 7.
    m_cells += column + 1 - cells.size();
    if (m_cells > MaxCells)
      throw EQuoltError(
          QStringLiteral("sheet \"%1\" has more than %2 cells").arg(Excerpt(Name)).arg(MaxCells));
    cells.resize(column + 1);
  }
  const QVariant &old = cells[column];
  // Replacing a text counts only the difference: 8 characters over 5 add 3. This must be worked
  // out before the assignment below, since old refers to the cell itself.
  const qint64 text = m_text + length - (old.typeId() == QMetaType::QString ? old.toString().size() : 0);
  if (text > MaxTextTotal)
    throw EQuoltError(
        QStringLiteral("sheet \"%1\" is too large: its cells hold more than %2 million characters of text")
            .arg(Excerpt(Name))
            .arg(MaxTextTotal / 1'000'000));
  m_text = text;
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
  Sheets.append(TSheet{});
  Sheets.last().Name = name.left(TSheet::MaxTextLength);
  // The reference holds only until Sheets next grows, which may move its elements.
  return Sheets.last();
}
