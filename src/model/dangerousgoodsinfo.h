#pragma once
#include <QString>
#include <vector>

class TDangerousGoodsType;
class TDangerousGoodsSegregation;

// One line of "Can share a container with:": another class and the verdict.
struct TCompatibilityRow {
  QString Class;
  QString Code;
  QString Verdict;
  int Icon = -1; // the class's own hazard icon, -1 for none
};

// The verdict text for a segregation code ("X" is "OK").
QString SegregationVerdict(const QString &code);

// The rows for good against table, sorted by class in byte order, with the
// strictest code over the good's three classes. Throws EQuoltError when the
// table holds codes that cannot be compared.
std::vector<TCompatibilityRow> CompatibilityRows(TDangerousGoodsType &good,
                                                 const TDangerousGoodsSegregation &table);
