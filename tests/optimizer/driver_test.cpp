#include "model/document.h"
#include "optimizer/countfitting.h"
#include "optimizer/driver.h"
#include "optimizer/freespace.h"
#include "optimizer/optimizedocument.h"
#include "optimizer/thoroughoptimizer.h"
#include "testsupport.h"
#include <gtest/gtest.h>
#include <memory>

using namespace optest;

namespace {

// A load whose callback appends containers of one size.
struct Load {
  TPackingList list;
  TContainers containers;
  float w, h, l;
  int calls = 0;
  Load(float w_ = 2350, float h_ = 2390, float l_ = 5900) : w(w_), h(h_), l(l_) {
    AddContainer(containers, w, h, l);
  }
  void Optimize() {
    OptimizeLoad(list, containers, [this] {
      ++calls;
      AddContainer(containers, w, h, l);
    });
  }
};

} // namespace

TEST(OptimizeLoad, PackagesThatFitNowhereAreParked) {
  Load load;
  TPackingListItem *item = AddItem(load.list, 3000, 3000, 2500, 5);
  load.Optimize();
  // The given container refuses one, the one opened then refuses the rest: no
  // further container is opened per package.
  EXPECT_EQ(load.calls, 1);
  for (const TPackage *p : item->Items()) {
    EXPECT_EQ(p->Container, load.containers[0]);
    EXPECT_EQ(p->Z, -1000 - 2500);
    EXPECT_TRUE(p->IsUnplaced());
  }
  RemoveEmptyExtraContainers(load.list, load.containers);
  EXPECT_EQ(load.containers.Count(), 1);
}

TEST(OptimizeLoad, LargeQuantitiesFinish) {
  // Every pass opens a container for the oversized item; full containers
  // must not be rescanned on every pass.
  Load load;
  TPackingListItem *oversized = AddItem(load.list, 3000, 3000, 3000, 1000);
  TPackingListItem *small = AddItem(load.list, 100, 100, 100, 5000);
  load.Optimize();
  for (const TPackage *p : oversized->Items())
    EXPECT_TRUE(p->IsUnplaced());
  int placed = 0;
  for (const TPackage *p : small->Items())
    placed += !p->IsUnplaced() && p->Container;
  EXPECT_EQ(placed, 5000);
  RemoveEmptyExtraContainers(load.list, load.containers);
  EXPECT_EQ(load.containers.Count(), 1);
}

TEST(OptimizeLoad, ItemsWithAZeroSizeAreSkipped) {
  Load load;
  TPackingListItem *flat = AddItem(load.list, 500, 500, 0, 3);
  TPackingListItem *boxes = AddItem(load.list, 500, 500, 500, 3);
  load.Optimize();
  for (const TPackage *p : flat->Items())
    EXPECT_EQ(p->Container, nullptr);
  EXPECT_EQ(CountIn(*boxes, load.containers[0]), 3);
}

TEST(OptimizeLoad, EqualVolumesAreExchangedBySorting) {
  Load load;
  TPackingListItem *first = AddItem(load.list, 1000, 500, 500, 1);
  TPackingListItem *second = AddItem(load.list, 500, 1000, 500, 1);
  load.Optimize();
  const TPackage *a = first->Package(0), *b = second->Package(0);
  EXPECT_EQ(b->X, 0);
  EXPECT_EQ(b->Y, 0);
  EXPECT_EQ(b->Z, 0); // stowed first, at the end wall
  EXPECT_FALSE(a->X == 0 && a->Y == 0 && a->Z == 0);
}

TEST(OptimizeLoad, CylindersAndBoxesFillTwoContainers) {
  Load load;
  TPackingListItem *cylinders = AddItem(load.list, 1000, 1200, 1000, 10, 0, ShapeCylinder);
  TPackingListItem *boxes = AddItem(load.list, 800, 600, 1200, 40);
  load.Optimize();
  ASSERT_EQ(load.containers.Count(), 2);
  TContainer *c1 = load.containers[0], *c2 = load.containers[1];
  EXPECT_EQ(CountIn(*cylinders, c1), 10);
  EXPECT_EQ(CountIn(*boxes, c1), 18);
  EXPECT_EQ(CountIn(*boxes, c2), 22);
  for (TContainer *c : {c1, c2})
    ComputeFreeSpace(*c, load.list);
  EXPECT_FLOAT_EQ(c1->LoadedLength, 5400);
  EXPECT_FLOAT_EQ(c2->LoadedLength, 3600);
  std::vector<const TPackage *> all;
  for (const TPackingListItem *item : load.list.List())
    for (const TPackage *p : item->Items())
      all.push_back(p);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_FALSE(all[i]->IsUnplaced());
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i]->Collides(*all[j], true)) << i << " " << j;
  }
}

TEST(OptimizeLoad, BottomMostStaysOnTheFloor) {
  Load load;
  AddItem(load.list, 1000, 800, 1000, 12);
  TPackingListItem *floor = AddItem(load.list, 400, 300, 400, 40, BottomMost);
  load.Optimize();
  for (const TPackage *p : floor->Items()) {
    EXPECT_FALSE(p->IsUnplaced());
    EXPECT_EQ(p->Y, 0);
  }
}

TEST(OptimizeLoad, CallbackThatAddsNothingDoesNotHang) {
  TPackingList list;
  TContainers containers;
  AddItem(list, 500, 500, 500, 3);
  OptimizeLoad(list, containers, [] {}); // no container at all: nothing stowed
  EXPECT_EQ(list[0]->Package(0)->Container, nullptr);

  // One container and no way to add another: what does not fit is parked.
  AddContainer(containers, 1000, 1000, 1000);
  AddItem(list, 600, 600, 600, 4); // one fits, stowed first
  OptimizeLoad(list, containers, nullptr);
  int placed = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items()) {
      EXPECT_EQ(p->Container, containers[0]);
      placed += !p->IsUnplaced();
    }
  EXPECT_EQ(placed, 1);
}

TEST(FillFreeSpace, SliverNextToAPackageEndsTheScans) {
  // A package 0.0005 mm off the end wall: the split at its face leaves a
  // free box thinner than the tolerance, which the widening scans would
  // otherwise match again and again.
  Load load;
  TPackingListItem *odd = AddItem(load.list, 1000, 1000, 1000, 1);
  odd->Package(0)->Container = load.containers[0];
  odd->Package(0)->X = 0, odd->Package(0)->Y = 0, odd->Package(0)->Z = 0.0005f;
  TPackingListItem *item = AddItem(load.list, 500, 400, 300, 30);
  int placed = 0;
  FillFreeSpace(*load.containers[0], *item, placed);
  EXPECT_EQ(placed, 30);
  for (const TPackage *p : item->Items())
    EXPECT_FALSE(p->Collides(*odd->Package(0), true));
}

TEST(FillBehind, AddsLengthAndCount) {
  Load load;
  TPackingListItem *item = AddItem(load.list, 1000, 1000, 1000, 10);
  float used = 500;
  int placed = 0;
  FillBehind(*load.containers[0], *item, true, used, placed);
  EXPECT_EQ(placed, 10);
  EXPECT_FLOAT_EQ(used, 500 + 3000); // four per slice in 2350 x 2390
  EXPECT_EQ(item->Package(0)->Z, 500);
  TPackingListItem *huge = AddItem(load.list, 9000, 9000, 9000, 1);
  placed = 0;
  FillBehind(*load.containers[0], *huge, false, used, placed);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(used, std::numeric_limits<float>::infinity());
}

TEST(CountFitting, BoundsAndNoPackages) {
  TPackingList list;
  TContainers containers;
  TContainer *c = AddContainer(containers, 2350, 2390, 12000, 20000);
  TPackingListItem *item = AddItem(list, 1000, 1000, 1000, 0);
  item->Weight = 5000;
  EXPECT_EQ(CountFitting(*c, *item), 4); // the weight bound
  item->Weight = 0;
  EXPECT_EQ(CountFitting(*c, *item), 48); // 2 x 2 x 12 slices
  EXPECT_EQ(item->Quantity(), 0);
  EXPECT_EQ(CountFittingFor(ShapeBox, 0, "c", 1000, 1000, 1000, 5000, 2350, 2390, 12000, 20000, "t"), 4);
  EXPECT_EQ(CountFittingFor(ShapeBox, 0, "c", 1000, 1000, 1000, 0, 2350, 2390, 12000, 20000, "t"), 48);
  EXPECT_EQ(CountFittingFor(ShapeBox, 0, "c", 0, 1000, 1000, 0, 2350, 2390, 12000, 20000, "t"), 0);
  EXPECT_EQ(CountFittingFor(ShapeBox, 0, "c", 3000, 3000, 3000, 0, 2350, 2390, 12000, 20000, "t"), 0);
  // Absurd sizes end quickly and sensibly.
  EXPECT_GT(CountFittingFor(ShapeBox, 0, "c", 0.5f, 0.5f, 0.5f, 0, 2350, 2700, 12033, 26040, "t"), 0);
  EXPECT_EQ(CountFittingFor(ShapeBox, 0, "c", 1e-6f, 1e-6f, 1e-6f, 0, 2350, 2700, 12033, 26040, "t"), 0);
}

// The item's own restrictions bound the layers: a 20' takes 20 cubes in two
// layers, but only the floor's 10 of goods that cannot carry one another.
TEST(CountFitting, LayersTheRestrictionsAllow) {
  struct TCase {
    const char *What;
    float W, H, D, Weight, MaxLoadOnTop;
    std::uint8_t Flags;
    int Count;
  } cases[] = {
      {"no restriction", 1000, 1000, 1000, 100, NoLoadLimit, 0, 20},
      {"must be on top", 1000, 1000, 1000, 100, NoLoadLimit, TopMost, 10},
      {"must stand on the floor", 1000, 1000, 1000, 100, NoLoadLimit, BottomMost | NoTilt, 10},
      {"not stackable", 1000, 1000, 1000, 100, 0, 0, 10},
      {"carries one of its kind", 1000, 1000, 1000, 100, 100, 0, 20},
      {"carries half of one", 1000, 1000, 1000, 100, 50, 0, 10},
      {"one layer on its best side", 500, 1000, 500, 0, NoLoadLimit, TopMost, 44},
      {"one layer, upright only", 1000, 500, 500, 0, NoLoadLimit, TopMost | NoTilt, 22},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(CountFittingFor(ShapeBox, c.Flags, "c", c.W, c.H, c.D, c.Weight, 2330, 2356, 5918, 21687, "t",
                              c.MaxLoadOnTop),
              c.Count)
        << c.What;
}

TEST(RemoveEmptyExtraContainers, KeepsTheFirstAndTheUsed) {
  Load load;
  AddContainer(load.containers, 2350, 2390, 5900);
  AddContainer(load.containers, 2350, 2390, 5900);
  TPackingListItem *item = AddItem(load.list, 500, 500, 500, 1);
  item->Package(0)->Container = load.containers[1];
  TContainer *used = load.containers[1];
  RemoveEmptyExtraContainers(load.list, load.containers);
  ASSERT_EQ(load.containers.Count(), 2);
  EXPECT_EQ(load.containers[1], used);
  item->Package(0)->Container = nullptr;
  RemoveEmptyExtraContainers(load.list, load.containers);
  EXPECT_EQ(load.containers.Count(), 1);
  EXPECT_TRUE(IsContainerEmpty(*load.containers[0], load.list));
}

// The containers the user set up (a pattern list's, or added by hand) stay
// even when empty; only the ones Optimize opened and did not use go again.
TEST(OptimizeDocument, KeepsTheUsersContainersAndDropsOnlyItsOwnEmptyOnes) {
  for (const bool thorough : {false, true}) {
    TDocument doc;
    TContainerTypes types;
    types.Add(std::make_unique<TContainerType>(QString(), QStringLiteral("Box"), 2330, 2350, 5900, 20000));
    AddContainer(doc.Containers, 2330, 2350, 5900);
    AddContainer(doc.Containers, 2330, 2350, 12000);
    AddItem(doc.PackingList, 500, 500, 500, 4);
    AddItem(doc.PackingList, 9000, 3000, 3000, 3); // fits nowhere: opens a container that stays empty
    if (thorough) {
      TThoroughOptions o;
      o.MaxEvaluations = 50;
      OptimizeDocumentThoroughly(doc, types, QString(), o);
    } else {
      OptimizeDocument(doc, types);
    }
    EXPECT_EQ(doc.Containers.Count(), 2) << thorough;
    EXPECT_EQ(doc.Containers[1]->Length, 12000) << thorough;
    doc.PackingList.Clear();
  }
}
