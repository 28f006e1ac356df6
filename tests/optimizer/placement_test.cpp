/*
 * Checks how a run of equal packages is laid into a box-shaped region, first heuristic by
 * heuristic and then through FillRegion, which picks among them. Each fill answers with a count
 * and the length used; more packages win, then the shorter length, then the earlier attempt. With
 * apply off a fill only estimates, with apply on it also writes container, position, direction and
 * the PlacedBy tag into the packages. Most expected figures can be worked out by dividing the
 * region's sides by the package's.
 */
#include "optimizer/heuristics.h"
#include "optimizer/optimizersteps.h"
#include "optimizer/placement.h"
#include "testsupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace optest;
using heuristics::TRegion;
using heuristics::TRun;

namespace {

// The length reported by a fill that placed nothing. Being infinite, it loses to any real fill
// when lengths are compared.
constexpr float Inf = std::numeric_limits<float>::infinity();

// The container is larger than the regions used in these tests, so the region sets the limits and
// not the walls. containers has to be declared before c, whose initializer adds to it.
struct Region {
  TPackingList list;
  TContainers containers;
  TContainer *c = AddContainer(containers, 10000, 10000, 20000);
};

// The run starts at the item's first package and covers its whole quantity. Without apply it only
// counts, and the packages stay untouched.
TRun RunOf(const TPackingListItem *item, TContainer *c, bool apply = false) {
  return TRun{item, 0, item->Quantity(), c, apply};
}

// Packages left out are skipped, as they have no container. A set with one entry means that a
// single heuristic placed them all.
std::set<QString> Tags(const TPackingListItem &item) {
  std::set<QString> tags;
  for (const TPackage *p : item.Items())
    if (p->Container)
      tags.insert(p->PlacedBy);
  return tags;
}

} // namespace

TEST(OptimizerSteps, BestIsMostThenShortestThenEarliest) {
  TOptimizerSteps empty;
  EXPECT_EQ(empty.Best(), nullptr);
  EXPECT_EQ(empty.BestCode(), -1);
  EXPECT_EQ(empty.BestCount(), -1);
  EXPECT_EQ(empty.BestLength(), -1.0f);

  TOptimizerSteps steps;
  steps.Add(1, 0, Inf);
  steps.Add(2, 5, 300);
  steps.Add(3, 5, 200); // same count, shorter: wins
  steps.Add(4, 5, 200); // equal in both: the earlier stays
  steps.Add(5, 4, 10);  // fewer packages never win
  EXPECT_EQ(steps.BestCode(), 3);
  EXPECT_EQ(steps.BestCount(), 5);
  EXPECT_EQ(steps.BestLength(), 200.0f);

  // A step that placed nothing still beats having no step at all: code 7 with count 0 is the best
  // here, where the empty object answers -1.
  TOptimizerSteps nothing;
  nothing.Add(7, 0, Inf);
  EXPECT_EQ(nothing.BestCode(), 7);
  EXPECT_EQ(nothing.BestCount(), 0);
}

// 10 boxes 1200 x 1200 x 1000 in a region 2400 x 2400 x 6000.
class SquareRegion : public ::testing::TestWithParam<std::uint8_t> {
protected:
  Region r;
  TPackingListItem *item = AddItem(r.list, 1200, 1200, 1000, 10, GetParam());
  // The region starts at X 100 and Z 50, so a fill that measures from the container's origin
  // instead of the region's corner gives wrong positions.
  const TRegion region{100, 0, 50, 2500, 2400, 6050};
};

TEST_P(SquareRegion, C1AndFillRegion) {
  const std::uint8_t flags = GetParam();
  // Two boxes side by side and two high make 4 to a slice, so 10 need 3 slices, 3000 long. With
  // either flag the estimate counts one layer, 2 to a slice, which takes 5 slices and 5000.
  const TFillResult c1 = heuristics::C1(RunOf(item, r.c), region);
  EXPECT_EQ(c1.Count, 10);
  EXPECT_FLOAT_EQ(c1.Length, flags ? 5000 : 3000);

  const TFillResult placed = FillRegion(*item, 0, *r.c, 100, 0, 50, 2500, 2400, 6050, true);
  EXPECT_EQ(placed.Count, 10);
  float back = 0, top = 0;
  for (const TPackage *p : item->Items()) {
    EXPECT_EQ(p->Container, r.c);
    back = std::max(back, p->Z + p->ExtentZ());
    top = std::max(top, p->Y + p->ExtentY());
  }
  if (flags == BottomMost) {
    EXPECT_FLOAT_EQ(placed.Length, 5000);
    EXPECT_FLOAT_EQ(top, 1200); // every package on the floor
  } else {
    // TopMost is one layer only in C1's estimate; C2 stacks two high.
    EXPECT_FLOAT_EQ(placed.Length, 3000);
    // Z0 of 50 plus three slices of 1000.
    EXPECT_FLOAT_EQ(back, 3050);
    // For TopMost, C1 bids 5000 and loses to the 3000 of C2. Without flags C1 reaches 3000 itself
    // and keeps the tie.
    EXPECT_EQ(Tags(*item).begin()->left(2), flags == TopMost ? "C2" : "C1");
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, SquareRegion, ::testing::Values(0, BottomMost, TopMost));

TEST(C1, TopMostPlacementStacksLikeAnyOther) {
  Region r;
  TPackingListItem *item = AddItem(r.list, 1200, 1200, 1000, 10, TopMost);
  const TFillResult c1 = heuristics::C1(RunOf(item, r.c, true), TRegion(0, 0, 0, 2400, 2400, 6000));
  // The returned length is the one-layer figure, 10 / 2 x 1000, even when placing. The packages
  // themselves stand 2 x 2 to a slice and end at 3000, as checked below.
  EXPECT_FLOAT_EQ(c1.Length, 5000);
  float back = 0, top = 0;
  for (const TPackage *p : item->Items()) {
    back = std::max(back, p->Z + p->ExtentZ());
    top = std::max(top, p->Y + p->ExtentY());
    EXPECT_EQ(p->PlacedBy, "C1");
  }
  EXPECT_FLOAT_EQ(top, 2400);
  EXPECT_FLOAT_EQ(back, 3000);
}

TEST(C1, PlacementKeepsToTheCountedSlices) {
  // The region is 2400 high, three layers of 800; stepping up in float from
  // Y0 = 299.80185 the third layer's top lands a hair above Y1. Closing the
  // slice there would need 18 slices where 12 were counted and run past Z1.
  Region r;
  // The region is 600 wide, so only the 350 side fits across it. One box wide, three high and 9900
  // / 800 = 12 slices deep gives 36, and 4 of the 40 stay out.
  TPackingListItem *item = AddItem(r.list, 350, 800, 800, 40);
  const float x0 = 203.233154296875f, y0 = 299.80184936523438f, z0 = 5218.4892578125f;
  const float x1 = 803.233154296875f, y1 = 2699.8017578125f, z1 = 15118.4892578125f;
  const TFillResult res = FillRegion(*item, 0, *r.c, x0, y0, z0, x1, y1, z1, true);
  EXPECT_EQ(res.Count, 36);
  EXPECT_FLOAT_EQ(res.Length, 9600);
  for (const TPackage *p : item->Items()) {
    if (!p->Container)
      continue;
    EXPECT_LE(p->Y + p->ExtentY(), y1 + 0.001f);
    EXPECT_LE(p->Z + p->ExtentZ(), z0 + 9600 + 0.001f);
  }
}

// A cube gives the same count and length in every direction, so only the order of trying decides.
// Direction 0 must survive all later ties.
TEST(C1, LowerDirectionWinsATie) {
  Region r;
  TPackingListItem *cube = AddItem(r.list, 500, 500, 500, 7);
  FillRegion(*cube, 0, *r.c, 0, 0, 0, 1000, 1000, 5000, true);
  for (const TPackage *p : cube->Items())
    EXPECT_EQ(p->Direction, 0);
}

TEST(FillRegion, SmallRunsTryOnlyTheSimplerHeuristics) {
  // One package: C1 only (C1-Cyl for a cylinder loses the tie to C1).
  Region r;
  TPackingListItem *box = AddItem(r.list, 800, 600, 1200, 1);
  TPackingListItem *cylinder = AddItem(r.list, 1000, 1200, 1000, 1, 0, ShapeCylinder);
  for (TPackingListItem *item : {box, cylinder}) {
    const TFillResult res = FillRegion(*item, 0, *r.c, 0, 0, 0, 2350, 2390, 5900, true);
    EXPECT_EQ(res.Count, 1);
    EXPECT_EQ(item->Package(0)->PlacedBy, "C1");
  }
}

TEST(FillRegion, NothingFitsPlacesNothing) {
  Region r;
  TPackingListItem *item = AddItem(r.list, 3000, 3000, 3000, 4);
  // The estimate and the placement have to agree on the empty result too, and the failed placement
  // must leave the packages as they were.
  for (bool apply : {false, true}) {
    const TFillResult res = FillRegion(*item, 0, *r.c, 0, 0, 0, 2350, 2390, 12000, apply);
    EXPECT_EQ(res.Count, 0);
    EXPECT_EQ(res.Length, Inf);
  }
  for (const TPackage *p : item->Items()) {
    EXPECT_EQ(p->Container, nullptr);
    EXPECT_TRUE(p->IsUnplaced());
  }
}

TEST(FillRegion, DegenerateInputPlacesNothing) {
  Region r;
  // A side of zero would fit without end in any region, so the item must be refused before
  // anything is counted.
  TPackingListItem *zero = AddItem(r.list, 0, 500, 500, 3);
  TPackingListItem *ok = AddItem(r.list, 500, 500, 500, 3);
  EXPECT_EQ(FillRegion(*zero, 0, *r.c, 0, 0, 0, 2000, 2000, 2000, true).Count, 0);
  EXPECT_EQ(FillRegion(*ok, 0, *r.c, 0, 0, 0, 0, 2000, 2000, true).Count, 0);    // empty region
  EXPECT_EQ(FillRegion(*ok, 3, *r.c, 0, 0, 0, 2000, 2000, 2000, true).Count, 0); // nothing left
  // Comparisons with NaN are false, so a plain test for X1 being no greater than X0 would let this
  // region through.
  EXPECT_EQ(FillRegion(*ok, 0, *r.c, 0, 0, 0, NAN, 2000, 2000, true).Count, 0);
}

TEST(FillRegion, NoTiltNoTurnKeepsDirectionZero) {
  Region r;
  // Turning would fit more; the flags forbid it in every heuristic.
  TPackingListItem *item = AddItem(r.list, 1300, 500, 700, 30, NoTilt | NoTurn);
  // Direction 0 fits 1 x 2 x 5 = 10. Turned to 700 wide, 3 x 2 x 3 = 18 would fit, so a heuristic
  // that ignored the flags would win and be noticed.
  const TFillResult res = FillRegion(*item, 0, *r.c, 0, 0, 0, 2400, 1100, 4000, true);
  EXPECT_GT(res.Count, 0);
  for (const TPackage *p : item->Items())
    EXPECT_TRUE(!p->Container || p->Direction == 0);
}

TEST(C1Cyl, SixStaggeredCylinders) {
  Region r;
  TPackingListItem *item = AddItem(r.list, 1000, 1200, 1000, 6, 0, ShapeCylinder);
  const TRegion region(0, 0, 0, 2600, 1500, 10000);
  const TFillResult cyl = heuristics::C1Cyl(RunOf(item, r.c), region);
  EXPECT_EQ(cyl.Count, 6);
  // Each row of two is shifted by half a diameter and sinks into the gaps of the one before. The
  // rows are 1000 x sqrt(3) / 2 = 866.0254 apart, which makes three rows 2732 long against 3000 in
  // a square grid.
  EXPECT_NEAR(cyl.Length, 1000 + 2 * 866.0254, 0.01);
  EXPECT_FLOAT_EQ(heuristics::C1(RunOf(item, r.c), region).Length, 3000);

  const TFillResult res = FillRegion(*item, 0, *r.c, 0, 0, 0, 2600, 1500, 10000, true);
  EXPECT_EQ(res.Count, 6);
  EXPECT_EQ(res.Length, cyl.Length);
  // The middle row starts at 500 and ends at 2500, which the region's width of 2600 just allows.
  const float xs[] = {0, 1000, 500, 1500, 0, 1000};
  for (int i = 0; i < 6; ++i) {
    const TPackage *p = item->Package(i);
    EXPECT_EQ(p->PlacedBy, "C1-Cyl");
    EXPECT_FLOAT_EQ(p->X, xs[i]);
    EXPECT_NEAR(p->Z, (i / 2) * 866.0254, 0.01);
  }
  // The bounding boxes of neighbouring rows overlap by 134 on Z, so Collides has to go by the
  // round shape to find these apart.
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j)
      EXPECT_FALSE(item->Package(i)->Collides(*item->Package(j), true)) << i << " " << j;
}

// 40 boxes 800 x 600 x 1200 in a region 2350 x 2390 x 5900.
struct FortyCase {
  std::uint8_t flags;
  int count;
  float length;
  // Only the start of PlacedBy is compared, so one entry covers all variants of a heuristic.
  const char *tag;
};

class FortyBoxes : public ::testing::TestWithParam<FortyCase> {};

TEST_P(FortyBoxes, ChoosesTheExpectedHeuristic) {
  const FortyCase k = GetParam();
  Region r;
  TPackingListItem *item = AddItem(r.list, 800, 600, 1200, 40, k.flags);
  // The estimate has to run before the placement, while no package has a container yet; otherwise
  // the check that it changes nothing would fail.
  const TFillResult estimate = FillRegion(*item, 0, *r.c, 0, 0, 0, 2350, 2390, 5900, false);
  EXPECT_EQ(estimate.Count, k.count);
  EXPECT_FLOAT_EQ(estimate.Length, k.length);
  for (const TPackage *p : item->Items())
    EXPECT_EQ(p->Container, nullptr); // the estimate changes nothing

  const TFillResult placed = FillRegion(*item, 0, *r.c, 0, 0, 0, 2350, 2390, 5900, true);
  EXPECT_EQ(placed.Count, k.count);
  EXPECT_EQ(placed.Length, estimate.Length);
  EXPECT_EQ(CountIn(*item, r.c), k.count);
  for (const QString &tag : Tags(*item))
    EXPECT_TRUE(tag.startsWith(QString::fromLatin1(k.tag))) << tag.toStdString();
  for (int i = 0; i < 40; ++i) {
    const TPackage *p = item->Package(i);
    if (!p->Container)
      continue;
    EXPECT_LE(p->X + p->ExtentX(), 2350.001f);
    EXPECT_LE(p->Y + p->ExtentY(), 2390.001f);
    EXPECT_LE(p->Z + p->ExtentZ(), 5900.001f);
    for (int j = i + 1; j < 40; ++j)
      EXPECT_FALSE(p->Collides(*item->Package(j), true));
  }
}

// The NoTurn case can be followed by hand: 2350 / 800 = 2 wide, 2390 / 600 = 3 high and 5900 /
// 1200 = 4 deep make 24 boxes, 4800 long.
INSTANTIATE_TEST_SUITE_P(Flags, FortyBoxes,
                         ::testing::Values(FortyCase{0, 37, 5600, "C3-Pass"},
                                           FortyCase{NoTilt, 33, 5600, "C2"},
                                           FortyCase{NoTurn, 24, 4800, "C1"}));

// With direction 0 for both parts C2H has nothing to mix and arrives at C1's grid. The tie is why
// FortyBoxes expects the tag C1 for NoTurn.
TEST(FortyBoxesNoTurn, C2HTiesWithC1) {
  Region r;
  TPackingListItem *item = AddItem(r.list, 800, 600, 1200, 40, NoTurn);
  const TRegion region(0, 0, 0, 2350, 2390, 5900);
  const TFillResult c1 = heuristics::C1(RunOf(item, r.c), region);
  const TFillResult c2 = heuristics::C2H(RunOf(item, r.c), region, 0, 0);
  EXPECT_EQ(c1.Count, 24);
  EXPECT_EQ(c2.Count, 24);
  EXPECT_EQ(c1.Length, c2.Length);
}

TEST(WidthSplit, BestFillAllATies) {
  using heuristics::WidthSplit;
  // The other splits fill less: 1 x 800 + 2 x 600 = 2000 and 3 x 600 = 1800.
  EXPECT_EQ(WidthSplit(2350, 800, 600).A, 2); // 2 x 800 + 1 x 600 = 2200
  EXPECT_EQ(WidthSplit(2350, 800, 600).B, 1);
  // 3 x 800 fills 2400 as well, so the result depends on preferring the split with more of the
  // first width.
  EXPECT_EQ(WidthSplit(2400, 1200, 800).A, 2); // all A fills it, a tie keeps it
  EXPECT_EQ(WidthSplit(2400, 1200, 800).B, 0);
  EXPECT_EQ(WidthSplit(2350, 800, 800).B, 0); // equal widths: no search
  EXPECT_EQ(WidthSplit(500, 800, 600).A, 0);
  EXPECT_EQ(WidthSplit(500, 800, 600).B, 0);
}
