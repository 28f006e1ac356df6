// Properties on seeded random input: the optimizer's results are sound, and
// the row-by-row estimates agree with the package-by-package reference.
#include "optimizer/driver.h"
#include "optimizer/freespace.h"
#include "optimizer/heuristics.h"
#include "testsupport.h"
#include <gtest/gtest.h>
#include <random>

using namespace optest;
using heuristics::TRegion;
using heuristics::TRun;

namespace {

// All draws come from one generator, so adding, removing or moving a draw changes everything drawn
// after it for the same seed.
struct Random {
  std::mt19937 rng;
  explicit Random(unsigned seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // Round sizes, as users enter them, and now and then odd ones.
  float Size(float lo, float hi) {
    // One size in four stays as drawn, the others go to the nearest multiple of 50. Rounding can
    // leave the range: 70 with a lower bound of 60 becomes 50, and a bound of 0 can give 0.
    const float v = Real(lo, hi);
    return Int(0, 3) == 0 ? v : std::round(v / 50) * 50;
  }
  std::uint8_t Flags() {
    // Three of the eight entries are 0, so 3 items in 8 carry no rule. The index range below has
    // to match the number of entries.
    static const std::uint8_t choices[] = {0, 0, 0, NoTilt, NoTurn, NoTilt | NoTurn, BottomMost, TopMost};
    return choices[Int(0, 7)];
  }
};

// Seeds from 1000 on draw small goods in larger quantities.
void FillList(TPackingList &list, Random &r, int items, bool cylinders, unsigned seed) {
  const bool small = seed >= 1000;
  const float lo = small ? 60 : 200, hi = small ? 900 : 1500;
  for (int i = 0; i < items; ++i) {
    // When cylinders is false the short circuit skips the draw, so the same seed gives other sizes
    // with and without cylinders.
    const bool cylinder = cylinders && r.Int(0, 4) == 0;
    AddItem(list, r.Size(lo, hi), r.Size(lo, hi), r.Size(lo, hi), r.Int(1, small ? 120 : 25), r.Flags(),
            cylinder ? ShapeCylinder : ShapeBox);
  }
}

// Checks all six faces, with 0.001 mm allowed for float rounding.
bool Inside(const TPackage &p, const TContainer &c) {
  const float e = 0.001f;
  return p.X >= -e && p.Y >= -e && p.Z >= -e && p.X + p.ExtentX() <= c.Width + e &&
         p.Y + p.ExtentY() <= c.Height + e && p.Z + p.ExtentZ() <= c.Length + e;
}

// Free boxes may overlap by up to the 0.1 mm within which they are merged.
bool BoxesOverlap(const TBox &a, const TBox &b) {
  // Length shared by two intervals, negative when they are apart. Intervals 0 to 100 and 99.95 to
  // 149.95 share 0.05, which is within the tolerance. Boxes overlap only if all three axes exceed
  // it.
  auto depth = [](float s0, float d0, float s1, float d1) {
    return std::min(s0 + d0, s1 + d1) - std::max(s0, s1);
  };
  const float e = 0.1f;
  return depth(a.X, a.DX, b.X, b.DX) > e && depth(a.Y, a.DY, b.Y, b.DY) > e &&
         depth(a.Z, a.DZ, b.Z, b.DZ) > e;
}

class RandomLoad : public ::testing::TestWithParam<unsigned> {};

// Loads a random list and checks each container by itself: packages lie inside and do not collide,
// and the free boxes neither overlap nor lose or invent volume. Parked packages are checked last.
TEST_P(RandomLoad, OptimizeLoadIsSound) {
  Random r(GetParam());
  TPackingList list;
  TContainers containers;
  const float w = 2350, h = 2390, l = r.Int(0, 1) ? 5900 : 12000;
  AddContainer(containers, w, h, l);
  // Even seeds mix in cylinders, odd seeds have boxes only.
  const bool cylinders = GetParam() % 2 == 0;
  FillList(list, r, r.Int(1, 12), cylinders, GetParam());
  OptimizeLoad(list, containers, [&] { AddContainer(containers, w, h, l); });

  for (int ci = 0; ci < containers.Count(); ++ci) {
    const TContainer *c = containers[ci];
    std::vector<const TPackage *> in;
    bool staggered = false;
    for (const TPackingListItem *item : list.List())
      for (const TPackage *p : item->Items()) {
        ASSERT_NE(p->Container, nullptr); // placed or parked
        // A parked package also names a container, so comparing the container alone would take it
        // for loaded.
        if (p->Container != c || p->IsUnplaced())
          continue;
        EXPECT_TRUE(Inside(*p, *c)) << p->PlacedBy.toStdString();
        staggered |= p->PlacedBy == "C1-Cyl";
        in.push_back(p);
      }
    for (std::size_t i = 0; i < in.size(); ++i)
      for (std::size_t j = i + 1; j < in.size(); ++j)
        EXPECT_FALSE(in[i]->Collides(*in[j], true))
            << "container " << ci << ": " << in[i]->PlacedBy.toStdString() << " / "
            << in[j]->PlacedBy.toStdString();

    TContainer &mc = *containers[ci];
    // The free space is computed here from the final positions, so the boxes checked below belong
    // to this load.
    ComputeFreeSpace(mc, list);
    const TSpace &s = *mc.FreeSpace;
    // Summed in double: a container of 2350 x 2390 x 5900 holds about 3.3e10 cubic mm, far more
    // digits than a float keeps.
    double free = 0;
    for (int i = 0; i < s.Count(); ++i) {
      free += static_cast<double>(s[i]->DX) * s[i]->DY * s[i]->DZ;
      for (int j = i + 1; j < s.Count(); ++j)
        EXPECT_FALSE(BoxesOverlap(*s[i], *s[j]));
    }
    if (!staggered) { // staggered cylinders' boxes overlap each other
      double used = 0;
      for (const TPackage *p : in)
        used += Volume(*p);
      const double total = static_cast<double>(w) * h * l;
      // Free and used volume must add up to the container. The tolerance of 1e-5 is about 331,000
      // cubic mm for the shorter container and covers the slivers dropped and the gaps closed in
      // merging.
      EXPECT_NEAR(free + used, total, total * 1e-5) << "container " << ci;
    }
  }
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      if (p->IsUnplaced()) {
        // Parked packages are booked on the first container and lie outside it, with their far
        // face at Z = -1000 whatever their length.
        EXPECT_EQ(p->Container, containers[0]);
        EXPECT_EQ(p->Z, -1000 - p->ExtentZ());
      }
}

TEST_P(RandomLoad, SkippingRefusedContainersChangesNothing) {
  TPackingList lists[2];
  TContainers containers[2];
  for (int k = 0; k < 2; ++k) {
    // A fresh generator with the same seed in each round makes the two lists equal. Sharing one
    // across both rounds would make the second list a different one.
    Random r(GetParam());
    FillList(lists[k], r, r.Int(1, 12), true, GetParam());
    // One item over several containers, so that containers refuse it on
    // later passes.
    AddItem(lists[k], r.Size(800, 1400), r.Size(800, 1400), r.Size(800, 1400), r.Int(40, 80));
    AddContainer(containers[k], 2350, 2390, 5900);
    TContainers &cs = containers[k];
    // Only the last argument differs between the rounds: the second run skips containers that
    // refused an item before.
    driver::OptimizeLoad(
        lists[k], cs, [&cs] { AddContainer(cs, 2350, 2390, 5900); }, k == 1);
  }
  ASSERT_EQ(containers[0].Count(), containers[1].Count());
  for (int i = 0; i < lists[0].Count(); ++i)
    for (int j = 0; j < lists[0][i]->Quantity(); ++j) {
      // Each run has its own containers, so their indices are compared and not the pointers.
      // Everything else must be exactly equal, as skipping may save work but not change a choice.
      const TPackage *a = lists[0][i]->Package(j), *b = lists[1][i]->Package(j);
      EXPECT_EQ(containers[0].IndexOf(a->Container), containers[1].IndexOf(b->Container));
      EXPECT_EQ(a->Direction, b->Direction);
      EXPECT_EQ(a->X, b->X);
      EXPECT_EQ(a->Y, b->Y);
      EXPECT_EQ(a->Z, b->Z);
      EXPECT_EQ(a->PlacedBy, b->PlacedBy);
    }
}

// Range leaves out its end, so these are the seeds 1 to 60, all below the 1000 at which small
// goods begin.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLoad, ::testing::Range(1u, 61u));
// 1214 joined free boxes across cross-sections 0.058 mm apart.
INSTANTIATE_TEST_SUITE_P(SmallGoods, RandomLoad, ::testing::Values(1001u, 1002u, 1214u, 1252u));

// Random runs and regions for the estimates.
struct Case {
  TPackingList list;
  TPackingListItem *item;
  TRegion region{0, 0, 0, 0, 0, 0};
  TRun run{nullptr, 0, 0, nullptr, false};
  explicit Case(Random &r) {
    const bool cylinder = r.Int(0, 5) == 0;
    const int quantity = r.Int(1, 400);
    item = AddItem(list, r.Size(50, 2500), r.Size(50, 2500), r.Size(50, 2500), quantity, r.Flags(),
                   cylinder ? ShapeCylinder : ShapeBox);
    const float x0 = r.Real(0, 500), y0 = r.Real(0, 500), z0 = r.Int(0, 1) ? 0 : r.Real(0, 6000);
    // Sides are drawn from 0 up, so empty regions and ones too small for the package occur as
    // well.
    region = TRegion(x0, y0, z0, x0 + r.Size(0, 2500), y0 + r.Size(0, 2700), z0 + r.Size(0, 12000));
    // First is at most quantity - 1, so at least one package remains: a quantity of 10 with First
    // 3 leaves 7. The run needs no container because it only estimates.
    run = TRun{item, r.Int(0, quantity - 1), 0, nullptr, false};
    run.Remaining = quantity - run.First;
  }
  // Works on a copy, so the same case can be given to both ways of counting.
  TRun Reference() const {
    TRun ref = run;
    ref.Reference = true;
    return ref;
  }
};

// Lengths are compared exactly. Two fills that placed nothing agree too, since infinity equals
// infinity.
void ExpectSame(const TFillResult &fast, const TFillResult &ref, const char *what) {
  EXPECT_EQ(fast.Count, ref.Count) << what;
  EXPECT_EQ(fast.Length, ref.Length) << what;
}

TEST(FastEstimates, AgreeWithTheReference) {
  Random r(20261215);
  for (int n = 0; n < 2000; ++n) {
    Case k(r);
    // Any of the six directions may come up, including ones the item's flags forbid; both ways of
    // counting must agree on those as well.
    const int a = r.Int(0, 5), b = r.Int(0, 5), c = r.Int(0, 5);
    ExpectSame(heuristics::C2H(k.run, k.region, a, b), heuristics::C2H(k.Reference(), k.region, a, b), "C2H");
    ExpectSame(heuristics::C2V(k.run, k.region, a, b), heuristics::C2V(k.Reference(), k.region, a, b), "C2V");
    ExpectSame(heuristics::C3Triple(k.run, k.region, a, b, c),
               heuristics::C3Triple(k.Reference(), k.region, a, b, c), "C3");
    // FillRun is compared on every fifth case, 400 of the 2000. The condition draws nothing, so
    // changing it leaves the other cases as they are.
    if (n % 5 == 0)
      ExpectSame(heuristics::FillRun(k.run, k.region), heuristics::FillRun(k.Reference(), k.region),
                 "FillRegion");
    // A failed EXPECT lets the loop go on, so it is ended here at the first bad case, whose number
    // leads back to it under the fixed seed.
    if (HasFailure())
      FAIL() << "case " << n;
  }
}

TEST(FillRegion, PlacementMatchesItsEstimate) {
  Random r(7);
  for (int n = 0; n < 1000; ++n) {
    Case k(r);
    const TRegion &g = k.region;
    TContainers containers;
    // No region reaches further than 3000 across, 3200 up and 18,000 along, so the container's
    // walls never limit the fill.
    TContainer *c = AddContainer(containers, 20000, 20000, 20000);
    const TFillResult estimate =
        FillRegion(*k.item, k.run.First, *c, g.X0, g.Y0, g.Z0, g.X1, g.Y1, g.Z1, false);
    const TFillResult placed = FillRegion(*k.item, k.run.First, *c, g.X0, g.Y0, g.Z0, g.X1, g.Y1, g.Z1, true);
    ExpectSame(placed, estimate, "apply");
    std::vector<const TPackage *> in;
    for (int i = 0; i < k.item->Quantity(); ++i) {
      const TPackage *p = k.item->Package(i);
      // Packages are taken in order without gaps: First 3 and Count 5 place the packages 3 to 7.
      // Those before and after must stay without this container.
      const bool expected = i >= k.run.First && i < k.run.First + placed.Count;
      EXPECT_EQ(p->Container == c, expected);
      if (!expected)
        continue;
      // Wider than the 0.001 used elsewhere, because neighbouring float values near Z = 18,000 are
      // already about 0.002 apart.
      const float e = 0.01f;
      EXPECT_TRUE(p->X >= g.X0 - e && p->Y >= g.Y0 - e && p->Z >= g.Z0 - e &&
                  p->X + p->ExtentX() <= g.X1 + e && p->Y + p->ExtentY() <= g.Y1 + e &&
                  p->Z + p->ExtentZ() <= g.Z1 + e)
          << p->PlacedBy.toStdString();
      // Comparing with the packages placed before this one covers each pair once.
      for (const TPackage *q : in)
        EXPECT_FALSE(p->Collides(*q, true)) << p->PlacedBy.toStdString();
      in.push_back(p);
    }
    if (HasFailure())
      FAIL() << "case " << n;
  }
}

} // namespace
