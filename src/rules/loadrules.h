#pragma once
#include <QHash>
#include <cstdint>

class TPackingListItem;

// Directions an item's packages may take, as a bit set (bit d: direction d).
// Without an entry an item follows its flags and shape; an entry (for
// instance from a benchmark file that names each type's upright sides)
// replaces that.
using TDirectionRules = QHash<const TPackingListItem *, std::uint8_t>;

// Bit set of the directions allowed by the item's flags; a pallet stays upright.
std::uint8_t ItemDirections(const TPackingListItem &item);

// The item's entry in rules, or ItemDirections.
std::uint8_t AllowedDirections(const TPackingListItem &item, const TDirectionRules &rules);

inline bool HasDirection(std::uint8_t mask, int d) {
  return d >= 0 && d < 6 && (mask >> d) & 1;
}
