#pragma once
#include "formats/columntitles.h"
#include "formats/sheet.h"
#include <QStringList>

class TPackingList;
class TPackingListItem;

// The packing list as a sheet, the same for every spreadsheet kind: one row
// per item under the exchange columns quantity, description, shape, width,
// depth, height, weight, handling restrictions, dangerous goods class and UN
// number, and "max. load on top" with its weight unit when an item has a
// load-bearing limit (an empty cell: no limit), and "stop" when an item is
// unloaded at a stop other than the first (an empty cell: stop 1).

// The length unit a sheet is written in: a unit with fractions or feet and
// inches becomes decimal inches or feet, so every size is one number.
int ExchangeLengthUnit(int lengthUnit);

// The exported sheet, named "Quolt": titles in the active language with the
// unit after the size and weight titles; quantity, sizes and weight as number
// cells (a size not above 0 stays empty), the rest as text.
TSheet PackingListToSheet(const TPackingList &list, int lengthUnit, int weightUnit);
// How many items have a text longer than TSheet::MaxTextLength, which the
// sheet cuts to that length.
int ItemsWithCutTexts(const TPackingList &list);

// Which column feeds which item field; -1 for none (quantity 1, empty text,
// size 0).
struct TCsvColumns {
  int Quantity = -1, Description = -1, Shape = -1, Width = -1, Depth = -1, Height = -1, Weight = -1,
      Restrictions = -1, ImdgClass = -1, UNNumber = -1, MaxLoadOnTop = -1, Stop = -1;
};

// Presets every field from the titles: the last column whose title begins
// with one of the field's names in either language (see TitleNamesField).
TCsvColumns PresetColumns(const QStringList &titles);
// The column of a field; -1 for none or a field that is not read.
int ColumnOf(const TCsvColumns &columns, TSheetField field);
// Sets it; false for a field that is not read.
bool SetColumnOf(TCsvColumns &columns, TSheetField field, int column);

// The unit each size and weight column is read in: a length code for the
// sizes, a weight code for the weights; -1 where none is given.
struct TColumnUnits {
  int Width = -1, Depth = -1, Height = -1, Weight = -1, MaxLoadOnTop = -1;
};
// The units the columns' titles name (see TitleUnit).
TColumnUnits TitleUnits(const QStringList &titles, const TCsvColumns &columns);
// The unit each column is read in: the chosen one, else the one its title
// names, else lengthUnit / weightUnit.
TColumnUnits ColumnUnits(const QStringList &titles, const TCsvColumns &columns, const TColumnUnits &chosen,
                         int lengthUnit, int weightUnit);

// The first row's cells as text.
QStringList SheetTitles(const TSheet &sheet);

// Changes the columns named in map, "field=COLUMN,..." with the fields
// quantity, description, shape, width, depth, height, weight, restrictions,
// class, un, maxloadontop and stop, and COLUMN a title (case ignored) or a number from 1; an
// empty COLUMN for none. Throws EQuoltError naming what it does not know,
// and for column 0.
void ApplyColumnMap(const QString &map, const QStringList &titles, TCsvColumns &columns);

// How one row reads.
struct TSheetRowRead {
  bool Skipped = false; // every chosen cell is empty
  int Quantity = 0;
  QString Problem;        // why the row cannot be read; empty when it can
  int ProblemColumn = -1; // the cell that cannot be read; -1 for the row as a whole
};
// Reads row r (from 1) with the given columns and units (see ColumnUnits)
// into item's fields, not its packages or colour.
TSheetRowRead ReadSheetRow(const TSheet &sheet, int r, const TCsvColumns &columns, const TColumnUnits &units,
                           TPackingListItem &item);

// Appends one item per row below the titles (rows whose chosen cells are all
// empty are skipped) with unplaced packages and colour (row number mod 5).
// Number cells are taken as they are; text cells are read as numbers with
// either decimal separator, or as typed sizes with their unit. A size
// column's unit is the one units gives, else the one its title names, else
// lengthUnit / weightUnit. An empty quantity gives an item without packages. A size
// that is no number or below 0, or a quantity past the package cap, throws
// EQuoltError naming the row; the items before it stay.
void ReadPackingListSheet(const TSheet &sheet, TPackingList &list, int lengthUnit, int weightUnit,
                          const TCsvColumns *columns = nullptr, const TColumnUnits *units = nullptr);
