#include "import/packinglistsheet.h"
#include "import/packagebudget.h"
#include "model/errors.h"
#include "model/numbertext.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Millimetres per length unit and kilograms per weight unit, by code.
constexpr double kMillimetres[LengthUnitCount] = {1, 10, 1000, 25.4, 25.4, 304.8, 304.8, 25.4, 25.4};
constexpr double kKilograms[WeightUnitCount] = {0.001, 1, 1000, kKilogramsPerPound};

// The value as the program shows it: the shortest decimal that reads back to
// the same float, so 12345.67 kg is not written as 12345.669921875.
double AsShown(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<float>(value));
  return error == std::errc() ? std::strtod(std::string(text, end).c_str(), nullptr) : value;
}

int WeightUnitOrKg(int unit) {
  return unit >= 0 && unit < WeightUnitCount ? unit : 1;
}

QString Title(int id) {
  return StripFirstAmpersand(Text(id));
}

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

QString ShapeText(int shape) {
  return Text(shape == ShapePallet ? 8202 : shape == ShapeCylinder ? 8201 : 8200);
}

// The unit a title names at its end (" mm", " kg"...), else fallback.
int UnitOfTitle(const QString &title, int count, QString (*suffix)(int), int fallback) {
  for (int u = 0; u < count; ++u)
    if (title.endsWith(suffix(u), Qt::CaseInsensitive))
      return u;
  return fallback;
}

bool IsNumber(const QVariant &cell) {
  return cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int;
}

QString CellText(const TSheet &sheet, int row, int column) {
  return sheet.CellText(row, column).trimmed();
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
    value = cell.toDouble() * perUnit;
    text = FormatFileNumber(cell.toDouble());
  } else {
    text = cell.toString().trimmed();
    if (text.isEmpty())
      return 0;
    QString plain = text;
    if (!plain.contains(QLatin1Char('.')))
      plain.replace(QLatin1Char(','), QLatin1Char('.'));
    const float number = ParseFileFloatOr(plain, std::nanf(""));
    value = std::isfinite(number) ? number * perUnit : parse(text, std::nanf(""));
  }
  if (!std::isfinite(value) || value < 0 || value > 1e9)
    throw EQuoltError(QStringLiteral("'%1' is not a valid %2").arg(Excerpt(text), QLatin1String(what)));
  return value;
}

int Quantity(const TSheet &sheet, int row, int column) {
  const QVariant cell = sheet.Cell(row, column);
  if (IsNumber(cell)) {
    const double q = cell.toDouble();
    if (!(q >= 0 && q <= kPackageCap && q == std::floor(q)))
      throw EQuoltError(QStringLiteral("'%1' is not a valid quantity").arg(FormatFileNumber(q)));
    return int(q);
  }
  const QString text = cell.toString().trimmed();
  if (text.isEmpty())
    return 0;
  bool ok = false;
  const int q = text.toInt(&ok);
  if (!ok || q < 0)
    throw EQuoltError(QStringLiteral("'%1' is not a valid quantity").arg(Excerpt(text)));
  return q;
}

std::uint8_t FlagsOf(const QString &text) {
  std::uint8_t flags = 0;
  if (text.contains(Title(5014), Qt::CaseInsensitive))
    flags |= NoTurn;
  if (text.contains(Title(5011), Qt::CaseInsensitive))
    flags |= NoTilt;
  if (text.contains(Title(5012), Qt::CaseInsensitive))
    flags |= BottomMost;
  if (text.contains(Title(5013), Qt::CaseInsensitive))
    flags |= TopMost;
  return flags;
}

std::uint8_t ShapeOf(const QString &text) {
  if (text.compare(ShapeText(ShapePallet), Qt::CaseInsensitive) == 0)
    return ShapePallet;
  if (text.compare(ShapeText(ShapeCylinder), Qt::CaseInsensitive) == 0)
    return ShapeCylinder;
  return ShapeBox;
}

} // namespace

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
  for (int c = 0; c < titles.size(); ++c)
    sheet.SetCell(0, c, titles[c]);
  auto size = [&](float mm) { return mm > 0 ? QVariant(AsShown(mm / kMillimetres[lu])) : QVariant(); };
  auto text = [](const QString &s) {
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
                          AsShown(item->Weight / kKilograms[wu]),
                          text(Restrictions(*item)),
                          text(item->IMDGClass),
                          text(item->UNNumber)};
    if (limits)
      cells << (item->HasLoadLimit() ? QVariant(AsShown(item->MaxLoadOnTop / kKilograms[wu])) : QVariant());
    for (int c = 0; c < cells.size(); ++c)
      sheet.SetCell(row, c, cells[c]);
    ++row;
  }
  return sheet;
}

int ItemsWithCutTexts(const TPackingList &list) {
  int cut = 0;
  for (const TPackingListItem *item : list.List())
    cut += std::max({item->Description.size(), item->IMDGClass.size(), item->UNNumber.size()}) >
           TSheet::MaxTextLength;
  return cut;
}

int PresetColumn(const QStringList &titles, const QString &label) {
  QString text = StripFirstAmpersand(label).trimmed();
  if (text.endsWith(QLatin1Char(':')))
    text.chop(1);
  int found = -1;
  for (int i = 0; i < titles.size(); ++i)
    if (!text.isEmpty() && titles[i].trimmed().startsWith(text, Qt::CaseInsensitive))
      found = i;
  return found;
}

TCsvColumns PresetColumns(const QStringList &titles) {
  TCsvColumns c;
  c.Quantity = PresetColumn(titles, Text(5002));
  c.Description = PresetColumn(titles, Text(5003));
  c.Shape = PresetColumn(titles, Text(5009));
  c.Width = PresetColumn(titles, Text(5004));
  c.Depth = PresetColumn(titles, Text(5005));
  c.Height = PresetColumn(titles, Text(5006));
  c.Weight = PresetColumn(titles, Text(5007));
  c.Restrictions = PresetColumn(titles, Text(5010));
  c.ImdgClass = PresetColumn(titles, Text(5031));
  c.UNNumber = PresetColumn(titles, Text(5032));
  c.MaxLoadOnTop = PresetColumn(titles, Text(5015));
  return c;
}

QStringList SheetTitles(const TSheet &sheet) {
  QStringList titles;
  const int columns = sheet.Rows.isEmpty() ? 0 : int(sheet.Rows.first().size());
  for (int c = 0; c < columns; ++c)
    titles << sheet.CellText(0, c);
  return titles;
}

void ApplyColumnMap(const QString &map, const QStringList &titles, TCsvColumns &columns) {
  const struct {
    const char *name;
    int TCsvColumns::*field;
  } fields[] = {{"quantity", &TCsvColumns::Quantity},
                {"description", &TCsvColumns::Description},
                {"shape", &TCsvColumns::Shape},
                {"width", &TCsvColumns::Width},
                {"depth", &TCsvColumns::Depth},
                {"height", &TCsvColumns::Height},
                {"weight", &TCsvColumns::Weight},
                {"restrictions", &TCsvColumns::Restrictions},
                {"class", &TCsvColumns::ImdgClass},
                {"un", &TCsvColumns::UNNumber},
                {"maxloadontop", &TCsvColumns::MaxLoadOnTop}};
  for (const QString &pair : map.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const QString name = pair.left(eq).trimmed().toLower(),
                  column = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
    int TCsvColumns::*field = nullptr;
    for (const auto &f : fields)
      if (name == QLatin1String(f.name))
        field = f.field;
    if (eq < 0 || !field)
      throw EQuoltError(
          QStringLiteral("'%1' names no field (known: quantity, description, shape, width, depth, "
                         "height, weight, restrictions, class, un, maxloadontop)")
              .arg(Excerpt(pair)));
    bool isNumber = false;
    const int number = column.toInt(&isNumber);
    int index = -1;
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
    columns.*field = index;
  }
}

void ReadPackingListSheet(const TSheet &sheet, TPackingList &list, int lengthUnit, int weightUnit,
                          const TCsvColumns *chosen) {
  if (sheet.Rows.isEmpty())
    return;
  const QStringList titles = SheetTitles(sheet);
  const TCsvColumns c = chosen ? *chosen : PresetColumns(titles);
  auto title = [&](int column) {
    return column >= 0 && column < titles.size() ? titles[column].trimmed() : QString();
  };
  const int fallbackLength = lengthUnit >= 0 && lengthUnit < LengthUnitCount ? lengthUnit : 0;
  const double perLength[3] = {
      kMillimetres[UnitOfTitle(title(c.Width), LengthUnitCount, LengthSuffix, fallbackLength)],
      kMillimetres[UnitOfTitle(title(c.Depth), LengthUnitCount, LengthSuffix, fallbackLength)],
      kMillimetres[UnitOfTitle(title(c.Height), LengthUnitCount, LengthSuffix, fallbackLength)]};
  const double perKg =
      kKilograms[UnitOfTitle(title(c.Weight), WeightUnitCount, WeightSuffix, WeightUnitOrKg(weightUnit))];
  const double perKgLimit = kKilograms[UnitOfTitle(title(c.MaxLoadOnTop), WeightUnitCount, WeightSuffix,
                                                   WeightUnitOrKg(weightUnit))];
  const int used[] = {c.Quantity, c.Description,  c.Shape,     c.Width,    c.Depth,       c.Height,
                      c.Weight,   c.Restrictions, c.ImdgClass, c.UNNumber, c.MaxLoadOnTop};
  TPackageBudget budget(list);
  for (int r = 1; r < sheet.Rows.size(); ++r) {
    bool empty = true;
    for (int column : used)
      empty = empty && CellText(sheet, r, column).isEmpty();
    if (empty)
      continue;
    try {
      const int quantity = c.Quantity >= 0 ? Quantity(sheet, r, c.Quantity) : 1;
      budget.TakeItem();
      budget.TakePackages(quantity);
      const double width = Amount(sheet, r, c.Width, perLength[0], ParseLength, "length");
      const double depth = Amount(sheet, r, c.Depth, perLength[1], ParseLength, "length");
      const double height = Amount(sheet, r, c.Height, perLength[2], ParseLength, "length");
      const double weight = Amount(sheet, r, c.Weight, perKg, ParseWeight, "weight");
      // An empty cell is no limit; 0 is "nothing on top".
      const bool limited = !CellText(sheet, r, c.MaxLoadOnTop).isEmpty();
      const double limit = limited ? Amount(sheet, r, c.MaxLoadOnTop, perKgLimit, ParseWeight, "weight") : 0;
      auto *item = new TPackingListItem(&list);
      item->Description = CellText(sheet, r, c.Description);
      item->Width = float(width), item->Depth = float(depth), item->Height = float(height);
      item->Weight = float(weight);
      item->MaxLoadOnTop = limited ? float(limit) : NoLoadLimit;
      item->Shape = ShapeOf(CellText(sheet, r, c.Shape));
      item->Flags = FlagsOf(CellText(sheet, r, c.Restrictions));
      item->IMDGClass = CellText(sheet, r, c.ImdgClass);
      item->UNNumber = CellText(sheet, r, c.UNNumber);
      item->ColorIndex = (r - 1) % 5;
      if (const QString problem = ItemSizeProblem(*item); !problem.isEmpty()) {
        delete item;
        throw EQuoltError(problem);
      }
      item->SetQuantity(quantity);
    } catch (const EQuoltError &e) {
      throw EQuoltError(QStringLiteral("row %1: %2").arg(r + 1).arg(e.Message()));
    }
  }
}
