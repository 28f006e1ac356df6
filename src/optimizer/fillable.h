#pragma once
#include <limits>
#include <vector>

namespace thorough {

// The lengths that sums of package sides fill exactly, in memory that grows
// with the shortest side and not with the lengths asked about. With m the
// shortest side and Least[r] the shortest sum of remainder r modulo m, a
// length x is a sum exactly when x >= Least[x mod m]: adding m to a sum gives
// a sum, and no shorter length of that remainder is one.
class TFillable {
public:
  TFillable() = default;
  // Sides above limit are left out: they fill no length up to limit, and so
  // the answers are exact up to limit (beyond it, a sum that may be short).
  explicit TFillable(std::vector<int> sides, int limit = std::numeric_limits<int>::max());

  // The longest sum of sides up to length (0 for none, or no sides).
  int Longest(int length) const {
    if (length < m_side || m_side == 0)
      return 0; // only the empty sum is that short
    if (length > m_gap)
      return length;
    const int rest = length % m_side;
    const int at = m_leaves + rest;
    if (m_least[static_cast<std::size_t>(at)] <= length)
      return length;
    return length - rest + Remainder(at, length);
  }

private:
  // The largest remainder left of leaf at whose Least is at most length.
  int Remainder(int at, int length) const;

  int m_side = 0;      // the shortest side; 0 without sides
  long long m_gap = 0; // the longest length that is no sum: the largest Least less m_side
  int m_leaves = 0;    // leaves of the tree: m_side rounded up to a power of two
  // A tree of minima over Least by remainder: node i holds the least of its
  // children 2i and 2i+1, the leaves follow from index m_leaves.
  std::vector<long long> m_least;
};

} // namespace thorough
