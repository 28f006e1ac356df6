#pragma once
#include "formats/packinglistsheet.h"
#include <QList>

class TContainerTypes;
class TPackingList;

// One row below the titles as the import will read it.
struct TPreviewRow {
  int SheetRow = 0;       // from 0, the titles being row 0
  bool Skipped = false;   // every chosen cell is empty
  QString Problem;        // why it cannot be read; empty when it can
  int ProblemColumn = -1; // the sheet column of the cell that cannot be read; -1 for the row
  int Quantity = 0;
  QString Description, ImdgClass, UNNumber;
  float Width = 0, Depth = 0, Height = 0, Weight = 0; // mm and kg
  std::uint8_t Shape = 0, Flags = 0;
};

// What an import of the whole sheet adds.
struct TSheetPreview {
  QList<TPreviewRow> Rows; // the first rows, as many as asked for
  int Items = 0;
  qint64 Packages = 0;
  int Skipped = 0, Unreadable = 0;
};

// The import of one sheet as the import window sets it up, without a
// display: which column feeds each field and in which unit each size and
// weight column is read. It starts from the mapping remembered for the same
// titles, else from the titles; a size or weight column whose title names no
// unit starts on the unit chosen last time for such a column, millimetres and
// kilograms before any, never silently the interface's.
class TSheetImport {
public:
  explicit TSheetImport(const TSheet &sheet);

  const QStringList &Titles() const { return m_titles; }
  const TCsvColumns &Columns() const { return m_columns; }
  // Whether the mapping came from an earlier import of the same titles.
  bool Remembered() const { return m_remembered; }

  int Column(TSheetField field) const { return ColumnOf(m_columns, field); }
  // Chooses a column (-1 for none); its unit becomes the one the new
  // column's title names, else the one chosen last for such columns.
  void SetColumn(TSheetField field, int column);

  // The unit a size or weight field is read in (-1 for other fields), and
  // whether its column's title names it.
  int Unit(TSheetField field) const;
  bool UnitFromTitle(TSheetField field) const;
  void SetUnit(TSheetField field, int unit);
  const TColumnUnits &Units() const { return m_units; }

  // Reads every row as the import would, keeping the first maxRows.
  TSheetPreview Preview(int maxRows) const;
  // True when the sheet gives packages and none of them fits any of the
  // container types in any position: a sign of sizes read in the wrong unit.
  bool NoPackageFits(const TContainerTypes &types) const;

  // Appends the items (see ReadPackingListSheet) and remembers the mapping
  // for these titles and the units chosen for columns whose titles name none.
  // Returns why the mapping could not be remembered (the settings cannot be
  // written: a full disk); empty when it was. The items are appended either way.
  [[nodiscard]] QString Import(TPackingList &list) const;

  // The most mappings kept; the oldest is forgotten first, also of a list
  // that holds more (stored by hand, or by an earlier version).
  static constexpr int MaxRemembered = 50;

private:
  QString Remember() const;

  const TSheet &m_sheet;
  QStringList m_titles;
  TCsvColumns m_columns;
  TColumnUnits m_units, m_untitled;
  bool m_remembered = false;
};
