#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TPackingListItem;

// One entry of a compatibility summary: the strictest code against Class.
struct TCompatibilityEntry {
  QString Class;
  QString Code;
};

class TCompatibilityList {
public:
  // Code of the last entry with that class, or empty.
  QString Get(const QString &cls) const;
  // Overwrites the first entry with that class, or appends one.
  void Set(const QString &cls, const QString &code);
  void Clear() { m_entries.clear(); }
  int Count() const { return static_cast<int>(m_entries.size()); }
  const TCompatibilityEntry &operator[](int i) const { return m_entries[static_cast<std::size_t>(i)]; }
  void SortByClass();

private:
  std::vector<TCompatibilityEntry> m_entries;
};

// Merges a new segregation code a into an existing one b; the stricter wins.
// Throws EQuoltError when two codes must be compared as numbers and are not.
QString MergeSegregationCodes(const QString &a, const QString &b);

struct TDangerousGoodsSegregationInfo {
  QString Class1;
  QString Class2;
  QString Code;
};

// The class segregation table, in file order.
class TDangerousGoodsSegregation {
public:
  using WarningFn = std::function<void(const QString &caption, const QString &text)>;

  int Count() const { return static_cast<int>(m_cells.size()); }
  const TDangerousGoodsSegregationInfo &operator[](int i) const {
    return m_cells[static_cast<std::size_t>(i)];
  }
  void Add(const QString &c1, const QString &c2, const QString &code);
  void Clear() {
    m_cells.clear();
    m_first.clear();
  }
  // Code of the first cell (a, b), or empty.
  QString Lookup(const QString &a, const QString &b) const;
  // Reports each pair of classes whose two cells hold different codes, once;
  // past MaxSymmetryWarnings pairs, one more warning counts the rest.
  void CheckSymmetry(const WarningFn &warn) const;
  static constexpr int MaxSymmetryWarnings = 20;
  void BuildCompatibilityFor(const QString &cls, TCompatibilityList &list) const;

private:
  std::vector<TDangerousGoodsSegregationInfo> m_cells;
  QHash<QString, int> m_first; // "class1 \x1f class2" -> index of its first cell
  static QString Key(const QString &a, const QString &b) { return a + QChar(0x1f) + b; }
};

// A known dangerous good.
class TDangerousGoodsType {
public:
  QString IMDGClass;
  QString IMDGSubClass1;
  QString IMDGSubClass2;
  QString UNNumber;
  QString Name;
  std::unique_ptr<TCompatibilityList> Compatibility;

  // Throws EQuoltError when the table holds a code that is no number.
  void BuildCompatibility(const TDangerousGoodsSegregation &table);
};

class TDangerousGoodsTypes {
public:
  int Count() const { return static_cast<int>(m_types.size()); }
  TDangerousGoodsType *operator[](int i) const { return m_types[static_cast<std::size_t>(i)].get(); }
  TDangerousGoodsType *Add(std::unique_ptr<TDangerousGoodsType> t) {
    m_types.push_back(std::move(t));
    return m_types.back().get();
  }
  void Clear() { m_types.clear(); }
  // The last type with that UN number, or null.
  TDangerousGoodsType *FindByUNNumber(const QString &text) const;
  bool IsDuplicate(const TDangerousGoodsType &t) const;

private:
  std::vector<std::unique_ptr<TDangerousGoodsType>> m_types;
};

// Whether packages of the two items may share a container under table.
bool AreSegregationCompatible(const TPackingListItem *a, const TPackingListItem *b,
                              const TDangerousGoodsSegregation &table);
// The same against the program's segregation table.
bool AreSegregationCompatible(const TPackingListItem *a, const TPackingListItem *b);

// Icon number of an IMDG class code, -1 when it has none.
int IMDGClassIcon(const QString &code);
// The twenty class codes in icon order.
const std::vector<QString> &IMDGClassCodes();
