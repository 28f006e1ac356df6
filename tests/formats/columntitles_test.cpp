/*
 * Checks how the title of a spreadsheet column is understood: which unit it names and which field
 * it stands for. TitleUnit is asked for one kind of unit at a time and answers with a unit number
 * or -1, reporting through a flag when two units compete. TitleNamesField is asked about one field
 * at a time, so the last test puts every title to all fields. The tests are tables of titles, and
 * a new spelling needs just a new row.
 */
#include "formats/columntitles.h"
#include "settings/translation.h"
#include <gtest/gtest.h>

namespace {

// These are the unit numbers TitleUnit returns, so they must match the numbering of the settings.
// Length unit 4 is left out because no title here leads to it.
constexpr int mm = 0, cm = 1, m = 2, in = 3, ft = 5;
constexpr int g = 0, kg = 1, t = 2, lb = 3;

// Every way a unit is written in a title, in both languages and in either
// case; -1 where the title names no unit of that kind.
TEST(ColumnTitles, UnitsWhereverAndHoweverTheyStand) {
  const struct {
    const char *title;
    TUnitKind kind;
    int unit;
  } cases[] = {
      {"Width mm", TUnitKind::Length, mm},
      {"Width (mm)", TUnitKind::Length, mm},
      {"Width [mm]", TUnitKind::Length, mm},
      {"Width in mm", TUnitKind::Length, mm},
      {"Width(MM)", TUnitKind::Length, mm},
      {"Breite (mm)", TUnitKind::Length, mm},
      {"Höhe in cm", TUnitKind::Length, cm},
      {"Depth cm", TUnitKind::Length, cm},
      {"Height m", TUnitKind::Length, m},
      {"HEIGHT, M", TUnitKind::Length, m},
      {"Width inch", TUnitKind::Length, in},
      {"Width inches", TUnitKind::Length, in},
      {"Width in.", TUnitKind::Length, in},
      {"Breite Zoll", TUnitKind::Length, in},
      {"Depth ft", TUnitKind::Length, ft},
      {"Depth (feet)", TUnitKind::Length, ft},
      {"Weight, kg", TUnitKind::Weight, kg},
      {"Gewicht kg", TUnitKind::Weight, kg},
      {"Weight [KG]", TUnitKind::Weight, kg},
      {"Weight lbs", TUnitKind::Weight, lb},
      {"Weight (lb)", TUnitKind::Weight, lb},
      {"Gewicht in t", TUnitKind::Weight, t},
      {"Weight g", TUnitKind::Weight, g},
      {"Max. Auflast (kg)", TUnitKind::Weight, kg},
      // A unit of the other kind, or none at all.
      {"Width", TUnitKind::Length, -1},
      {"Width kg", TUnitKind::Length, -1},
      {"Weight mm", TUnitKind::Weight, -1},
      {"Weight in", TUnitKind::Weight, -1},
      {"Widthmm", TUnitKind::Length, -1}, // not a word of its own
      {"Tonnage", TUnitKind::Weight, -1},
  };
  for (const auto &c : cases) {
    // Starts as true so that the check below proves TitleUnit clears the flag itself, even when it
    // finds no unit.
    bool ambiguous = true;
    EXPECT_EQ(TitleUnit(QString::fromUtf8(c.title), c.kind, &ambiguous), c.unit) << c.title;
    EXPECT_FALSE(ambiguous) << c.title;
  }
}

// "in" is the inch unless another length unit follows it; a title naming two
// units names none and says it is ambiguous.
TEST(ColumnTitles, InAndTwoUnits) {
  // In "Width in mm" the word "in" is a preposition because mm follows. In "Width mm in" nothing
  // follows it, so it is the inch and competes with mm. The same unit named twice, as in "Width
  // mm, MM", is no conflict.
  const struct {
    const char *title;
    int unit;
    bool ambiguous;
  } cases[] = {
      {"Width in", in, false},       {"Width (in)", in, false},
      {"Width in in", in, false},    {"Width in mm", mm, false},
      {"Width in feet", ft, false},  {"Width mm in", -1, true},
      {"Width (mm) [in]", -1, true}, {"Width in mm/cm", -1, true},
      {"Width mm, MM", mm, false},   {"Width inch (inches)", in, false},
  };
  for (const auto &c : cases) {
    // Starts as false, the opposite of the test above, so the ambiguous rows pass only if
    // TitleUnit sets it.
    bool ambiguous = false;
    EXPECT_EQ(TitleUnit(QLatin1String(c.title), TUnitKind::Length, &ambiguous), c.unit) << c.title;
    EXPECT_EQ(ambiguous, c.ambiguous) << c.title;
  }
}

// Titles name fields in English and German whatever the interface language.
TEST(ColumnTitles, FieldsInBothLanguages) {
  // Several titles may lead to one field, and Length counts as the depth. Some contain a word of
  // another field: "Max. Load on Top kg" has a weight unit but must not be taken for the weight.
  const struct {
    const char *title;
    TSheetField field;
  } cases[] = {
      {"Quantity", FieldQuantity},
      {"Anzahl", FieldQuantity},
      {"description:", FieldDescription},
      {"Beschreibung", FieldDescription},
      {"Width (mm)", FieldWidth},
      {"Breite mm", FieldWidth},
      {"Tiefe cm", FieldDepth},
      {"Höhe", FieldHeight},
      {"Gewicht kg", FieldWeight},
      {"Handling Restrictions", FieldRestrictions},
      {"Ladevorschriften", FieldRestrictions},
      {"IMCO Class", FieldClass},
      {"IMCO-Klasse", FieldClass},
      {"UN Number", FieldUNNumber},
      {"UN-Nummer", FieldUNNumber},
      {"Max. Load on Top kg", FieldMaxLoadOnTop},
      {"Max. Auflast (kg)", FieldMaxLoadOnTop},
      {"Stop", FieldStop},
      {"Entladestelle", FieldStop},
      {"Bezeichnung", FieldDescription},
      {"Length (cm)", FieldDepth},
      {"Länge in mm", FieldDepth},
      {"Qty", FieldQuantity},
      {"Menge", FieldQuantity},
  };
  for (int language : {LanguageEnglish, LanguageGerman}) {
    SetLanguage(language);
    for (const auto &c : cases) {
      // Asking for every field, not just the expected one, also catches a title that two fields
      // would claim.
      for (int f = 0; f < SheetFieldCount; ++f)
        EXPECT_EQ(TitleNamesField(QString::fromUtf8(c.title), TSheetField(f)), f == c.field)
            << c.title << " / " << FieldKey(TSheetField(f)).toStdString() << " in language " << language;
    }
  }
  // The language is shared by the whole test program, so it is set back for the tests that run
  // later.
  SetLanguage(LanguageEnglish);
}

} // namespace
