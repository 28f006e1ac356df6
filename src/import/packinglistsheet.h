#pragma once
#include "import/sheet.h"
#include <QStringList>

class TPackingList;

// The packing list as a sheet, the same for every spreadsheet kind: one row
// per item under the exchange columns quantity, description, shape, width,
// depth, height, weight, handling restrictions, dangerous goods class and UN
// number, and "max. load on top" with its weight unit when an item has a
// load-bearing limit (an empty cell: no limit).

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
      Restrictions = -1, ImdgClass = -1, UNNumber = -1, MaxLoadOnTop = -1;
};

// The column whose title begins with label (ignoring case and a first "&" or
// final ":" in the label); the last such column wins, -1 when none does.
int PresetColumn(const QStringList &titles, const QString &label);
// Presets every field from the titles by the current language's texts.
TCsvColumns PresetColumns(const QStringList &titles);
// The first row's cells as text.
QStringList SheetTitles(const TSheet &sheet);

// Changes the columns named in map, "field=COLUMN,..." with the fields
// quantity, description, shape, width, depth, height, weight, restrictions,
// class, un and maxloadontop, and COLUMN a title (case ignored) or a number from 1; an
// empty COLUMN for none. Throws EQuoltError naming what it does not know,
// and for column 0.
void ApplyColumnMap(const QString &map, const QStringList &titles, TCsvColumns &columns);

// Appends one item per row below the titles (rows whose chosen cells are all
// empty are skipped) with unplaced packages and colour (row number mod 5).
// Number cells are taken as they are; text cells are read as numbers with
// either decimal separator, or as typed sizes with their unit. A size
// column's unit comes from its title when it names one, else lengthUnit /
// weightUnit. An empty quantity gives an item without packages. A size
// that is no number or below 0, or a quantity past the package cap, throws
// EQuoltError naming the row; the items before it stay.
void ReadPackingListSheet(const TSheet &sheet, TPackingList &list, int lengthUnit, int weightUnit,
                          const TCsvColumns *columns = nullptr);
