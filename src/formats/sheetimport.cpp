#include "formats/sheetimport.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

// What the import window remembers lives in a settings file of its own
// beside the program's ("QuoltImport"): the mappings as one list of "titles
// key=columns and units", newest last, and the units of untitled columns.
// A file far larger than 50 mappings take is dropped unread: reading a
// value of a hundred thousand mappings takes minutes, and so does listing
// as many keys (as earlier versions kept them, in the program's own file,
// which is no longer read for them).
constexpr char kImportApplication[] = "QuoltImport";
constexpr char kRemembered[] = "RememberedMappings";
constexpr char kUntitledUnits[] = "UntitledUnits";
constexpr qint64 kMaxStoreBytes = 64 * 1024;

QSettings Settings() {
  const QString program =
      QSettings{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)}.fileName();
  const QFileInfo own(QFileInfo(program).dir(), QLatin1String(kImportApplication) + QStringLiteral(".conf"));
  if (own.size() > kMaxStoreBytes)
    QFile::remove(own.filePath());
  return QSettings{QLatin1String(SettingsOrganisation), QLatin1String(kImportApplication)};
}

// The mapping stored for a titles key; empty when none.
QStringList StoredMapping(const QStringList &mappings, const QString &key) {
  const QString prefix = key + QLatin1Char('=');
  for (auto it = mappings.crbegin(); it != mappings.crend(); ++it)
    if (it->startsWith(prefix))
      return it->mid(prefix.size()).split(QLatin1Char(','));
  return {};
}

int UnitCount(TSheetField field) {
  return UnitKindOf(field) == TUnitKind::Length ? LengthUnitCount : WeightUnitCount;
}

int TColumnUnits::*UnitMember(TSheetField field) {
  switch (field) {
  case FieldWidth: return &TColumnUnits::Width;
  case FieldDepth: return &TColumnUnits::Depth;
  case FieldHeight: return &TColumnUnits::Height;
  case FieldWeight: return &TColumnUnits::Weight;
  case FieldMaxLoadOnTop: return &TColumnUnits::MaxLoadOnTop;
  default: return nullptr;
  }
}

// The units as stored: one number per size and weight field.
QStringList UnitsToList(const TColumnUnits &units) {
  QStringList list;
  for (int f = 0; f < SheetFieldCount; ++f)
    if (UnitMember(TSheetField(f)))
      list << QString::number(units.*UnitMember(TSheetField(f)));
  return list;
}

// Reads stored units back; a unit out of range stays -1.
TColumnUnits UnitsFromList(const QStringList &list) {
  TColumnUnits units;
  int i = 0;
  for (int f = 0; f < SheetFieldCount; ++f)
    if (int TColumnUnits::*member = UnitMember(TSheetField(f))) {
      const int unit = list.value(i++).toInt();
      units.*member = unit >= 0 && unit < UnitCount(TSheetField(f)) ? unit : -1;
    }
  return units;
}

// The key of a set of titles: equal for titles that differ only in case and
// blanks around them.
QString TitlesKey(const QStringList &titles) {
  QStringList normal;
  for (const QString &t : titles)
    normal << t.trimmed().toLower();
  return QString::fromLatin1(
      QCryptographicHash::hash(normal.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

TSheetImport::TSheetImport(const TSheet &sheet) : m_sheet(sheet), m_titles(SheetTitles(sheet)) {
  m_columns = PresetColumns(m_titles);
  // Units chosen for untitled columns before: millimetres and kilograms
  // until the user chooses.
  m_untitled = UnitsFromList(Settings().value(QLatin1String(kUntitledUnits)).toStringList());
  for (int f = 0; f < SheetFieldCount; ++f)
    if (int TColumnUnits::*member = UnitMember(TSheetField(f)); member && m_untitled.*member < 0)
      m_untitled.*member = UnitKindOf(TSheetField(f)) == TUnitKind::Length ? 0 : 1;
  const QStringList stored =
      StoredMapping(Settings().value(QLatin1String(kRemembered)).toStringList(), TitlesKey(m_titles));
  TColumnUnits rememberedUnits;
  if (!stored.isEmpty()) {
    m_remembered = true;
    int i = 0;
    for (int f = 0; f < SheetFieldCount; ++f)
      if (f != FieldStop) {
        const int column = stored.value(i++).toInt();
        SetColumn(TSheetField(f), column >= 0 && column < m_titles.size() ? column : -1);
      }
    rememberedUnits = UnitsFromList(stored.mid(i));
  }
  m_units = ColumnUnits(m_titles, m_columns, rememberedUnits, -1, -1);
  const TColumnUnits named = TitleUnits(m_titles, m_columns);
  for (int f = 0; f < SheetFieldCount; ++f)
    if (int TColumnUnits::*member = UnitMember(TSheetField(f)))
      if (named.*member < 0 && rememberedUnits.*member < 0)
        m_units.*member = m_untitled.*member;
}

void TSheetImport::SetColumn(TSheetField field, int column) {
  if (!SetColumnOf(m_columns, field, column >= 0 && column < m_titles.size() ? column : -1))
    return;
  if (int TColumnUnits::*member = UnitMember(field)) {
    const int named = column >= 0 ? TitleUnit(m_titles.value(column), UnitKindOf(field)) : -1;
    m_units.*member = named >= 0 ? named : m_untitled.*member;
  }
}

int TSheetImport::Unit(TSheetField field) const {
  return UnitMember(field) ? m_units.*UnitMember(field) : -1;
}

bool TSheetImport::UnitFromTitle(TSheetField field) const {
  const int column = Column(field);
  return UnitMember(field) && column >= 0 &&
         TitleUnit(m_titles.value(column), UnitKindOf(field)) == m_units.*UnitMember(field);
}

void TSheetImport::SetUnit(TSheetField field, int unit) {
  if (UnitMember(field) && unit >= 0 && unit < UnitCount(field))
    m_units.*UnitMember(field) = unit;
}

TSheetPreview TSheetImport::Preview(int maxRows) const {
  TSheetPreview preview;
  for (int r = 1; r < m_sheet.Rows.size(); ++r) {
    TPackingListItem item(nullptr);
    const TSheetRowRead read = ReadSheetRow(m_sheet, r, m_columns, m_units, item);
    if (read.Skipped)
      ++preview.Skipped;
    else if (!read.Problem.isEmpty())
      ++preview.Unreadable;
    else
      ++preview.Items, preview.Packages += read.Quantity;
    if (preview.Rows.size() < maxRows)
      preview.Rows.append({r, read.Skipped, read.Problem, read.ProblemColumn, read.Quantity, item.Description,
                           item.IMDGClass, item.UNNumber, item.Width, item.Depth, item.Height, item.Weight,
                           item.Shape, item.Flags});
  }
  return preview;
}

bool TSheetImport::NoPackageFits(const TContainerTypes &types) const {
  bool anyPackage = false;
  for (int r = 1; r < m_sheet.Rows.size(); ++r) {
    TPackingListItem item(nullptr);
    const TSheetRowRead read = ReadSheetRow(m_sheet, r, m_columns, m_units, item);
    if (read.Skipped || !read.Problem.isEmpty() || read.Quantity == 0)
      continue;
    anyPackage = true;
    float size[3] = {item.Width, item.Depth, item.Height};
    std::sort(size, size + 3);
    for (int t = 0; t < types.Count(); ++t) {
      float inside[3] = {types[t]->Width, types[t]->Height, types[t]->Length};
      std::sort(inside, inside + 3);
      if (size[0] <= inside[0] && size[1] <= inside[1] && size[2] <= inside[2])
        return false;
    }
  }
  return anyPackage && types.Count() > 0;
}

QString TSheetImport::Import(TPackingList &list) const {
  const QString problem = Remember();
  ReadPackingListSheet(m_sheet, list, 0, 1, &m_columns, &m_units);
  return problem;
}

QString TSheetImport::Remember() const {
  QSettings settings = Settings();
  // Units of columns whose titles name none are what the next such column starts on.
  TColumnUnits untitled = m_untitled;
  const TColumnUnits named = TitleUnits(m_titles, m_columns);
  for (int f = 0; f < SheetFieldCount; ++f)
    if (int TColumnUnits::*member = UnitMember(TSheetField(f)); member && Column(TSheetField(f)) >= 0)
      if (named.*member < 0)
        untitled.*member = m_units.*member;
  settings.setValue(QLatin1String(kUntitledUnits), UnitsToList(untitled));

  QStringList mapping;
  for (int f = 0; f < SheetFieldCount; ++f)
    if (f != FieldStop)
      mapping << QString::number(Column(TSheetField(f)));
  const QString key = TitlesKey(m_titles);
  QStringList mappings = settings.value(QLatin1String(kRemembered)).toStringList();
  const QString prefix = key + QLatin1Char('=');
  mappings.removeIf([&prefix](const QString &m) { return m.startsWith(prefix); });
  mappings << prefix + (mapping + UnitsToList(m_units)).join(QLatin1Char(','));
  if (mappings.size() > MaxRemembered)
    mappings = mappings.mid(mappings.size() - MaxRemembered);
  settings.setValue(QLatin1String(kRemembered), mappings);
  settings.sync();
  if (settings.status() == QSettings::NoError)
    return {};
  return Text(5822).arg(QDir::toNativeSeparators(settings.fileName()));
}
