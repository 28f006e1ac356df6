/*
 * Decides from a column title which item field it names and which unit it carries. Field names
 * come from the English, German and current text tables, or from the field table here, and a title
 * names a field by beginning with one of them. For the unit the title is cut into words, and each
 * is looked up among the words of the wanted kind. Nothing is kept between calls.
 */
#include "formats/columntitles.h"
#include "settings/texttables.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <algorithm>
#include <span>

namespace {

// A row of kFields, which is indexed directly by TSheetField: the rows must stand in the order of
// the enum, and a new field needs its row at the same place.
struct TFieldInfo {
  const char *key;
  int textId; // 0: the names below only
  // Null where textId is set; FieldNames reads them only when it is 0.
  const char *english, *german;
  TUnitKind kind;
};

// The fields without a text of their own are named here in both languages.
const TFieldInfo kFields[SheetFieldCount] = {
    {"quantity", 5002, nullptr, nullptr, TUnitKind::None},
    {"description", 5003, nullptr, nullptr, TUnitKind::None},
    {"shape", 5009, nullptr, nullptr, TUnitKind::None},
    {"width", 5004, nullptr, nullptr, TUnitKind::Length},
    {"depth", 5005, nullptr, nullptr, TUnitKind::Length},
    {"height", 5006, nullptr, nullptr, TUnitKind::Length},
    {"weight", 5007, nullptr, nullptr, TUnitKind::Weight},
    {"restrictions", 5010, nullptr, nullptr, TUnitKind::None},
    {"class", 5031, nullptr, nullptr, TUnitKind::None},
    {"un", 5032, nullptr, nullptr, TUnitKind::None},
    {"maxloadontop", 0, "Max. Load on Top", "Max. Auflast", TUnitKind::Weight},
    {"stop", 0, "Stop", "Entladestelle", TUnitKind::None},
};

// A binary search, so the table must be sorted by ascending id. An unknown id gives an empty
// string, which BothLanguages drops.
QString FromTable(std::span<const TTextEntry> table, int id) {
  const auto at = std::lower_bound(table.begin(), table.end(), id,
                                   [](const TTextEntry &e, int key) { return e.id < key; });
  // lower_bound stops at the first id not below the wanted one, which may be a larger one.
  return at != table.end() && at->id == id ? QString::fromUtf8(at->text) : QString();
}

// Trimmed before the colon is looked for and again after it is cut, so "Stop : " becomes "Stop".
QString AsTitle(const QString &text) {
  QString name = StripFirstAmpersand(text).trimmed();
  if (name.endsWith(QLatin1Char(':')))
    name.chop(1);
  return name.trimmed();
}

// word must be lower case and, to be found by TitleUnit, made of letters only, because the title's
// words arrive that way. unit is the code listed at TitleUnit's declaration.
struct TUnitWord {
  const char *word;
  int unit;
};

const TUnitWord kLengthWords[] = {
    {"mm", 0},          {"millimetre", 0}, {"millimetres", 0}, {"millimeter", 0},  {"millimeters", 0},
    {"millimetern", 0}, {"cm", 1},         {"centimetre", 1},  {"centimetres", 1}, {"centimeter", 1},
    {"centimeters", 1}, {"zentimeter", 1}, {"zentimetern", 1}, {"m", 2},           {"metre", 2},
    {"metres", 2},      {"meter", 2},      {"meters", 2},      {"metern", 2},      {"in", 3},
    {"inch", 3},        {"inches", 3},     {"zoll", 3},        {"ft", 5},          {"foot", 5},
    {"feet", 5},        {"fuss", 5},       {"fuß", 5}};

// No "ton": the short ton of 907 kg and the tonne would be mistaken for each other.
const TUnitWord kWeightWords[] = {
    {"g", 0},     {"gram", 0},     {"grams", 0},     {"gramme", 0},     {"grammes", 0},   {"gramm", 0},
    {"kg", 1},    {"kilogram", 1}, {"kilograms", 1}, {"kilogramme", 1}, {"kilogramm", 1}, {"kilo", 1},
    {"kilos", 1}, {"t", 2},        {"tonne", 2},     {"tonnes", 2},     {"tonnen", 2},    {"lb", 3},
    {"lbs", 3},   {"pound", 3},    {"pounds", 3},    {"pfund", 3}};

// The words of a title: runs of letters, lower case.
QStringList Words(const QString &title) {
  // Anything that is not a letter ends a word, digits and brackets included: "Width (mm)" gives
  // "width" and "mm".
  QStringList words;
  QString word;
  for (const QChar c : title) {
    if (c.isLetter()) {
      word += c.toLower();
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  // A title that ends in a letter has no separator to close its last word.
  if (!word.isEmpty())
    words << word;
  return words;
}

} // namespace

// SheetFieldCount and values outside the enum give None instead of a read past the table.
TUnitKind UnitKindOf(TSheetField field) {
  return field >= 0 && field < SheetFieldCount ? kFields[field].kind : TUnitKind::None;
}

QString FieldKey(TSheetField field) {
  return field >= 0 && field < SheetFieldCount ? QLatin1String(kFields[field].key) : QString();
}

QStringList BothLanguages(int textId) {
  QStringList names = {AsTitle(FromTable(EnglishTextTable(), textId)),
                       AsTitle(FromTable(GermanTextTable(), textId)), AsTitle(Text(textId))};
  // An empty name must not stay in the list: every title begins with it, so TitleNamesField would
  // match anything.
  names.removeAll(QString());
  // The current language is often one of the two, which would list its name twice.
  names.removeDuplicates();
  return names;
}

QStringList FieldNames(TSheetField field) {
  if (field < 0 || field >= SheetFieldCount)
    return {};
  const TFieldInfo &f = kFields[field];
  return f.textId ? BothLanguages(f.textId)
                  : QStringList{QString::fromUtf8(f.english), QString::fromUtf8(f.german)};
}

// Titles other programs and people write for a field, besides its names.
QStringList CommonTitles(TSheetField field) {
  // These widen TitleNamesField only; FieldNames does not list them.
  switch (field) {
  case FieldQuantity: return {QStringLiteral("Qty"), QStringLiteral("Menge")};
  case FieldDescription: return {QStringLiteral("Bezeichnung")};
  case FieldDepth: // the long side
    return {QStringLiteral("Length"), QString::fromUtf8("Länge")};
  default: return {};
  }
}

// Only the beginning is compared, with no check that a word ends there: "Stop no." and "Stops"
// both name FieldStop. Blanks before the title do not count.
bool TitleNamesField(const QString &title, TSheetField field) {
  const QString text = title.trimmed();
  const QStringList names = FieldNames(field) + CommonTitles(field);
  return std::any_of(names.begin(), names.end(),
                     [&](const QString &name) { return text.startsWith(name, Qt::CaseInsensitive); });
}

// For TUnitKind::None the list is empty, so the answer is -1.
int UnitByWord(const QString &word, TUnitKind kind) {
  const std::span<const TUnitWord> words =
      kind == TUnitKind::Length   ? std::span<const TUnitWord>(kLengthWords)
      : kind == TUnitKind::Weight ? std::span<const TUnitWord>(kWeightWords)
                                  : std::span<const TUnitWord>();
  // Words from TitleUnit are lower case already; this serves callers that pass a name as typed.
  const QString lower = word.trimmed().toLower();
  for (const TUnitWord &w : words)
    if (lower == QString::fromUtf8(w.word))
      return w.unit;
  return -1;
}

// Goes through all the words even after a hit, because a second, different unit makes the title
// ambiguous. "Width in mm" gives 0, as "in" is skipped; "Width (in)" gives 3; "Width cm/in" finds
// 1 and then 3, so it gives -1 with ambiguous set.
int TitleUnit(const QString &title, TUnitKind kind, bool *ambiguous) {
  // Cleared first, so -1 with false means no unit was found and -1 with true means two were.
  if (ambiguous)
    *ambiguous = false;
  const QStringList words = Words(title);
  int found = -1;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const int unit = UnitByWord(words[i], kind);
    if (unit < 0)
      continue;
    // "in" before another length unit is the preposition of "Width in mm".
    if (kind == TUnitKind::Length && words[i] == QLatin1String("in") &&
        std::any_of(words.begin() + i + 1, words.end(),
                    [](const QString &w) { return UnitByWord(w, TUnitKind::Length) >= 0; }))
      continue;
    // The same unit named twice, as in "mm (millimetres)", is no conflict.
    if (found >= 0 && found != unit) {
      if (ambiguous)
        *ambiguous = true;
      return -1;
    }
    found = unit;
  }
  return found;
}

QString UnitName(TUnitKind kind, int unit) {
  return (kind == TUnitKind::Length   ? LengthSuffix(unit)
          : kind == TUnitKind::Weight ? WeightSuffix(unit)
                                      : QString())
      .trimmed();
}
