#pragma once
#include <QString>
#include <QStringList>

// What the titles of a sheet's columns say: which item field a column feeds
// and which unit its sizes or weights are in. Titles are matched against the
// English and the German names of every field whatever the interface
// language, since workbooks travel between users of both.

enum TSheetField {
  FieldQuantity,
  FieldDescription,
  FieldShape,
  FieldWidth,
  FieldDepth,
  FieldHeight,
  FieldWeight,
  FieldRestrictions,
  FieldClass,
  FieldUNNumber,
  FieldMaxLoadOnTop,
  FieldStop,
  SheetFieldCount
};

enum class TUnitKind { None, Length, Weight };

// Sizes are lengths; weight and the load on top are weights; the rest none.
TUnitKind UnitKindOf(TSheetField field);

// The field's name as quolt-cli --map and the JSON of info name it
// ("quantity", "width", "un", "maxloadontop"...).
QString FieldKey(TSheetField field);

// Every name a title may begin with to name the field: the English and the
// German text and, with a language file, that file's text; without "&" or a
// final ":".
QStringList FieldNames(TSheetField field);

// A text of the tables as the English, the German and the current language
// have it (without "&" or a final ":"), each once.
QStringList BothLanguages(int textId);

// Whether the title begins with one of the field's names, case ignored.
bool TitleNamesField(const QString &title, TSheetField field);

// The unit a title names, as a length code (mm 0, cm 1, m 2, in 3, ft 5) or
// a weight code (g 0, kg 1, t 2, lb 3) for kind; -1 when it names none of
// that kind. The unit is a word of its own anywhere in the title, in any
// case and however it is set off: "Width mm", "Width (mm)", "Width [mm]",
// "Width in mm", "Weight, kg", "Gewicht kg"; written out or short ("inch",
// "inches", "feet", "lbs", "Zoll", "Pfund"). The word "in" is the inch
// unless another length unit follows it: then it is the preposition
// ("Width in mm" is millimetres, "Width in" and "Width (in)" are inches).
// A title that names two different units names none: ambiguous is set and
// the unit must be chosen.
int TitleUnit(const QString &title, TUnitKind kind, bool *ambiguous = nullptr);

// The unit's short name ("mm", "lb"); empty for an unknown code.
QString UnitName(TUnitKind kind, int unit);
// The unit code of a short name as TitleUnit reads it ("mm", "inches"...); -1 if none.
int UnitByWord(const QString &word, TUnitKind kind);
