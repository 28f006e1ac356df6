/*
 * Reduces an item's flags and shape to a six-bit mask, which an explicit entry overrides.
 */
#include "rules/loadrules.h"
#include "model/packinglist.h"

std::uint8_t ItemDirections(const TPackingListItem &item) {
  std::uint8_t mask = 0;
  // A pallet allowed every direction yields 3, bits 0 and 1.
  for (int d = 0; d < 6; ++d)
    if (item.IsDirectionAllowed(d) && !(item.Shape == ShapePallet && d >= 2))
      mask |= static_cast<std::uint8_t>(1u << d);
  return mask;
}

std::uint8_t AllowedDirections(const TPackingListItem &item, const TDirectionRules &rules) {
  const auto it = rules.constFind(&item);
  return it != rules.constEnd() ? *it : ItemDirections(item);
}
