/*
 * Converts between a packing list and a sheet of cells whose first row holds titles. Stored sizes
 * are in mm and weights in kg; the two factor tables scale them to and from a column's unit.
 * Reading settles the columns first, then the unit of each, and then takes one row at a time:
 * ReadSheetRow fills an item and reports a problem with its column, and ReadPackingListSheet turns
 * that into an error naming the row. Writing uses titles and words that the reading side
 * recognises again.
 */
#include "formats/packinglistsheet.h"
#include "formats/columntitles.h"
#include "formats/packagebudget.h"
#include "model/errors.h"
#include "model/numbertext.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Millimetres per length unit and kilograms per weight unit, by code.
constexpr double kMillimetres[LengthUnitCount] = {1, 10, 1000, 25.4, 25.4, 304.8, 304.8, 25.4, 25.4};
// Reading multiplies by an entry and writing divides by it, so 500 in unit 0 is 0.5 kg and 2500 kg
// in unit 2 is 2.5.
constexpr double kKilograms[WeightUnitCount] = {0.001, 1, 1000, kKilogramsPerPound};

// A value (mm or kg) in a unit of perUnit mm or kg: the shortest decimal
// that the readers turn back into the same float (times perUnit), so
// 12345.67 kg is not written as 12345.669921875 and 0.4 kg is 0.0004 t.
double InUnit(float value, double perUnit) {
  const double exact = value / perUnit;
  if (!std::isfinite(exact))
    return exact;
  // Tries one significant digit, then two, up to sixteen, and stops at the first that returns the
  // stored float. For 0.4 kg in unit 2 one digit is enough: 0.0004 times 1000 gives the same float
  // as 0.4. If none fits, the full double is used.
  for (int digits = 1; digits < 17; ++digits) {
    char text[40];
    // The text is read back by strtod under the same C locale, so the decimal sign matches
    // whatever it is.
    std::snprintf(text, sizeof text, "%.*g", digits, exact);
    const double shorter = std::strtod(text, nullptr);
    if (static_cast<float>(shorter * perUnit) == value)
      return shorter;
  }
  return exact;
}

int WeightUnitOrKg(int unit) {
  return unit >= 0 && unit < WeightUnitCount ? unit : 1;
}

QString Title(int id) {
  return StripFirstAmpersand(Text(id));
}

// The names are joined with ", " for people to read; FlagsOf finds them again by searching the
// text, so neither the order nor the separator matters to it.
QString Restrictions(const TPackingListItem &item) {
  QStringList texts;
  if (item.HasFlag(NoTurn))
    texts << Title(5014);
  if (item.HasFlag(NoTilt))
    texts << Title(5011);
  if (item.HasFlag(BottomMost))
    texts << Title(5012);
  if (item.HasFlag(TopMost))
    texts << Title(5013);
  return texts.join(QStringLiteral(", ")).trimmed();
}

// A shape that is neither pallet nor cylinder is written as a box. The word is in the current
// language, while ShapeOf accepts both.
QString ShapeText(int shape) {
  return Text(shape == ShapePallet ? 8202 : shape == ShapeCylinder ? 8201 : 8200);
}

// Whether text holds one of the names the text id has in either language.
bool ContainsEither(const QString &text, int id) {
  const QStringList names = BothLanguages(id);
  return std::any_of(names.begin(), names.end(),
                     [&](const QString &name) { return text.contains(name, Qt::CaseInsensitive); });
}

// Compares the whole text, unlike ContainsEither, so a shape name inside a longer text does not
// count.
bool IsEither(const QString &text, int id) {
  return BothLanguages(id).contains(text, Qt::CaseInsensitive);
}

// The member of TCsvColumns each field has; null for a field not read yet.
int TCsvColumns::*ColumnMember(TSheetField field) {
  // Indexed by TSheetField, so the entries must stay in the order of that enumeration. A field
  // added at its end without an entry here gets a null pointer, which callers treat as a field
  // that cannot be mapped.
  static int TCsvColumns::*const kMembers[SheetFieldCount] = {
      &TCsvColumns::Quantity, &TCsvColumns::Description,  &TCsvColumns::Shape,
      &TCsvColumns::Width,    &TCsvColumns::Depth,        &TCsvColumns::Height,
      &TCsvColumns::Weight,   &TCsvColumns::Restrictions, &TCsvColumns::ImdgClass,
      &TCsvColumns::UNNumber, &TCsvColumns::MaxLoadOnTop, &TCsvColumns::Stop};
  return field >= 0 && field < SheetFieldCount ? kMembers[field] : nullptr;
}

// The unit a column's title names; -1 without a column or unit.
int UnitOfColumn(const QStringList &titles, int column, TUnitKind kind) {
  return column >= 0 && column < titles.size() ? TitleUnit(titles[column], kind) : -1;
}

bool IsNumber(const QVariant &cell) {
  return cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int;
}

// Trimming makes a cell of blanks count as empty wherever a row is checked.
QString CellText(const TSheet &sheet, int row, int column) {
  return sheet.CellText(row, column).trimmed();
}

// A number cell as a message quotes it: every digit it holds, so that
// 999.0000001 is not quoted as a valid 999.
QString NumberEcho(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A cell as a message quotes it.
QString CellEcho(const TSheet &sheet, int row, int column) {
  const QVariant cell = sheet.Cell(row, column);
  return IsNumber(cell) ? NumberEcho(cell.toDouble()) : Excerpt(CellText(sheet, row, column));
}

// A size from a cell: a number cell in the unit as it is; text as a plain
// number (either decimal separator) in the unit, or typed with its own unit.
// Empty gives 0.
double Amount(const TSheet &sheet, int row, int column, double perUnit,
              float (*parse)(const QString &, float), const char *what) {
  const QVariant cell = sheet.Cell(row, column);
  QString text;
  double value = 0;
  if (IsNumber(cell)) {
    // Multiplied as a double and narrowed to float only by the caller, which is the rounding
    // InUnit tested its digits against.
    value = cell.toDouble() * perUnit;
    text = NumberEcho(cell.toDouble());
  } else {
    text = cell.toString().trimmed();
    if (text.isEmpty())
      return 0;
    QString plain = text;
    // A comma becomes the decimal point only if the text has no point: "1,2" in a metre column is
    // 1.2 and gives 1200 mm.
    if (!plain.contains(QLatin1Char('.')))
      plain.replace(QLatin1Char(','), QLatin1Char('.'));
    // As a double, as number cells are: the writers' digits are meant for that.
    const double number = ParseFileDoubleOr(plain, std::nan(""));
    // The text with its own unit goes to parse, whose result is not scaled by perUnit again. NaN
    // is the fallback, so a text that cannot be parsed fails the check below instead of passing as
    // 0.
    value = std::isfinite(number) ? number * perUnit : parse(text, std::nanf(""));
  }
  // The range is checked after conversion, in mm or kg, so the same bound holds whatever unit the
  // column has.
  if (!std::isfinite(value) || value < 0 || value > 1e9)
    throw EQuoltError(QStringLiteral("'%1' is not a valid %2").arg(Excerpt(text), QLatin1String(what)));
  return value;
}

int Quantity(const TSheet &sheet, int row, int column) {
  const QVariant cell = sheet.Cell(row, column);
  if (IsNumber(cell)) {
    const double q = cell.toDouble();
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    // The upper bound also keeps the cast to int in range.
    if (!(q >= 0 && q <= kPackageCap && q == std::floor(q)))
      throw EQuoltError(QStringLiteral("'%1' is not a valid quantity").arg(NumberEcho(q)));
    return int(q);
  }
  const QString text = cell.toString().trimmed();
  // An empty cell means no packages, whereas a sheet without a quantity column gives 1 per row in
  // ReadSheetRow.
  if (text.isEmpty())
    return 0;
  bool ok = false;
  // Text must be a plain integer, so "2.0" is refused here though a number cell holding 2.0
  // passes. The cap is left to the package budget.
  const int q = text.toInt(&ok);
  if (!ok || q < 0)
    throw EQuoltError(QStringLiteral("'%1' is not a valid quantity").arg(Excerpt(text)));
  return q;
}

// An empty cell is the first stop.
int Stop(const TSheet &sheet, int row, int column) {
  const QVariant cell = sheet.Cell(row, column);
  const QString text = CellText(sheet, row, column);
  if (text.isEmpty())
    return 1;
  bool ok = IsNumber(cell);
  // Text is read as a double and then checked to be whole, so "2.0" gives stop 2 and "2.5" is
  // refused.
  const double stop = ok ? cell.toDouble() : text.toDouble(&ok);
  if (!ok || !(stop >= 1 && stop <= kStopCap && stop == std::floor(stop)))
    throw EQuoltError(QStringLiteral("'%1' is not a valid stop (a whole number from 1 to %2)")
                          .arg(CellEcho(sheet, row, column))
                          .arg(kStopCap));
  return int(stop);
}

// Each restriction is searched for on its own, so several may stand in one cell in any order.
// Other words are ignored, not refused.
std::uint8_t FlagsOf(const QString &text) {
  std::uint8_t flags = 0;
  if (ContainsEither(text, 5014))
    flags |= NoTurn;
  if (ContainsEither(text, 5011))
    flags |= NoTilt;
  if (ContainsEither(text, 5012))
    flags |= BottomMost;
  if (ContainsEither(text, 5013))
    flags |= TopMost;
  return flags;
}

// The shape a cell names: the program's words in either language or a
// common other word for one; an empty cell is a box. Any other word is
// refused: taken for a box, a drum would be planned as one.
std::uint8_t ShapeOf(const QString &text) {
  static const QStringList barrels = {"cylinder", "drum", "roll", "zylinder", "rolle"},
                           boxes = {"carton", "crate", "case", "karton", "kasten"}, pallets = {"skid"};
  if (text.isEmpty() || IsEither(text, 8200) || boxes.contains(text, Qt::CaseInsensitive))
    return ShapeBox;
  if (IsEither(text, 8202) || pallets.contains(text, Qt::CaseInsensitive))
    return ShapePallet;
  if (IsEither(text, 8201) || barrels.contains(text, Qt::CaseInsensitive))
    return ShapeCylinder;
  // The four texts are filled in by one arg() call, so a "%2" inside the quoted cell stays as it
  // is.
  throw EQuoltError(QStringLiteral("'%1' is not a shape (%2, %3 or %4)")
                        .arg(Excerpt(text), Text(8200), Text(8201), Text(8202)));
}

} // namespace

// Units that share a factor in kMillimetres are merged into one: 4, 7 and 8 become 3 (25.4 mm),
// and 6 becomes 5 (304.8 mm). The numbers written therefore keep their scale. An unknown code
// becomes 0, millimetres.
int ExchangeLengthUnit(int unit) {
  switch (unit) {
  case 4:
  case 7:
  case 8: return 3;
  case 6: return 5;
  default: return unit >= 0 && unit < LengthUnitCount ? unit : 0;
  }
}

TSheet PackingListToSheet(const TPackingList &list, int lengthUnit, int weightUnit) {
  const int lu = ExchangeLengthUnit(lengthUnit), wu = WeightUnitOrKg(weightUnit);
  TSheet sheet;
  sheet.Name = QStringLiteral("Quolt");
  // The order here must match that of the cells built for each item below, including the optional
  // columns: first the load limit, then the stop.
  QStringList titles = {Title(5002),
                        Title(5003),
                        Title(5009),
                        Title(5004) + LengthSuffix(lu),
                        Title(5005) + LengthSuffix(lu),
                        Title(5006) + LengthSuffix(lu),
                        Title(5007) + WeightSuffix(wu),
                        Title(5010),
                        Title(5031),
                        Title(5032)};
  // The load-bearing limit has its column only when an item has one: every
  // list without limits is written as before.
  const bool limits = std::any_of(list.List().begin(), list.List().end(),
                                  [](const TPackingListItem *item) { return item->HasLoadLimit(); });
  if (limits)
    titles << Title(5015) + WeightSuffix(wu);
  // Likewise the stop: a list delivered to one place is written as before.
  const bool stops = std::any_of(list.List().begin(), list.List().end(),
                                 [](const TPackingListItem *item) { return item->Stop != 1; });
  if (stops)
    titles << Title(5019);
  for (int c = 0; c < titles.size(); ++c)
    sheet.SetCell(0, c, titles[c]);
  // A size of 0 is left empty, and Amount reads an empty cell as 0 again. Weight does not go
  // through this, so a weight of 0 is written as a number.
  auto size = [&](float mm) { return mm > 0 ? QVariant(InUnit(mm, kMillimetres[lu])) : QVariant(); };
  auto text = [](const QString &s) {
    // Longer texts are cut to what a cell may hold; ItemsWithCutTexts counts the items this
    // affects.
    return s.isEmpty() ? QVariant() : QVariant(s.left(TSheet::MaxTextLength));
  };
  int row = 1;
  for (const TPackingListItem *item : list.List()) {
    QVariantList cells = {double(item->Quantity()),
                          text(item->Description),
                          ShapeText(item->Shape),
                          size(item->Width),
                          size(item->Depth),
                          size(item->Height),
                          InUnit(item->Weight, kKilograms[wu]),
                          text(Restrictions(*item)),
                          text(item->IMDGClass),
                          text(item->UNNumber)};
    // An item without a limit gets an empty cell, not 0, because 0 is read back as "nothing on
    // top".
    if (limits)
      cells << (item->HasLoadLimit() ? QVariant(InUnit(item->MaxLoadOnTop, kKilograms[wu])) : QVariant());
    if (stops)
      cells << QVariant(double(item->Stop));
    for (int c = 0; c < cells.size(); ++c)
      sheet.SetCell(row, c, cells[c]);
    ++row;
  }
  return sheet;
}

// Takes the longest of the three free texts, so an item with two cut texts counts once. The
// comparison adds 1 or 0.
int ItemsWithCutTexts(const TPackingList &list) {
  int cut = 0;
  for (const TPackingListItem *item : list.List())
    cut += std::max({item->Description.size(), item->IMDGClass.size(), item->UNNumber.size()}) >
           TSheet::MaxTextLength;
  return cut;
}

// Each field is matched against each title, so one column can serve two fields if its title names
// both. A field that no title names keeps its default.
TCsvColumns PresetColumns(const QStringList &titles) {
  TCsvColumns c;
  for (int f = 0; f < SheetFieldCount; ++f)
    for (int i = 0; i < titles.size(); ++i)
      if (ColumnMember(TSheetField(f)) && TitleNamesField(titles[i], TSheetField(f)))
        c.*ColumnMember(TSheetField(f)) = i; // the last such column wins
  return c;
}

int ColumnOf(const TCsvColumns &columns, TSheetField field) {
  return ColumnMember(field) ? columns.*ColumnMember(field) : -1;
}

// Returns false and changes nothing for a field without a member.
bool SetColumnOf(TCsvColumns &columns, TSheetField field, int column) {
  if (ColumnMember(field))
    columns.*ColumnMember(field) = column;
  return ColumnMember(field) != nullptr;
}

TColumnUnits TitleUnits(const QStringList &titles, const TCsvColumns &c) {
  TColumnUnits u;
  u.Width = UnitOfColumn(titles, c.Width, TUnitKind::Length);
  u.Depth = UnitOfColumn(titles, c.Depth, TUnitKind::Length);
  u.Height = UnitOfColumn(titles, c.Height, TUnitKind::Length);
  u.Weight = UnitOfColumn(titles, c.Weight, TUnitKind::Weight);
  u.MaxLoadOnTop = UnitOfColumn(titles, c.MaxLoadOnTop, TUnitKind::Weight);
  return u;
}

// Settles each column by itself: a valid chosen unit wins, then the unit in the title, then the
// general one. With lengthUnit 0, a width title naming unit 1 and no choice, width is read in unit
// 1 and an unmarked depth in unit 0. The general units are brought into range first, since
// ReadSheetRow uses the results as table indexes.
TColumnUnits ColumnUnits(const QStringList &titles, const TCsvColumns &columns, const TColumnUnits &chosen,
                         int lengthUnit, int weightUnit) {
  const TColumnUnits named = TitleUnits(titles, columns);
  const int length = lengthUnit >= 0 && lengthUnit < LengthUnitCount ? lengthUnit : 0;
  const int weight = WeightUnitOrKg(weightUnit);
  auto pick = [](int chosenUnit, int titleUnit, int fallback, int count) {
    return chosenUnit >= 0 && chosenUnit < count ? chosenUnit : titleUnit >= 0 ? titleUnit : fallback;
  };
  TColumnUnits u;
  u.Width = pick(chosen.Width, named.Width, length, LengthUnitCount);
  u.Depth = pick(chosen.Depth, named.Depth, length, LengthUnitCount);
  u.Height = pick(chosen.Height, named.Height, length, LengthUnitCount);
  u.Weight = pick(chosen.Weight, named.Weight, weight, WeightUnitCount);
  u.MaxLoadOnTop = pick(chosen.MaxLoadOnTop, named.MaxLoadOnTop, weight, WeightUnitCount);
  return u;
}

QStringList SheetTitles(const TSheet &sheet) {
  QStringList titles;
  const int columns = sheet.Rows.isEmpty() ? 0 : int(sheet.Rows.first().size());
  for (int c = 0; c < columns; ++c)
    titles << sheet.CellText(0, c);
  return titles;
}

// Changes only the fields that the map names; the others keep what the caller put in, such as the
// presets. Pairs are applied as they are read, so those before a faulty one have already taken
// effect when the error is thrown. A title containing a comma cannot be given, because the map is
// split at commas first.
void ApplyColumnMap(const QString &map, const QStringList &titles, TCsvColumns &columns) {
  QStringList known;
  for (int f = 0; f < SheetFieldCount; ++f)
    if (ColumnMember(TSheetField(f)))
      known << FieldKey(TSheetField(f));
  for (const QString &pair : map.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const QString name = pair.left(eq).trimmed().toLower(),
                  column = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
    int TCsvColumns::*field = nullptr;
    // The name was lowered beforehand, so the field keys have to be lower case to be found.
    for (int f = 0; f < SheetFieldCount; ++f)
      if (name == FieldKey(TSheetField(f)))
        field = ColumnMember(TSheetField(f));
    if (eq < 0 || !field)
      throw EQuoltError(QStringLiteral("'%1' names no field (known: %2)")
                            .arg(Excerpt(pair), known.join(QStringLiteral(", "))));
    bool isNumber = false;
    const int number = column.toInt(&isNumber);
    int index = -1;
    // A number is always a position, never a title: "3" gives index 2 even if some column is
    // titled "3". One beyond the last column leaves index at -1 and is refused below. Titles are
    // compared without regard to case, and the first match wins.
    if (isNumber && number >= 0 && number <= titles.size())
      index = number - 1;
    else if (!column.isEmpty() && !isNumber)
      for (int i = 0; i < titles.size() && index < 0; ++i)
        if (titles[i].trimmed().compare(column, Qt::CaseInsensitive) == 0)
          index = i;
    // Columns count from 1 as the sheet shows them; "none" is an empty COLUMN.
    if (isNumber && number == 0)
      throw EQuoltError(
          QStringLiteral("'%1': columns are numbered from 1 (leave it empty for none)").arg(Excerpt(pair)));
    if (index < 0 && !column.isEmpty())
      throw EQuoltError(QStringLiteral("the sheet has no column '%1'").arg(Excerpt(column)));
    // An empty column text arrives here with -1, which takes the field off its preset column.
    columns.*field = index;
  }
}

// Reports bad cells through the result instead of throwing EQuoltError, so a caller can show the
// problem beside its column. The item may then be partly filled: the fields before the faulty one
// are set. Units must be valid codes, as they index the factor tables unchecked.
TSheetRowRead ReadSheetRow(const TSheet &sheet, int r, const TCsvColumns &c, const TColumnUnits &u,
                           TPackingListItem &item) {
  TSheetRowRead read;
  const int used[] = {c.Quantity, c.Description,  c.Shape,     c.Width,    c.Depth,        c.Height,
                      c.Weight,   c.Restrictions, c.ImdgClass, c.UNNumber, c.MaxLoadOnTop, c.Stop};
  // Only mapped columns count, so a row with text just in other columns is skipped as well.
  // Unmapped fields are asked for with column -1 and have to come back empty.
  read.Skipped = std::all_of(std::begin(used), std::end(used),
                             [&](int column) { return CellText(sheet, r, column).isEmpty(); });
  if (read.Skipped)
    return read;
  int at = -1; // the cell being read, for the message
  try {
    at = c.Quantity;
    read.Quantity = c.Quantity >= 0 ? Quantity(sheet, r, c.Quantity) : 1;
    auto length = [&](int column, int unit) {
      // Set before Amount runs, so that an error thrown there is reported for this column and not
      // the previous one.
      at = column;
      return float(Amount(sheet, r, column, kMillimetres[unit], ParseLength, "length"));
    };
    item.Width = length(c.Width, u.Width);
    item.Depth = length(c.Depth, u.Depth);
    item.Height = length(c.Height, u.Height);
    at = c.Weight;
    item.Weight = float(Amount(sheet, r, c.Weight, kKilograms[u.Weight], ParseWeight, "weight"));
    // An empty cell is no limit; 0 is "nothing on top".
    at = c.MaxLoadOnTop;
    const bool limited = !CellText(sheet, r, c.MaxLoadOnTop).isEmpty();
    const double limit = limited ? Amount(sheet, r, c.MaxLoadOnTop, kKilograms[u.MaxLoadOnTop], ParseWeight,
                                          "max. load on top")
                                 : NoLoadLimit;
    // 0 is "not stackable": a limit too small for a float must not become it.
    if (limit > 0 && float(limit) == 0)
      throw EQuoltError(QStringLiteral("'%1' is too small a max. load on top (0 is \"not stackable\")")
                            .arg(CellEcho(sheet, r, c.MaxLoadOnTop)));
    item.MaxLoadOnTop = float(limit);
    at = c.Stop;
    item.Stop = Stop(sheet, r, c.Stop);
    at = c.Shape;
    item.Shape = ShapeOf(CellText(sheet, r, c.Shape));
    // The remaining steps concern no single cell: a size problem comes from the item as a whole
    // and is reported without a column.
    at = -1;
    item.Description = CellText(sheet, r, c.Description);
    item.Flags = FlagsOf(CellText(sheet, r, c.Restrictions));
    item.IMDGClass = CellText(sheet, r, c.ImdgClass);
    item.UNNumber = CellText(sheet, r, c.UNNumber);
    if (const QString problem = ItemSizeProblem(item); !problem.isEmpty())
      throw EQuoltError(problem);
  } catch (const EQuoltError &e) {
    read.Problem = e.Message();
    read.ProblemColumn = at;
  }
  return read;
}

void ReadPackingListSheet(const TSheet &sheet, TPackingList &list, int lengthUnit, int weightUnit,
                          const TCsvColumns *chosen, const TColumnUnits *units) {
  if (sheet.Rows.isEmpty())
    return;
  const QStringList titles = SheetTitles(sheet);
  const TCsvColumns c = chosen ? *chosen : PresetColumns(titles);
  const TColumnUnits u = ColumnUnits(titles, c, units ? *units : TColumnUnits{}, lengthUnit, weightUnit);
  // Starts from what the list already holds, so reading into a filled list is capped on the total.
  TPackageBudget budget(list);
  // Row 0 holds the titles. Rows accepted before a faulty one stay in the list when the error is
  // thrown.
  for (int r = 1; r < sheet.Rows.size(); ++r) {
    // Created for the list before the row is known to be good, so both the skipped and the refused
    // path must delete it.
    auto *item = new TPackingListItem(&list);
    const TSheetRowRead read = ReadSheetRow(sheet, r, c, u, *item);
    try {
      if (read.Skipped) {
        delete item;
        continue;
      }
      // Thrown inside the try block so that a cell problem and an exceeded cap get the same "row"
      // prefix.
      if (!read.Problem.isEmpty())
        throw EQuoltError(read.Problem);
      budget.TakeItem();
      budget.TakePackages(read.Quantity);
    } catch (const EQuoltError &e) {
      delete item;
      // Counts from 1 with the title row included, as a spreadsheet shows it: r = 1 is reported as
      // row 2.
      throw EQuoltError(QStringLiteral("row %1: %2").arg(r + 1).arg(e.Message()));
    }
    // Cycles through 0 to 4 by sheet row: r = 1 and r = 6 both give 0. Skipped rows use up a
    // number too.
    item->ColorIndex = (r - 1) % 5;
    // Comes after the budget has agreed, so a refused quantity is never applied to the item.
    item->SetQuantity(read.Quantity);
  }
}
