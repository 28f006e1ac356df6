#include "optimizer/driver.h"
#include "optimizer/freespace.h"
#include "testsupport.h"
#include <gtest/gtest.h>

using namespace optest;

namespace {

struct Container {
  TPackingList list;
  TContainers containers;
  TContainer *c = AddContainer(containers, 2350, 2390, 5900);

  TPackage *Put(float w, float h, float d, float x, float y, float z) {
    TPackingListItem *item = AddItem(list, w, h, d, 1);
    TPackage *p = item->Package(0);
    p->Container = c;
    p->X = x, p->Y = y, p->Z = z;
    return p;
  }
  const TSpace &Free() {
    ComputeFreeSpace(*c, list);
    return *c->FreeSpace;
  }
};

bool Same(const TBox &b, const TBox &e) {
  return b.X == e.X && b.Y == e.Y && b.Z == e.Z && b.DX == e.DX && b.DY == e.DY && b.DZ == e.DZ;
}

double Volume(const TSpace &s) {
  double v = 0;
  for (const auto &b : s.Boxes())
    v += static_cast<double>(b->DX) * b->DY * b->DZ;
  return v;
}

bool Overlap(const TBox &a, const TBox &b) {
  const float e = 0.001f;
  return a.X + e < b.X + b.DX && b.X + e < a.X + a.DX && a.Y + e < b.Y + b.DY && b.Y + e < a.Y + a.DY &&
         a.Z + e < b.Z + b.DZ && b.Z + e < a.Z + a.DZ;
}

void ExpectDisjoint(const TSpace &s) {
  for (int i = 0; i < s.Count(); ++i)
    for (int j = i + 1; j < s.Count(); ++j)
      EXPECT_FALSE(Overlap(*s[i], *s[j])) << i << " " << j;
}

} // namespace

TEST(FreeSpace, EmptyContainerIsOneBox) {
  Container k;
  const TSpace &s = k.Free();
  ASSERT_EQ(s.Count(), 1);
  EXPECT_TRUE(Same(*s[0], TBox(0, 0, 0, 2350, 2390, 5900)));
  EXPECT_EQ(k.c->LoadedLength, 0);
}

TEST(FreeSpace, OnePackageLeavesBesideAboveBehind) {
  Container k;
  k.Put(1000, 1000, 1000, 0, 0, 0);
  const TSpace &s = k.Free();
  ASSERT_EQ(s.Count(), 3);
  const TBox beside(1000, 0, 0, 1350, 1000, 1000), above(0, 1000, 0, 2350, 1390, 1000);
  EXPECT_TRUE((Same(*s[0], beside) && Same(*s[1], above)) || (Same(*s[0], above) && Same(*s[1], beside)));
  EXPECT_TRUE(Same(*s[2], TBox(0, 0, 1000, 2350, 2390, 4900)));
  ExpectDisjoint(s);
  EXPECT_DOUBLE_EQ(Volume(s), 2350.0 * 2390 * 5900 - 1e9);
  EXPECT_EQ(k.c->LoadedLength, 1000);
}

TEST(FreeSpace, StackedPackagesLeaveNoGapBetween) {
  Container k;
  k.Put(1000, 1000, 1000, 0, 0, 0);
  k.Put(1000, 1000, 1000, 0, 1000, 0);
  const TSpace &s = k.Free();
  ASSERT_EQ(s.Count(), 3);
  bool beside = false, above = false;
  for (const auto &b : s.Boxes()) {
    beside |= Same(*b, TBox(1000, 0, 0, 1350, 2000, 1000));
    above |= Same(*b, TBox(0, 2000, 0, 2350, 390, 1000));
  }
  EXPECT_TRUE(beside);
  EXPECT_TRUE(above);
  ExpectDisjoint(s);
}

TEST(FreeSpace, ParkedAndProtrudingPackages) {
  Container k;
  TPackage *parked = k.Put(800, 600, 1200, 0, 0, 0);
  ParkPackage(*parked, *k.c);
  EXPECT_TRUE(parked->IsUnplaced());
  EXPECT_EQ(k.Free().Count(), 1);
  EXPECT_EQ(k.c->LoadedLength, 0);

  // Sticking out at the side wall: only what lies inside is cut.
  k.Put(1000, 1000, 1000, 2000, 0, 0);
  const TSpace &s = k.Free();
  for (const auto &b : s.Boxes())
    EXPECT_LE(b->X + b->DX, 2350);
  EXPECT_NEAR(Volume(s), 2350.0 * 2390 * 5900 - 350.0 * 1000 * 1000, 1);
}

TEST(FreeSpace, SliverNextToAFaceIsDropped) {
  // A package 0.0005 mm from the end wall: the split at its front face
  // leaves a free box 0.0005 mm thin, which nothing can use.
  Container k;
  k.Put(1000, 1000, 1000, 0, 0, 0.0005f);
  const TSpace &s = k.Free();
  for (const auto &b : s.Boxes()) {
    EXPECT_GE(b->DX, 0.001f);
    EXPECT_GE(b->DY, 0.001f);
    EXPECT_GE(b->DZ, 0.001f);
  }
  ExpectDisjoint(s);
  EXPECT_NEAR(Volume(s), 2350.0 * 2390 * 5900 - 1e9, 2350.0 * 2390 * 0.001);
}

TEST(Subtract, TrimsSplitsAndRemoves) {
  const TBox f(0, 0, 0, 1000, 1000, 3000);
  TSpace s;
  // A slab across the whole cross-section in the middle: f keeps the part
  // before it, the part beyond becomes a new box at the end of the list.
  TBox *box = s.AddCopy(f);
  Subtract(s, box, TBox(-5, -5, 1000, 1010, 1010, 500));
  ASSERT_EQ(s.Count(), 2);
  EXPECT_TRUE(Same(*s[0], TBox(0, 0, 0, 1000, 1000, 1000)));
  EXPECT_TRUE(Same(*s[1], TBox(0, 0, 1500, 1000, 1000, 1500)));

  // Covered within the tolerance on every axis: removed.
  s.Clear();
  box = s.AddCopy(f);
  Subtract(s, box, TBox(0.0005f, 0, 0, 999.9995f, 1000, 3000.0005f));
  EXPECT_EQ(s.Count(), 0);

  // Touching only: unchanged.
  box = s.AddCopy(f);
  Subtract(s, box, TBox(1000, 0, 0, 500, 500, 500));
  ASSERT_EQ(s.Count(), 1);
  EXPECT_TRUE(Same(*s[0], f));

  // A corner block: Z is split before Y, X is only trimmed.
  SubtractFromAll(s, 0, 0, 0, 400, 300, 200);
  ASSERT_EQ(s.Count(), 3);
  ExpectDisjoint(s);
  EXPECT_DOUBLE_EQ(Volume(s), 1000.0 * 1000 * 3000 - 400.0 * 300 * 200);
  bool beside = false;
  for (const auto &b : s.Boxes())
    beside |= Same(*b, TBox(400, 0, 0, 600, 300, 200));
  EXPECT_TRUE(beside);
}

struct MergeCase {
  TBox a, b;
  TBox merged;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, JoinsNeighboursWithinATenthOfAMillimetre) {
  const MergeCase m = GetParam();
  TSpace s;
  s.AddCopy(m.a);
  s.AddCopy(m.b);
  MergeFreeBoxes(s);
  ASSERT_EQ(s.Count(), 1);
  EXPECT_TRUE(Same(*s[0], m.merged));
}

INSTANTIATE_TEST_SUITE_P(
    Axes, Merge,
    ::testing::Values(MergeCase{TBox(0, 0, 0, 100, 200, 1000), TBox(0, 0, 1000.05f, 100, 200, 500),
                                TBox(0, 0, 0, 100, 200, 1500.05f)},
                      MergeCase{TBox(0, 0, 0, 100, 200, 300), TBox(99.95f, 0, 0, 50, 200, 300),
                                TBox(0, 0, 0, 149.95f, 200, 300)},
                      // Cross-sections 0.04 apart: the joined box keeps what both cover.
                      MergeCase{TBox(0, 500, 0, 100, 200, 300), TBox(0.02f, 0, 0, 100.04f, 500, 300),
                                TBox(0.02f, 0, 0, 99.98f, 700, 300)}));

TEST(Merge, JoinedBoxStaysClearOfPackages) {
  // A package 600.058 wide leaves a free box beside it from X = 2200.058;
  // in front of it (along Z) the free box beside a 600 wide package starts
  // at 2200. Joined, they must not reach back over the wider package.
  TPackingList list;
  TContainers containers;
  TContainer *c = AddContainer(containers, 2350, 2390, 5900);
  TPackingListItem *narrow = AddItem(list, 600, 2390, 1000, 1);
  TPackingListItem *wide = AddItem(list, 600.058f, 2390, 1000, 1);
  TPackage *p = narrow->Package(0), *q = wide->Package(0);
  p->Container = q->Container = c;
  p->X = q->X = 1600;
  p->Y = q->Y = 0;
  p->Z = 0;
  q->Z = 1000;
  ComputeFreeSpace(*c, list);
  for (const auto &b : c->FreeSpace->Boxes()) {
    const bool besideWide = b->Z < 2000 && b->Z + b->DZ > 1000 && b->X + b->DX > 2200;
    EXPECT_TRUE(!besideWide || b->X >= 2200.058f - 0.001f) << b->X;
  }
}

TEST(Merge, KeepsApartBeyondTheTolerance) {
  TSpace s;
  s.Add(0, 0, 0, 100, 200, 1000);
  s.Add(0, 0, 1000.2f, 100, 200, 500); // gap too wide
  s.Add(0, 300, 0, 100.5f, 200, 1000); // cross-section differs
  MergeFreeBoxes(s);
  EXPECT_EQ(s.Count(), 3);
}

TEST(Merge, ABoxNeverMeetsItself) {
  // Merging a (index 2) with c (index 0) moves a to index 1, where the scan
  // then arrives. a is thinner than 0.1 mm on Z, so compared with itself it
  // would look like its own neighbour and be freed while still in use.
  TSpace s;
  s.Add(100, 0, 0, 100, 100, 0.05f);    // c: beside a on X
  s.Add(1000, 500, 500, 100, 100, 100); // unrelated
  TBox *a = s.Add(0, 0, 0, 100, 100, 0.05f);
  MergeFreeBoxes(s);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.IndexOf(a), 1);
  EXPECT_TRUE(Same(*a, TBox(0, 0, 0, 200, 100, 0.05f)));
}

TEST(SortFreeBoxes, ByMiddleOfZ) {
  TSpace s;
  s.Add(0, 0, 1000, 10, 10, 100); // key 1050
  s.Add(0, 0, 0, 10, 10, 2000);   // key 1000
  s.Add(0, 0, 500, 10, 10, 10);   // key 505
  SortFreeBoxes(s);
  EXPECT_EQ(s[0]->Z, 500);
  EXPECT_EQ(s[1]->Z, 0);
  EXPECT_EQ(s[2]->Z, 1000);
}
