/*
 * Builds the blocks a loading is made of, and turns a chosen block back into single placed
 * packages. Grids of one kind in one direction come first; pairs of blocks are then joined along
 * each axis, round after round, until the limit, the deadline or a round that adds nothing. A
 * joined block holds just the indices of its two parts and the offset of the second, so the block
 * list may only grow at its end, and ExpandBlock needs that list in its original order. Axis 1 is
 * the vertical one throughout.
 */
#include "optimizer/blocks.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

namespace thorough {

// A negative MaxLoad means the kind has no limit; zero is a limit too (nothing may rest on it).
bool HasLoadLimits(const TProblem &problem) {
  return std::any_of(problem.Kinds.begin(), problem.Kinds.end(),
                     [](const TKind &k) { return k.MaxLoad >= 0; });
}

// Each row of Axes tells which package side lies along each container axis, so d must be 0 to 5
// and match the bit numbers of Directions. With sides 10, 20, 30, direction 3 (row 1, 0, 2) gives
// 20, 10, 30.
void Extents(const TKind &kind, int d, int out[3]) {
  const int w = kind.Size[0], h = kind.Size[1], dp = kind.Size[2];
  static constexpr int Axes[6][3] = {{0, 1, 2}, {2, 1, 0}, {2, 0, 1}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}};
  const int s[3] = {w, h, dp};
  for (int a = 0; a < 3; ++a)
    out[a] = s[Axes[d][a]];
}

namespace {

// The leading 1LL makes the whole product 64 bits wide: 12000 x 2400 x 2700 is about 7.8e10, far
// beyond a 32-bit int.
long long Cuboid(const int s[3]) {
  return 1LL * s[0] * s[1] * s[2];
}

// Good for one Run, which moves the blocks out. It keeps references to the problem and the
// options, so both must outlive it.
class TBuilder {
public:
  TBuilder(const TProblem &problem, const TBlockOptions &options) : m_p(problem), m_o(options) {}

  TBlockSet Run() {
    MakeSimple();
    if (!m_p.Kinds.empty())
      Combine();
    TBlockSet set;
    set.Blocks = std::move(m_blocks);
    set.Order.resize(set.Blocks.size());
    for (std::size_t i = 0; i < set.Order.size(); ++i)
      set.Order[i] = static_cast<int>(i);
    // Sorts indices rather than the blocks themselves, because A and B of joined blocks are
    // positions in Blocks. Of two blocks with equal volume the one in the smaller cuboid, which
    // wastes less space, comes first; a full tie keeps the order of creation.
    const auto &b = set.Blocks;
    std::stable_sort(set.Order.begin(), set.Order.end(), [&b](int x, int y) {
      if (b[x].Volume != b[y].Volume)
        return b[x].Volume > b[y].Volume;
      return Cuboid(b[x].Size) < Cuboid(b[y].Size);
    });
    return set;
  }

private:
  // Asked only in Combine, so the simple blocks are complete even if the deadline has already
  // passed.
  bool Late() const { return m_o.Deadline.Passed() || (m_o.Stopped && m_o.Stopped()); }

  // Two blocks count as the same when their outer size and their needs agree, however they are put
  // together; the first one added stays. This relies on Need being sorted by kind, which Merge
  // preserves. A duplicate returns false and leaves the list as it was.
  bool Add(TBlock &&block) {
    std::string key(reinterpret_cast<const char *>(block.Size), sizeof block.Size);
    for (const auto &[k, n] : block.Need) {
      key.append(reinterpret_cast<const char *>(&k), sizeof k);
      key.append(reinterpret_cast<const char *>(&n), sizeof n);
    }
    if (!m_keys.insert(std::move(key)).second)
      return false;
    m_blocks.push_back(std::move(block));
    return true;
  }

  // How many packages a simple block may hold along one axis, in ascending
  // order: every count up to 24, then (for small packages in a large
  // container) only the full run, a few less and its halves and thirds, so
  // the number of blocks stays bounded.
  static std::vector<int> Counts(int most) {
    std::vector<int> out;
    for (int n = 1; n <= std::min(most, 24); ++n)
      out.push_back(n);
    if (most > 24) {
      // For most = 100 this adds 25, 33, 50, 97, 98, 99 and 100. For most = 30 the values 7, 10
      // and 15 are already in the list, so only 27 to 30 are added.
      for (int n : {most / 4, most / 3, most / 2, most - 3, most - 2, most - 1, most})
        if (n > 24 && (out.empty() || n > out.back()))
          out.push_back(n);
    }
    return out;
  }

  void MakeSimple() {
    std::vector<TBlock> simple;
    // The limit for one kind in one direction, not for all: MaxBlocks = 10000 with 5 kinds gives
    // 20000 / 30 = 666, and it is at least 64 however many kinds there are.
    const std::size_t budget = std::max<std::size_t>(64, static_cast<std::size_t>(m_o.MaxBlocks) * 2 /
                                                             std::max<std::size_t>(1, m_p.Kinds.size() * 6));
    for (int k = 0; k < static_cast<int>(m_p.Kinds.size()); ++k) {
      const TKind &kind = m_p.Kinds[static_cast<std::size_t>(k)];
      std::vector<std::array<int, 3>> seen;
      for (int d = 0; d < 6; ++d) {
        if (!((kind.Directions >> d) & 1) || kind.Count <= 0)
          continue;
        int e[3];
        Extents(kind, d, e);
        // A package with equal sides has the same extents in several directions; only the first
        // allowed one is used, as the others would fill the same space.
        if (std::find(seen.begin(), seen.end(), std::array<int, 3>{e[0], e[1], e[2]}) != seen.end())
          continue;
        seen.push_back({e[0], e[1], e[2]});
        if (e[0] <= 0 || e[1] <= 0 || e[2] <= 0 || e[0] > m_p.Size[0] || e[1] > m_p.Size[1] ||
            e[2] > m_p.Size[2])
          continue;
        // Kinds marked Floor or Top get a single layer, since more layers would put a package on
        // top of one of its own kind.
        const int most[3] = {m_p.Size[0] / e[0], kind.Floor || kind.Top ? 1 : m_p.Size[1] / e[1],
                             m_p.Size[2] / e[2]};
        const std::vector<int> nx = Counts(most[0]), ny = Counts(most[1]), nz = Counts(most[2]);
        // Made largest first, so a budget cut (many small packages) drops
        // small blocks, and the single package always comes; kept smallest
        // first, the order ties between equal blocks are broken in.
        const std::size_t first = simple.size();
        std::size_t made = 0;
        auto make = [&](int x, int y, int z) {
          const long long n = 1LL * x * y * z;
          TBlock b;
          b.Kind = k, b.Direction = d, b.N[0] = x, b.N[1] = y, b.N[2] = z;
          for (int a = 0; a < 3; ++a)
            b.Size[a] = e[a] * b.N[a];
          b.Volume = Cuboid(e) * n;
          b.Weight = kind.Weight * static_cast<double>(n);
          b.Floor = kind.Floor;
          b.Column = kind.Top;
          // With MaxLoad 50 and Weight 20, three layers leave Room 50 - 40 = 10, while four would
          // give -10 and are dropped. A dropped grid does not count towards the budget.
          if (kind.MaxLoad >= 0) {
            // The bottom layer carries the layers above it, exactly (the
            // packages stand in columns).
            b.Room = kind.MaxLoad - kind.Weight * (b.N[1] - 1);
            if (b.Room < 0)
              return;
          }
          // Top is a rectangle: offset along axis 0, offset along axis 2, then its extent along
          // each. A full grid offers its whole upper face; a kind marked Top sets none.
          if (!kind.Top)
            b.Top[2] = b.Size[0], b.Top[3] = b.Size[2];
          b.Need = {{k, static_cast<int>(n)}};
          simple.push_back(std::move(b));
          ++made;
        };
        for (auto x = nx.rbegin(); x != nx.rend() && made < budget; ++x)
          for (auto y = ny.rbegin(); y != ny.rend() && made < budget; ++y)
            for (auto z = nz.rbegin(); z != nz.rend() && made < budget; ++z)
              if (1LL * *x * *y * *z <= kind.Count && 1LL * *x * *y * *z > 1)
                make(*x, *y, *z);
        make(1, 1, 1);
        std::reverse(simple.begin() + static_cast<std::ptrdiff_t>(first), simple.end());
      }
    }
    // Too many: keep the largest, and every single package so small gaps
    // can still be filled.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, m_o.MaxBlocks / 2));
    if (simple.size() > cap) {
      std::stable_sort(simple.begin(), simple.end(), [](const TBlock &a, const TBlock &b) {
        const bool sa = a.Need[0].second == 1, sb = b.Need[0].second == 1;
        return sa != sb ? sa : a.Volume > b.Volume;
      });
      simple.resize(cap);
    }
    for (TBlock &b : simple)
      Add(std::move(b));
  }

  // Looks up each pair in both orders, so the matrix need not be symmetric. An empty matrix means
  // that no kinds exclude each other.
  bool Compatible(const std::vector<std::pair<int, int>> &need) const {
    if (m_p.Incompatible.empty())
      return true;
    for (const auto &a : need)
      for (const auto &b : need)
        if (m_p.Incompatible[static_cast<std::size_t>(a.first)][static_cast<std::size_t>(b.first)])
          return false;
    return true;
  }

  // Merged needs, or false when they exceed what the problem holds.
  bool Merge(const TBlock &a, const TBlock &b, std::vector<std::pair<int, int>> &out) const {
    out.clear();
    std::size_t i = 0, j = 0;
    // Walks both lists in step, which needs them sorted by kind and yields a sorted result.
    // {(0,2), (3,1)} and {(3,4)} give {(0,2), (3,5)}, refused if kind 3 has only 4 packages.
    while (i < a.Need.size() || j < b.Need.size()) {
      std::pair<int, int> next;
      if (j == b.Need.size() || (i < a.Need.size() && a.Need[i].first < b.Need[j].first))
        next = a.Need[i++];
      else if (i == a.Need.size() || b.Need[j].first < a.Need[i].first)
        next = b.Need[j++];
      else {
        next = {a.Need[i].first, a.Need[i].second + b.Need[j].second};
        ++i, ++j;
      }
      if (next.second > m_p.Kinds[static_cast<std::size_t>(next.first)].Count)
        return false;
      out.push_back(next);
    }
    return true;
  }

  static long long Area(const int t[4]) { return 1LL * t[2] * t[3]; }

  // Flat full top of two blocks side by side along axis (0 or 2).
  void SideTop(const TBlock &a, const TBlock &b, int axis, TBlock &c) const {
    const int along = axis == 0 ? 0 : 1, across = 1 - along; // index into Top's offset pair
    int best[4] = {0, 0, 0, 0};
    auto consider = [&best](const int t[4]) {
      if (Area(t) > Area(best))
        std::copy(t, t + 4, best);
    };
    if (a.Size[1] == c.Size[1])
      consider(a.Top);
    if (b.Size[1] == c.Size[1]) {
      int t[4] = {b.Top[0], b.Top[1], b.Top[2], b.Top[3]};
      t[along] += a.Size[axis];
      consider(t);
    }
    // The two tops can merge only at equal height and with no gap at the seam. Along axis 0, with
    // a 40 long, tops {10, 0, 30, 50} and {0, 5, 20, 60} give {10, 5, 50, 45}: the lengths add up,
    // while across only the shared strip from 5 to 50 counts.
    if (a.Size[1] == b.Size[1] && Area(a.Top) > 0 && Area(b.Top) > 0 &&
        a.Top[along] + a.Top[along + 2] == a.Size[axis] && b.Top[along] == 0) {
      const int lo = std::max(a.Top[across], b.Top[across]);
      const int hi = std::min(a.Top[across] + a.Top[across + 2], b.Top[across] + b.Top[across + 2]);
      if (hi > lo) {
        int t[4];
        t[along] = a.Top[along];
        t[along + 2] = a.Size[axis] + b.Top[along + 2] - a.Top[along];
        t[across] = lo;
        t[across + 2] = hi - lo;
        consider(t);
      }
    }
    std::copy(best, best + 4, c.Top);
  }

  // Combines a and b along axis; false when the result is not worth a block.
  bool Join(int ia, int ib, int axis, TBlock &c) const {
    const TBlock &a = m_blocks[static_cast<std::size_t>(ia)], &b = m_blocks[static_cast<std::size_t>(ib)];
    if (a.Column || b.Column)
      return false;
    c = TBlock();
    // Here b stands on a, so b may not hold a kind that must be on the floor. When support is
    // required, the whole base of b must fit in the top rectangle of a, and b is placed at that
    // rectangle's corner.
    if (axis == 1) {
      if (b.Floor)
        return false;
      if (m_p.Support) {
        if (Area(a.Top) == 0 || b.Size[0] > a.Top[2] || b.Size[2] > a.Top[3])
          return false;
        c.Offset[0] = a.Top[0], c.Offset[2] = a.Top[1];
      }
      c.Offset[1] = a.Size[1];
    } else {
      c.Offset[axis] = a.Size[axis];
    }
    for (int k = 0; k < 3; ++k) {
      c.Size[k] = std::max(a.Size[k], c.Offset[k] + b.Size[k]);
      if (c.Size[k] > m_p.Size[k])
        return false;
    }
    c.Volume = a.Volume + b.Volume;
    // Compares the packages' volume with the cuboid around them: at MinFill 0.9, a cuboid of 1000
    // needs at least 900 filled.
    if (static_cast<double>(c.Volume) < m_o.MinFill * static_cast<double>(Cuboid(c.Size)))
      return false;
    if (!Merge(a, b, c.Need) || !Compatible(c.Need))
      return false;
    c.A = ia, c.B = ib;
    c.Weight = a.Weight + b.Weight;
    c.Floor = a.Floor || b.Floor;
    // Room is the weight the block can still carry. Stacked, a bears b and whatever is put on b:
    // a.Room 100, b.Weight 30 and b.Room 50 give min(70, 50) = 50. Side by side, a later load
    // might rest on either part alone, so the weaker one decides.
    c.Room = axis == 1 ? std::min(a.Room - b.Weight, b.Room) : std::min(a.Room, b.Room);
    if (c.Room < 0)
      return false;
    if (axis == 1) {
      // Only the top of b is kept after stacking, moved into the coordinates of the joined block;
      // any uncovered part of a's top is not offered. Top's second entry runs along axis 2, hence
      // Offset[2].
      std::copy(b.Top, b.Top + 4, c.Top);
      c.Top[0] += c.Offset[0], c.Top[1] += c.Offset[2];
    } else {
      SideTop(a, b, axis, c);
    }
    return true;
  }

  // Joins blocks pairwise, round after round (a round joins the blocks the
  // last one made with all), until the limit. Only blocks of nearly equal
  // size across the joining axis can fill their cuboid, so each looks for
  // partners in a window of one cross size.
  void Combine() {
    std::size_t from = 0;
    const std::size_t limit = static_cast<std::size_t>(m_o.MaxBlocks);
    // The lower bound keeps the window finite and the divisions below away from zero, even for a
    // very small MinFill.
    const double slack = std::clamp(m_o.MinFill, 0.5, 1.0);
    while (from < m_blocks.size() && m_blocks.size() < limit) {
      // Blocks added during this round lie at end or beyond and wait for the next one. A round
      // that adds nothing leaves from equal to the list's size, which ends the loop.
      const std::size_t end = m_blocks.size();
      for (int axis = 0; axis < 3; ++axis) {
        const int c1 = axis == 1 ? 0 : 1, c2 = axis == 2 ? 0 : 2;
        std::vector<std::pair<int, int>> byCross; // cross size, block
        for (std::size_t j = 0; j < end; ++j)
          byCross.push_back({m_blocks[j].Size[c1], static_cast<int>(j)});
        std::sort(byCross.begin(), byCross.end());
        for (std::size_t i = from; i < end; ++i) {
          if (Late())
            return;
          const int s1 = m_blocks[i].Size[c1], s2 = m_blocks[i].Size[c2];
          // With slack 0.9 and s1 = 100 the window runs from 90 to 111. The -1 sorts before every
          // block index, so no block of exactly the lowest size is missed.
          auto it = std::lower_bound(byCross.begin(), byCross.end(),
                                     std::pair<int, int>{static_cast<int>(std::ceil(s1 * slack)), -1});
          for (; it != byCross.end() && it->first <= s1 / slack; ++it) {
            const std::size_t j = static_cast<std::size_t>(it->second);
            const int t2 = m_blocks[j].Size[c2];
            if ((j >= from && j < i) || t2 < s2 * slack || t2 > s2 / slack)
              continue; // joined the other way round already, or too different
            // On the vertical axis the order decides which block is below. When i equals j both
            // orders are the same, and Add turns the second away. Indices are used because Add may
            // reallocate m_blocks; Join's references are gone by then.
            for (const auto &[x, y] : {std::pair{i, j}, std::pair{j, i}}) {
              TBlock c;
              if (Join(static_cast<int>(x), static_cast<int>(y), axis, c) && Add(std::move(c)) &&
                  m_blocks.size() >= limit)
                return;
            }
          }
        }
      }
      from = end;
    }
  }

  const TProblem &m_p;
  const TBlockOptions &m_o;
  std::vector<TBlock> m_blocks;
  std::unordered_set<std::string> m_keys;
};

} // namespace

TBlockSet MakeBlocks(const TProblem &problem, const TBlockOptions &options) {
  return TBuilder(problem, options).Run();
}

// Appends to out without clearing it. Lower layers and the first part come first, so a stacked
// package follows the one beneath it. The recursion ends because the parts of a joined block were
// made before it and have smaller indices.
void ExpandBlock(const std::vector<TBlock> &blocks, int block, const int pos[3], std::vector<TPlaced> &out) {
  const TBlock &b = blocks[static_cast<std::size_t>(block)];
  if (b.Kind >= 0) {
    // The divisions are exact, as Size was made by multiplying one package's extents by N. A size
    // of 120 with N = 3 gives steps of 40, so from position 10 the packages stand at 10, 50 and
    // 90.
    const int step[3] = {b.Size[0] / b.N[0], b.Size[1] / b.N[1], b.Size[2] / b.N[2]};
    for (int z = 0; z < b.N[2]; ++z)
      for (int y = 0; y < b.N[1]; ++y)
        for (int x = 0; x < b.N[0]; ++x)
          out.push_back(
              {b.Kind, b.Direction, {pos[0] + x * step[0], pos[1] + y * step[1], pos[2] + z * step[2]}});
    return;
  }
  ExpandBlock(blocks, b.A, pos, out);
  const int at[3] = {pos[0] + b.Offset[0], pos[1] + b.Offset[1], pos[2] + b.Offset[2]};
  ExpandBlock(blocks, b.B, at, out);
}

} // namespace thorough
