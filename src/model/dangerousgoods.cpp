/*
 * Decides which dangerous goods classes may travel together, based on a table of segregation codes
 * for pairs of classes. Lookup finds a pair's code through an index. BuildCompatibility merges the
 * codes for a type's class and subclasses into a list with one code for each other class, the
 * strictest winning. AreSegregationCompatible does not use that list but asks the table for each
 * pair of classes of two items.
 */
#include "model/dangerousgoods.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packinglist.h"
#include <QSet>
#include <algorithm>

QString TCompatibilityList::Get(const QString &cls) const {
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
    if (it->Class == cls)
      return it->Code;
  return {};
}

// Replaces the code in place, so a list filled only through Set holds each class once.
void TCompatibilityList::Set(const QString &cls, const QString &code) {
  for (auto &e : m_entries)
    if (e.Class == cls) {
      e.Code = code;
      return;
    }
  m_entries.push_back({cls, code});
}

void TCompatibilityList::SortByClass() {
  // Byte order of the ASCII codes.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const auto &a, const auto &b) { return a.Class.toLatin1() < b.Class.toLatin1(); });
}

namespace {
int SegregationNumber(const QString &code) {
  bool ok = false;
  const int n = code.toInt(&ok);
  if (!ok)
    throw EQuoltError(QStringLiteral("'%1' is not a valid integer value").arg(code));
  return n;
}
} // namespace

// The order from strict to lax is "(*)", the higher number, the lower number, "X", empty. So "2"
// and "4" give "4", and "X" and "1" give "1". Only when both codes are none of the special ones
// are they parsed, and text that is no integer then throws.
QString MergeSegregationCodes(const QString &a, const QString &b) {
  const QString special = QStringLiteral("(*)");
  if (a == special)
    return a;
  if (b == special)
    return b;
  if (a.isEmpty())
    return b;
  if (b.isEmpty())
    return a;
  if (a == QLatin1String("X"))
    return b;
  if (b == QLatin1String("X"))
    return a;
  return SegregationNumber(a) > SegregationNumber(b) ? a : b;
}

void TDangerousGoodsSegregation::Add(const QString &c1, const QString &c2, const QString &code) {
  // Lookup answers with the first cell of a pair, as a scan from the front would.
  const QString key = Key(c1, c2);
  // The index is the size before the push_back, so this has to come first. A repeated pair is
  // still stored: Lookup passes it over, but BuildCompatibilityFor reads it.
  if (!m_first.contains(key))
    m_first.insert(key, static_cast<int>(m_cells.size()));
  m_cells.push_back({c1, c2, code});
}

QString TDangerousGoodsSegregation::Lookup(const QString &a, const QString &b) const {
  const auto it = m_first.constFind(Key(a, b));
  return it == m_first.cend() ? QString() : m_cells[static_cast<std::size_t>(*it)].Code;
}

void TDangerousGoodsSegregation::CheckSymmetry(const WarningFn &warn) const {
  if (!warn)
    return;
  QSet<QString> reported;
  int count = 0;
  for (const auto &c : m_cells) {
    // Compares with the reversed pair. If that is missing, Lookup gives an empty code, which is a
    // mismatch unless this cell's code is empty too.
    if (Lookup(c.Class2, c.Class1) == c.Code)
      continue;
    // A mismatch of 3 and 8 turns up from both sides; putting the pair in text order gives both
    // the same key, so it is reported once.
    const bool ordered = c.Class1 <= c.Class2;
    if (reported.contains(ordered ? Key(c.Class1, c.Class2) : Key(c.Class2, c.Class1)))
      continue;
    reported.insert(ordered ? Key(c.Class1, c.Class2) : Key(c.Class2, c.Class1));
    // Counting goes on past the limit, because the closing message tells how many were held back.
    if (++count <= MaxSymmetryWarnings)
      warn(QStringLiteral("Warning!"),
           QStringLiteral("Dangerous Goods Segregation Table has a mismatch on IMDG Classes %1 and %2")
               .arg(c.Class1, c.Class2));
  }
  if (count > MaxSymmetryWarnings)
    warn(QStringLiteral("Warning!"),
         QStringLiteral("Dangerous Goods Segregation Table has %1 more mismatches.")
             .arg(count - MaxSymmetryWarnings));
}

void TDangerousGoodsSegregation::BuildCompatibilityFor(const QString &clsIn, TCompatibilityList &list) const {
  // Cuts "1.4S" to "1.4"; classes of other lengths are used as they are.
  const QString cls = clsIn.size() == 4 ? clsIn.left(3) : clsIn;
  // A cell counts whichever side the class is on, so where the two directions differ, both codes
  // reach the merge and the stricter one stays.
  for (const auto &c : m_cells) {
    QString other;
    if (c.Class2 == cls)
      other = c.Class1;
    else if (c.Class1 == cls)
      other = c.Class2;
    else
      continue;
    if (other.isEmpty())
      continue;
    const QString current = list.Get(other);
    // An equal code needs no merge. As Get gives an empty code for an unknown class, an empty cell
    // adds no entry either.
    if (c.Code != current)
      list.Set(other, MergeSegregationCodes(c.Code, current));
  }
}

void TDangerousGoodsType::BuildCompatibility(const TDangerousGoodsSegregation &table) {
  // Has to start empty: merging never relaxes a code, so entries from an earlier class would stay.
  if (!Compatibility)
    Compatibility = std::make_unique<TCompatibilityList>();
  else
    Compatibility->Clear();
  table.BuildCompatibilityFor(IMDGClass, *Compatibility);
  if (!IMDGSubClass1.isEmpty())
    table.BuildCompatibilityFor(IMDGSubClass1, *Compatibility);
  if (!IMDGSubClass2.isEmpty())
    table.BuildCompatibilityFor(IMDGSubClass2, *Compatibility);
  // Comes last, since Set appends new classes at the end.
  Compatibility->SortByClass();
}

// Searches from the back, so of several types with the same UN number the one added last is found.
TDangerousGoodsType *TDangerousGoodsTypes::FindByUNNumber(const QString &text) const {
  for (auto it = m_types.rbegin(); it != m_types.rend(); ++it)
    if ((*it)->UNNumber == text)
      return it->get();
  return nullptr;
}

bool TDangerousGoodsTypes::IsDuplicate(const TDangerousGoodsType &t) const {
  for (const auto &o : m_types)
    if (o->UNNumber == t.UNNumber)
      return true;
  return false;
}

bool AreSegregationCompatible(const TPackingListItem *a, const TPackingListItem *b,
                              const TDangerousGoodsSegregation &table) {
  // An item agrees with itself, even if its own class and subclass would conflict.
  if (a == b)
    return true;
  if (table.Count() == 0)
    return true;
  // Up to 3 * 3 = 9 pairs are looked up, and the first conflict settles the answer.
  const QString *ca[3] = {&a->IMDGClass, &a->IMDGSubClass1, &a->IMDGSubClass2};
  const QString *cb[3] = {&b->IMDGClass, &b->IMDGSubClass1, &b->IMDGSubClass2};
  for (const QString *x : ca) {
    if (x->isEmpty())
      continue; // an empty class finds no cell
    for (const QString *y : cb) {
      if (y->isEmpty())
        continue;
      const QString code = table.Lookup(*x, *y);
      // Numbers and "(*)" forbid alike; only "X" or a missing entry lets the pair pass.
      if (!code.isEmpty() && code != QLatin1String("X"))
        return false;
    }
  }
  return true;
}

bool AreSegregationCompatible(const TPackingListItem *a, const TPackingListItem *b) {
  return AreSegregationCompatible(a, b, Libraries().Segregation);
}

const std::vector<QString> &IMDGClassCodes() {
  // The position is the icon number that IMDGClassIcon returns, 0 for "1.1" and 9 for "3", so a
  // code inserted in the middle shifts all icons after it.
  static const std::vector<QString> codes = {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "2.1",
                                             "2.2", "2.3", "3",   "4.1", "4.2", "4.3", "5.1",
                                             "5.2", "6.1", "6.2", "7",   "8",   "9"};
  return codes;
}

// Needs an exact match: "1.4S" or an empty code gives -1.
int IMDGClassIcon(const QString &code) {
  const auto &codes = IMDGClassCodes();
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code)
      return static_cast<int>(i);
  return -1;
}
