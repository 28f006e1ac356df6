// Blocks of the thorough search: whatever they combine, their packages lie
// inside the cuboid without overlapping, fill the share asked, and the top
// they offer is wholly covered by packages at the block's height.
#include "optimizer/beamsearch.h"
#include "optimizer/blocks.h"
#include <gtest/gtest.h>

namespace {

using namespace thorough;

// Many kinds of mixed sizes, some upright only, as in the most varied
// benchmark sets; a fixed generator, so every run sees the same problem.
TProblem Mixed(bool support, int kinds) {
  TProblem p;
  p.Size[0] = 233, p.Size[1] = 220, p.Size[2] = 587;
  p.Support = support;
  std::uint32_t state = 12345;
  const auto next = [&state](int low, int high) {
    state = state * 1664525u + 1013904223u;
    return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  for (int k = 0; k < kinds; ++k) {
    TKind kind;
    for (int &s : kind.Size)
      s = next(25, 115);
    kind.Count = next(1, 6);
    kind.Directions = next(0, 2) == 0 ? 0b000011 : 0b111111; // upright only: the two turns about Y
    p.Kinds.push_back(kind);
  }
  return p;
}

long long Overlap(const TPlaced &a, const int ea[3], const TPlaced &b, const int eb[3], int axis) {
  return std::max(0, std::min(a.Pos[axis] + ea[axis], b.Pos[axis] + eb[axis]) -
                         std::max(a.Pos[axis], b.Pos[axis]));
}

TEST(Blocks, CombinedBlocksHoldTheirPackagesAndTheirTop) {
  for (const bool support : {true, false})
    for (const double minFill : {1.0, 0.98}) {
      const TProblem p = Mixed(support, 30);
      TBlockOptions o;
      o.MinFill = minFill;
      o.MaxBlocks = 3000;
      const TBlockSet set = MakeBlocks(p, o);
      int combined = 0;
      for (int i = 0; i < static_cast<int>(set.Blocks.size()); ++i) {
        const TBlock &b = set.Blocks[static_cast<std::size_t>(i)];
        SCOPED_TRACE(testing::Message() << "support " << support << ", fill " << minFill << ", block " << i);
        std::vector<TPlaced> boxes;
        const int origin[3] = {0, 0, 0};
        ExpandBlock(set.Blocks, i, origin, boxes);
        combined += b.Kind < 0;
        std::vector<std::array<int, 3>> extents;
        long long volume = 0, topCovered = 0;
        for (const TPlaced &x : boxes) {
          int e[3];
          Extents(p.Kinds[static_cast<std::size_t>(x.Kind)], x.Direction, e);
          ASSERT_TRUE((p.Kinds[static_cast<std::size_t>(x.Kind)].Directions >> x.Direction) & 1);
          for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(x.Pos[a] >= 0 && x.Pos[a] + e[a] <= b.Size[a]) << "outside on axis " << a;
          volume += 1LL * e[0] * e[1] * e[2];
          if (x.Pos[1] + e[1] == b.Size[1]) {
            const int top[3] = {b.Top[2], 0, b.Top[3]};
            const TPlaced rect{0, 0, {b.Top[0], 0, b.Top[1]}};
            topCovered += Overlap(x, e, rect, top, 0) * Overlap(x, e, rect, top, 2);
          }
          extents.push_back({e[0], e[1], e[2]});
        }
        for (std::size_t m = 0; m < boxes.size(); ++m)
          for (std::size_t n = m + 1; n < boxes.size(); ++n)
            ASSERT_EQ(Overlap(boxes[m], extents[m].data(), boxes[n], extents[n].data(), 0) *
                          Overlap(boxes[m], extents[m].data(), boxes[n], extents[n].data(), 1) *
                          Overlap(boxes[m], extents[m].data(), boxes[n], extents[n].data(), 2),
                      0)
                << "packages " << m << " and " << n << " overlap";
        EXPECT_EQ(volume, b.Volume);
        EXPECT_GE(double(b.Volume), minFill * b.Size[0] * b.Size[1] * b.Size[2] - 1e-6);
        EXPECT_EQ(topCovered, 1LL * b.Top[2] * b.Top[3]) << "the top is not wholly covered";
        int need = 0;
        for (const auto &[kind, n] : b.Need) {
          need += n;
          EXPECT_LE(n, p.Kinds[static_cast<std::size_t>(kind)].Count);
        }
        EXPECT_EQ(need, static_cast<int>(boxes.size()));
      }
      EXPECT_GT(combined, 0); // the case is about combined blocks
    }
}

} // namespace

namespace {

// Making blocks for a hundred mixed kinds takes long; the search asks for
// Cancel while it does (before any loading exists), and a stop makes fewer.
TEST(Blocks, CancelIsAskedWhileBlocksAreMade) {
  const TProblem p = Mixed(false, 100);
  int asked = 0;
  TBlockOptions o;
  o.MinFill = 0.98;
  o.Stopped = [&asked] { return ++asked > 5; };
  const std::size_t stopped = MakeBlocks(p, o).Blocks.size();
  EXPECT_GT(asked, 5);
  o.Stopped = nullptr;
  EXPECT_LT(stopped, MakeBlocks(p, o).Blocks.size());

  TSearchOptions search;
  search.MaxEvaluations = 50;
  long long first = -1;
  search.Progress = [&first](long long best) {
    if (first < 0)
      first = best;
    return false;
  };
  const TLoading loading = SearchLoading(p, search);
  EXPECT_EQ(first, 0); // told before the first loading was made
  EXPECT_LE(loading.Volume, 1LL * p.Size[0] * p.Size[1] * p.Size[2]);
}

} // namespace
