/*
 * Builds a comma-separated phrase from an item's set flags and its load limit, in a fixed order;
 * an item with neither gives an empty string.
 */
#include "settings/itemtexts.h"
#include "model/packinglist.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QStringList>

QString RestrictionsText(const TPackingListItem &item) {
  QStringList texts;
  const struct {
    TItemFlag flag;
    int tag;
  } flags[] = {{NoTilt, 5011}, {NoTurn, 5014}, {BottomMost, 5012}, {TopMost, 5013}};
  for (const auto &f : flags)
    if (item.HasFlag(f.flag))
      texts << StripFirstAmpersand(Text(f.tag));
  // A limit of 0 or below has its own text without a weight.
  if (item.HasLoadLimit())
    texts << (item.MaxLoadOnTop <= 0 ? Text(5016)
                                     : Text(5017).arg(FormatWeightCurrent(true, item.MaxLoadOnTop)));
  return texts.join(QStringLiteral(", "));
}
