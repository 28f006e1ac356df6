#include "optimizer/fillable.h"
#include <algorithm>
#include <numeric>

namespace thorough {

namespace {
constexpr long long kNever = std::numeric_limits<long long>::max();
}

TFillable::TFillable(std::vector<int> sides, int limit) {
  std::erase_if(sides, [limit](int s) { return s <= 0 || s > limit; });
  if (sides.empty())
    return;
  std::sort(sides.begin(), sides.end());
  sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
  m_side = sides.front();
  const int m = m_side;
  std::vector<long long> least(static_cast<std::size_t>(m), kNever);
  least[0] = 0;
  // Shortest sums by remainder, one side at a time: adding side s walks the
  // remainders in gcd(s, m) cycles; started at a cycle's least entry, one
  // round of relaxations settles the whole cycle.
  for (std::size_t i = 1; i < sides.size(); ++i) {
    const int s = sides[i];
    const int step = s % m;
    if (step == 0)
      continue; // a multiple of m adds no new remainder
    const int cycles = std::gcd(step, m);
    for (int start = 0; start < cycles; ++start) {
      int from = start;
      for (int r = start + cycles; r < m; r += cycles)
        if (least[static_cast<std::size_t>(r)] < least[static_cast<std::size_t>(from)])
          from = r;
      if (least[static_cast<std::size_t>(from)] == kNever)
        continue; // no sum reaches this cycle yet
      for (int n = m / cycles - 1; n > 0; --n) {
        const int to = from + step >= m ? from + step - m : from + step;
        least[static_cast<std::size_t>(to)] =
            std::min(least[static_cast<std::size_t>(to)], least[static_cast<std::size_t>(from)] + s);
        from = to;
      }
    }
  }
  const long long last = *std::max_element(least.begin(), least.end());
  m_gap = last == kNever ? kNever : last - m;
  m_leaves = 1;
  while (m_leaves < m)
    m_leaves *= 2;
  m_least.assign(2 * static_cast<std::size_t>(m_leaves), kNever);
  std::copy(least.begin(), least.end(), m_least.begin() + m_leaves);
  for (int i = m_leaves - 1; i > 0; --i)
    m_least[static_cast<std::size_t>(i)] =
        std::min(m_least[2 * static_cast<std::size_t>(i)], m_least[2 * static_cast<std::size_t>(i) + 1]);
}

int TFillable::Remainder(int at, int length) const {
  const auto fits = [&](int node) { return m_least[static_cast<std::size_t>(node)] <= length; };
  // Up while no subtree just left of the leaf holds a small enough Least;
  // remainder 0 (Least 0) ends the climb at the latest.
  while (!((at & 1) && fits(at - 1)))
    at /= 2;
  at -= 1;
  // Down into the rightmost child that holds one.
  while (at < m_leaves)
    at = fits(2 * at + 1) ? 2 * at + 1 : 2 * at;
  return at - m_leaves;
}

} // namespace thorough
