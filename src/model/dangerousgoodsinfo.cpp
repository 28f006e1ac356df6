/*
 * Turns segregation codes into verdict texts and lists one row for each entry of a good's
 * compatibility list. CompatibilityRows rebuilds that list inside the good itself, so the caller's
 * object changes, and then pairs each class and code with its verdict and icon.
 */
#include "model/dangerousgoodsinfo.h"
#include "model/dangerousgoods.h"

QString SegregationVerdict(const QString &code) {
  if (code == QLatin1String("X"))
    return QStringLiteral("OK");
  if (code == QLatin1String("1"))
    return QStringLiteral("NO - STOW AWAY FROM THIS CLASS (1)");
  if (code == QLatin1String("2") || code == QLatin1String("3") || code == QLatin1String("4"))
    return QStringLiteral("NO - SEPERATE FROM THIS CLASS  (%1)").arg(code);
  if (code == QLatin1String("(*)"))
    return QStringLiteral("NO - special rules apply (*)");
  return QStringLiteral("NO - unknown: ") + code;
}

std::vector<TCompatibilityRow> CompatibilityRows(TDangerousGoodsType &good,
                                                 const TDangerousGoodsSegregation &table) {
  // Must come first: it fills Compatibility, which is dereferenced just below.
  good.BuildCompatibility(table);
  std::vector<TCompatibilityRow> rows;
  const TCompatibilityList &list = *good.Compatibility;
  for (int i = 0; i < list.Count(); ++i)
    rows.push_back(
        {list[i].Class, list[i].Code, SegregationVerdict(list[i].Code), IMDGClassIcon(list[i].Class)});
  return rows;
}
