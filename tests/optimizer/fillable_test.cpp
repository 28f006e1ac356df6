// The lengths package sides fill exactly, as the block score asks for them:
// compared with counting every length from zero up.
#include "optimizer/fillable.h"
#include <gtest/gtest.h>
#include <random>

namespace {

using thorough::TFillable;

// Longest sum of sides up to each length from 0 to limit, by marking every
// reachable length.
std::vector<int> Counted(const std::vector<int> &sides, int limit) {
  std::vector<char> reach(static_cast<std::size_t>(limit) + 1, 0);
  std::vector<int> longest(reach.size(), 0);
  reach[0] = 1;
  for (std::size_t len = 1; len < reach.size(); ++len) {
    for (int s : sides)
      if (s > 0 && static_cast<std::size_t>(s) <= len && reach[len - static_cast<std::size_t>(s)])
        reach[len] = 1;
    longest[len] = reach[len] ? static_cast<int>(len) : longest[len - 1];
  }
  return longest;
}

void ExpectCounted(const std::vector<int> &sides, int limit) {
  const TFillable fill(sides, limit);
  const std::vector<int> want = Counted(sides, limit);
  for (int len = 0; len <= limit; ++len)
    ASSERT_EQ(fill.Longest(len), want[static_cast<std::size_t>(len)])
        << "length " << len << ", " << sides.size() << " sides from " << (sides.empty() ? 0 : sides[0])
        << ", limit " << limit;
}

TEST(Fillable, EveryLengthAsCounted) {
  const struct {
    std::vector<int> Sides;
    int Limit;
  } cases[] = {
      {{}, 50},                 // nothing fills anything
      {{1}, 30},                // everything
      {{7}, 60},                // multiples only
      {{6, 10, 15}, 200},       // coprime together, not pairwise: gaps up to 29
      {{4, 6}, 100},            // a common divisor: odd lengths never
      {{12, 18, 30}, 300},      // the shortest side is no divisor of the others
      {{9, 9, 14, 0, -3}, 200}, // repeats, and sides that are no sides
      {{100}, 50},              // longer than the container
      {{50, 100}, 50},          // as long as the container
      {{3}, 0},                 // a container without length
      {{2500, 3700, 4100}, 60000},
      {{1021, 1031}, 1200000}, // lengths no sum fills up to 1,050,599, past 2^20
  };
  for (const auto &c : cases)
    ExpectCounted(c.Sides, c.Limit);
}

// Random side sets exercise the search for the nearest remainder below in
// all its branches (leaves right and left, trees of all shapes).
TEST(Fillable, RandomSidesAsCounted) {
  std::mt19937 gen(7);
  for (int round = 0; round < 60; ++round) {
    std::vector<int> sides(1 + gen() % 6);
    const int low = 2 + static_cast<int>(gen() % 150);
    for (int &s : sides)
      s = low + static_cast<int>(gen() % 400);
    ExpectCounted(sides, 4000 + static_cast<int>(gen() % 4000));
  }
}

// Containers of any length are answered exactly, far past 2^20 tenths of a
// millimetre: with every side a multiple of 1000, a gap is filled down to a
// multiple of 1000, however long.
TEST(Fillable, LongContainers) {
  const int limit = 2000000000;
  const TFillable fill({1000, 3000, 7000}, limit);
  for (const int gap : {999, 1000, 1048577, 1500001, 1999999999})
    EXPECT_EQ(fill.Longest(gap), gap / 1000 * 1000) << gap;
  // Two coprime sides fill every length past a*b - a - b (here 99,380,951),
  // and below it only some.
  const TFillable coprime({9973, 9967}, limit);
  EXPECT_EQ(coprime.Longest(2 * 9967 - 1), 9973);
  const int frobenius = 9973 * 9967 - 9973 - 9967;
  EXPECT_EQ(coprime.Longest(frobenius), frobenius - 1);
  EXPECT_EQ(coprime.Longest(frobenius + 1), frobenius + 1);
  EXPECT_EQ(coprime.Longest(limit), limit);
}

} // namespace
