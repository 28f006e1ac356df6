#pragma once
#include "model/excerpt.h"
#include <QList>
#include <QString>
#include <QVariant>

// A worksheet held in memory: each cell is a number (double), a text
// (QString) or empty (an invalid QVariant). Readers of every spreadsheet kind
// fill it through SetCell, which keeps a hostile file from claiming more rows,
// columns, cells or text than any packing list needs.
struct TSheet {
  QString Name;
  QList<QVariantList> Rows; // rows may be shorter than others; missing cells are empty

  static constexpr int MaxRows = 100001; // the package cap's worth of items and a title row
  static constexpr int MaxColumns = 1000;
  static constexpr qint64 MaxCells = 2'000'000;
  static constexpr int MaxTextLength = 32767; // what one cell of the common spreadsheet programs holds
  // Characters of all text cells together, each cell counted even where
  // cells share one string: what the items read from them would hold.
  static constexpr qint64 MaxTextTotal = 100'000'000;

  // Stores value at (row, column), both from 0. Throws EQuoltError when the
  // place or the text is beyond the bounds or the sheet would hold more cells
  // or text.
  void SetCell(qint64 row, qint64 column, const QVariant &value);
  QVariant Cell(int row, int column) const;
  // The cell as text: numbers in the C locale's shortest form.
  QString CellText(int row, int column) const;

private:
  qint64 m_cells = 0, m_text = 0;
};

struct TWorkbook {
  QList<TSheet> Sheets;
  static constexpr int MaxSheets = 256;
  // Appends a sheet; throws EQuoltError past MaxSheets.
  TSheet &AddSheet(const QString &name);
};
