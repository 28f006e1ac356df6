/*
 * Covers packages, packing lists and containers, from the geometry of one box up to the order of a
 * whole load. The fixture owns a list and two containers; Add makes an item with a single package
 * in the first container, and At gives it a position and direction. Extents follow from the
 * direction, and collision, loading order and the loaded state build on extents, position and
 * container. Further tests cover container types and their duplicates, the list sort under
 * contradictory comparisons, and the size limits.
 */
#include "model/container.h"
#include "model/containerops.h"
#include "model/containerstats.h"
#include "model/errors.h"
#include "model/listsort.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numeric>
#include <random>

namespace {

struct Fixture {
  TPackingList list;
  TContainers containers;
  // Initialised from containers, so both pointers must stay declared after it: members are set up
  // in the order of declaration.
  TContainer *c1 = containers.AddNew();
  TContainer *c2 = containers.AddNew();

  // Each package gets an item of its own, so sizes, shape and flags never spread to another
  // package.
  TPackage *Add(float w, float h, float d, std::uint8_t shape = ShapeBox, std::uint8_t flags = 0) {
    auto *item = new TPackingListItem(&list);
    item->Width = w;
    item->Height = h;
    item->Depth = d;
    item->Shape = shape;
    item->Flags = flags;
    return new TPackage(item, c1);
  }
  // Returns its argument so that it can wrap Add. The container is left as it was.
  static TPackage *At(TPackage *p, float x, float y, float z, int dir = 0) {
    p->X = x, p->Y = y, p->Z = z, p->Direction = static_cast<std::uint8_t>(dir);
    return p;
  }
};

TEST(Package, ExtentsFollowDirection) {
  Fixture f;
  TPackage *p = f.Add(1000, 500, 300);
  // Row d holds the extents along X, Y and Z in direction d. The height stays upright in 0 and 1
  // only; it lies along X in 3 and 4 and along Z in 2 and 5. Three different sizes keep the six
  // rows distinct.
  const float expected[6][3] = {{1000, 500, 300}, {300, 500, 1000}, {300, 1000, 500},
                                {500, 1000, 300}, {500, 300, 1000}, {1000, 300, 500}};
  for (int d = 0; d < 6; ++d) {
    p->Direction = static_cast<std::uint8_t>(d);
    EXPECT_EQ(p->ExtentX(), expected[d][0]) << d;
    EXPECT_EQ(p->ExtentY(), expected[d][1]) << d;
    EXPECT_EQ(p->ExtentZ(), expected[d][2]) << d;
  }
  // The field accepts any byte, so a bad direction shows only when an extent is asked for.
  p->Direction = 6;
  try {
    p->ExtentX();
    FAIL();
  } catch (const EQuoltError &e) {
    EXPECT_EQ(e.Message(), "invalid box direction: 6");
  }
  EXPECT_THROW(p->ExtentY(), EQuoltError);
}

TEST(Package, AllowedDirectionsByFlags) {
  // NoTurn alone forbids just direction 1, while NoTilt leaves only the upright 0 and 1. Together
  // they leave 0. Numbers outside 0 to 5 are refused whatever the flags.
  struct Case {
    std::uint8_t flags;
    const char *allowed; // one char per direction 0..5, then 6 and -1
  } cases[] = {{0, "11111100"}, {NoTurn, "10111100"}, {NoTilt, "11000000"}, {NoTilt | NoTurn, "10000000"}};
  for (const Case &c : cases) {
    Fixture f;
    TPackage *p = f.Add(1, 2, 3, ShapeBox, c.flags);
    const int dirs[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(p->IsDirectionAllowed(dirs[i]), c.allowed[i] == '1') << int(c.flags) << " dir " << dirs[i];
  }
}

TEST(Package, QuarterTurnsSwapExtentsAndReturn) {
  Fixture f;
  TPackage *p = f.Add(1000, 500, 300);
  for (int d = 0; d < 6; ++d) {
    p->Direction = static_cast<std::uint8_t>(d);
    const float x = p->ExtentX(), y = p->ExtentY(), z = p->ExtentZ();
    // Each of the three moves swaps two extents and keeps the third, so doing it twice leads back.
    // From direction 0, 1000 x 500 x 300 turns to 300 x 500 x 1000, which is direction 1.
    ASSERT_TRUE(p->Turn());
    EXPECT_EQ(p->ExtentX(), z);
    EXPECT_EQ(p->ExtentZ(), x);
    ASSERT_TRUE(p->Turn());
    EXPECT_EQ(p->Direction, d);
    ASSERT_TRUE(p->TiltSideways());
    EXPECT_EQ(p->ExtentY(), z);
    EXPECT_EQ(p->ExtentZ(), y);
    ASSERT_TRUE(p->TiltSideways());
    EXPECT_EQ(p->Direction, d);
    ASSERT_TRUE(p->TiltInLine());
    EXPECT_EQ(p->ExtentX(), y);
    EXPECT_EQ(p->ExtentY(), x);
    ASSERT_TRUE(p->TiltInLine());
    EXPECT_EQ(p->Direction, d);
  }
  TPackage *fixed = f.Add(1, 2, 3, ShapeBox, NoTurn);
  // A forbidden move returns false and leaves the direction untouched.
  EXPECT_FALSE(fixed->Turn());
  EXPECT_EQ(fixed->Direction, 0);
  EXPECT_TRUE(fixed->TiltInLine()); // NoTurn does not forbid tilting
  // Tilting in line swaps X and Y, and from direction 0 that is direction 3.
  EXPECT_EQ(fixed->Direction, 3);
}

// The tolerance is 0.001 mm: at x 999.9995 the boxes overlap by 0.0005 and count as touching, at
// 999.998 by 0.002 and collide.
TEST(Package, CollisionCases) {
  // All packages are 1000 mm in each size. Parallel cylinders compare the distance of their axes
  // with 1000: offsets 600 and 600 give 848, a collision, while 800 and 700 give 1063, free
  // although the boxes overlap. Directions 3 and 4 both lay the axis along X, so Y and Z count
  // there. With axes that are not parallel, 3 against 0, the overlapping boxes decide.
  struct Case {
    const char *name;
    std::uint8_t shape;
    float bx, by, bz;
    int da, db;
    bool sameContainer;
    bool collides;
  } cases[] = {
      {"touching faces", ShapeBox, 1000, 0, 0, 0, 0, true, false},
      {"overlap within tolerance", ShapeBox, 999.9995f, 0, 0, 0, 0, true, false},
      {"overlap twice the tolerance", ShapeBox, 999.998f, 0, 0, 0, 0, true, true},
      {"different containers", ShapeBox, 0, 0, 0, 0, 0, false, false},
      {"upright cylinders 848 apart", ShapeCylinder, 600, 0, 600, 0, 1, true, true},
      {"upright cylinders 1063 apart", ShapeCylinder, 800, 0, 700, 0, 0, true, false},
      {"upright cylinders boxes touch", ShapeCylinder, 1000, 0, 0, 0, 0, true, false},
      {"lying along X uses Y-Z", ShapeCylinder, 0, 800, 700, 3, 4, true, false},
      {"lying along X vs upright: box test", ShapeCylinder, 0, 800, 700, 3, 0, true, true},
  };
  for (const Case &c : cases) {
    Fixture f;
    TPackage *a = Fixture::At(f.Add(1000, 1000, 1000, c.shape), 0, 0, 0, c.da);
    TPackage *b = Fixture::At(f.Add(1000, 1000, 1000, c.shape), c.bx, c.by, c.bz, c.db);
    if (!c.sameContainer)
      b->Container = f.c2;
    EXPECT_EQ(a->Collides(*b, false), c.collides) << c.name;
    // The answer must not depend on which package is asked.
    EXPECT_EQ(b->Collides(*a, false), c.collides) << c.name;
  }
}

TEST(Package, CylindersOfDifferentDiametersCompareCentres) {
  Fixture f;
  TPackage *big = Fixture::At(f.Add(1000, 1000, 1000, ShapeCylinder), 0, 0, 0);
  // The centres are (500, 500) and (800, 500) in X-Z, 300 apart and less than the radii 500 + 100.
  // Comparing the corners instead would give 806 and miss the collision.
  TPackage *small = Fixture::At(f.Add(200, 1000, 200, ShapeCylinder), 700, 0, 400);
  EXPECT_TRUE(big->Collides(*small, true)); // the small one stands inside the big one
}

TEST(Package, DestroyedPackageLeavesNoCollisionReference) {
  Fixture f;
  TPackage *a = f.Add(1, 1, 1), *b = f.Add(1, 1, 1), *c = f.Add(1, 1, 1);
  a->AddCollision(b);
  a->AddCollision(c);
  b->AddCollision(c);
  // A collision is entered on both sides: b holds a from the first call and c from the third.
  EXPECT_EQ(b->Collisions.Count(), 2);
  // The destructor has to take a out of the lists of b and c, or they would keep a pointer to
  // freed memory.
  delete a;
  EXPECT_EQ(b->Collisions.Count(), 1);
  EXPECT_EQ(c->Collisions.Count(), 1);
  EXPECT_EQ(b->Collisions[0], c);
}

TEST(PackingList, UnplacedAndQuantity) {
  TPackingList list;
  EXPECT_TRUE(list.AllUnplaced());
  auto *item = new TPackingListItem(&list);
  item->SetQuantity(3);
  EXPECT_EQ(item->Quantity(), 3);
  EXPECT_TRUE(item->Package(0)->IsUnplaced());
  EXPECT_TRUE(list.AllUnplaced());
  // A position alone makes the package placed, but without a container it still does not count as
  // loaded.
  item->Package(1)->X = item->Package(1)->Y = item->Package(1)->Z = 0;
  EXPECT_FALSE(item->Package(1)->IsUnplaced());
  EXPECT_TRUE(list.AllUnplaced()); // no container: not loaded wherever it lies
  // Declared after the list and so destroyed before it. The package pointing here is gone by then,
  // because SetQuantity(0) below removes the last ones.
  TContainer container;
  item->Package(1)->Container = &container;
  EXPECT_FALSE(list.AllUnplaced());
  item->SetQuantity(1);
  EXPECT_EQ(list.PackageCount(), 1);
  item->SetQuantity(0);
  // An item with quantity 0 stays in the list; only deleting the item takes it out.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(item->Quantity(), 0);
  auto *second = new TPackingListItem(&list);
  second->Description = "Crate";
  EXPECT_EQ(list.FindByDescription("Crate"), second);
  EXPECT_EQ(list.FindByDescription("crate"), nullptr);
  delete second;
  EXPECT_EQ(list.Count(), 1);
}

TEST(PackingList, LoadingOrder) {
  Fixture f;
  // Created in an order other than the loading order, so that the sequence of the list cannot pass
  // for a right result.
  TPackage *upper = Fixture::At(f.Add(1000, 1000, 1000), 0, 1000, 0);
  TPackage *lower = Fixture::At(f.Add(1000, 1000, 1000), 0, 0, 0);
  TPackage *behind = Fixture::At(f.Add(1000, 1000, 1000), 0, 0, 1000);
  TPackage *right = Fixture::At(f.Add(1000, 1000, 1000), 1000, 0, 0);
  TPackage *second = Fixture::At(f.Add(1000, 1000, 1000), 0, 0, 0);
  second->Container = f.c2;
  TPackage *loose = f.Add(10, 10, 10);
  loose->Container = nullptr;
  f.list.NumberInLoadingOrder(f.containers);
  // 0 marks a package that is in no container; numbering starts at 1.
  EXPECT_EQ(loose->LoadIndex, 0);
  EXPECT_LT(lower->LoadIndex, upper->LoadIndex);
  EXPECT_LT(lower->LoadIndex, right->LoadIndex);
  // Depth comes before height: the upper package at z 0 is loaded before the one on the floor at z
  // 1000.
  EXPECT_LT(upper->LoadIndex, behind->LoadIndex);
  // Numbers run on from container to container: four packages in the first, so the second begins
  // at 5.
  EXPECT_EQ(second->LoadIndex, 5);
  EXPECT_EQ(CompareLoadingOrder(lower, lower, f.containers), 0);
}

TEST(Containers, FactoryTypesAndDuplicates) {
  TContainerTypes types;
  types.Add(std::make_unique<TContainerType>("Mine", "Custom", 1, 2, 3, 4));
  // Replaces the library: the type added above is gone and 11 remain.
  types.CreateFactoryTypes();
  ASSERT_EQ(types.Count(), 11);
  EXPECT_EQ(types[0]->Description, "20' Standard Container");
  EXPECT_EQ(types[8]->Description, "40' Flat Rack");
  for (int i = 0; i < 9; ++i)
    EXPECT_FALSE(types[i]->Vehicle.IsVehicle()) << i;
  EXPECT_EQ(types[9]->Group, "Road vehicles");
  EXPECT_EQ(types[9]->Description, "Semi-trailer 13.6 m");
  EXPECT_EQ(types[9]->Vehicle.Kind, TVehicleKind::SemiTrailer);
  EXPECT_EQ(types[9]->Vehicle.Tare(), 14500);
  EXPECT_EQ(types[10]->Description, "Truck 7.2 m 18 t");
  EXPECT_EQ(types[10]->Vehicle.Kind, TVehicleKind::RigidTruck);
  EXPECT_EQ(types[10]->Length, 7200);
  for (int i = 9; i < 11; ++i)
    EXPECT_TRUE(VehicleProblem(types[i]->Vehicle).isEmpty()) << i;
  EXPECT_EQ(types[2]->Width, 2350);
  // Equals a factory type in all but the group, which does not count; a different payload is
  // enough to make it another type.
  TContainerType same("x", "40' Open Top", 2333, 2318, 12017, 26530);
  EXPECT_TRUE(types.IsDuplicate(same));
  same.MaxLoad = 1;
  EXPECT_FALSE(types.IsDuplicate(same));

  // The hashed keys answer as IsDuplicate does: a size of -0 equals 0, a NaN
  // equals nothing, the group does not count.
  types.Add(std::make_unique<TContainerType>("G", "Flat", 0, 2, 3, 4));
  // Takes over the types present now. Insert returns true for a type not met before and remembers
  // it, while the library itself stays unchanged.
  TContainerTypeKeys keys(types);
  // The first two are duplicates, the second because -0 equals 0. The other two are new: one has
  // payload 5 instead of 4, the other a lower-case name. The four differ from each other, so keys
  // remembered on the way do not disturb the comparison with IsDuplicate.
  for (TContainerType t :
       {TContainerType("y", "40' Open Top", 2333, 2318, 12017, 26530),
        TContainerType("G", "Flat", -0.0f, 2, 3, 4), TContainerType("G", "Flat", 0, 2, 3, 5),
        TContainerType("G", "flat", 0, 2, 3, 4)}) {
    SCOPED_TRACE(t.Description.toStdString());
    EXPECT_EQ(keys.Insert(t), !types.IsDuplicate(t));
  }
  const TContainerType nan("G", "Odd", std::nanf(""), 2, 3, 4);
  // A NaN width is unequal to itself, so even the same type counts as new the second time.
  EXPECT_TRUE(keys.Insert(nan));
  EXPECT_TRUE(keys.Insert(nan));
  EXPECT_FALSE(keys.Insert(TContainerType("G", "flat", 0, 2, 3, 4))); // inserted above
}

TEST(Containers, AddContainerNamesAndFallsBackToFirstType) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  TContainers containers;
  AddContainer(containers, types, "40' High Cube Container");
  AddContainer(containers, types, "");
  AddContainer(containers, types, "no such type");
  TContainer *fourth = AddContainer(containers, types, "no such type");
  EXPECT_EQ(containers[0]->TypeName, "40' High Cube Container");
  EXPECT_EQ(containers[1]->TypeName, "20' Standard Container");
  // The number is the container's place in the list, counted from 1.
  EXPECT_EQ(fourth->Description, "Container #4");
  EXPECT_EQ(fourth->Length, 5918);
  TContainerTypes empty;
  // Even without any type to fall back on, a container of usable size is made.
  TContainer *fallback = AddContainer(containers, empty, "");
  EXPECT_EQ(fallback->Width, 2330);
}

TEST(Containers, MatchTypes) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  TContainers containers;
  // Sizes and payload decide first: a full match takes the name of that type, whatever was stored.
  // The second case has height 2000 instead of 2318, so its known name gets "(custom)"; the third
  // carries that suffix already and does not get it twice. An unknown name is kept.
  struct Case {
    float w, h, l, load;
    const char *stored, *expected;
  } cases[] = {{2330, 2356, 5918, 21687, "whatever", "20' Standard Container"},
               {2333, 2000, 12017, 26530, "40' Open Top", "40' Open Top (custom)"},
               {2333, 2000, 12017, 26530, "40' Open Top (custom)", "40' Open Top (custom)"},
               {1, 2, 3, 4, "unknown", "unknown"}};
  for (const Case &c : cases) {
    TContainer *con = containers.AddNew();
    con->Width = c.w, con->Height = c.h, con->Length = c.l, con->MaxLoad = c.load;
    con->TypeName = c.stored;
  }
  MatchTypes(containers, types);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(containers[i]->TypeName, cases[i].expected) << i;
}

TEST(Containers, RemoveContainerUnassignsItsPackages) {
  Fixture f;
  TContainer *c3 = f.containers.AddNew();
  TPackage *in2 = f.Add(1, 1, 1);
  in2->Container = f.c2;
  TPackage *in1 = f.Add(1, 1, 1);
  // Packages of the removed container stay in the list with no container, those of other
  // containers are not touched, and c3 moves up to index 1.
  RemoveContainer(f.containers, f.list, f.c2);
  EXPECT_EQ(in2->Container, nullptr);
  EXPECT_EQ(in1->Container, f.c1);
  EXPECT_EQ(f.containers.Count(), 2);
  EXPECT_EQ(f.containers[1], c3);
}

} // namespace

namespace {

TEST(PackingList, LoadingOrderIsSoundForVanishingSizes) {
  // Extents of 0 or far below a float step at the position: a package seemed to
  // end before itself, and the sort ran off the list.
  for (const float size : {0.0f, 0.00001f}) {
    // Near 5000 neighbouring floats are about 0.0005 apart, so adding 0.00001 leaves the position
    // as it was, just as adding 0 does.
    Fixture f;
    std::vector<TPackage *> packages;
    for (int i = 0; i < 40; ++i)
      packages.push_back(Fixture::At(f.Add(size, size, size), 0, 0, 5000.0f + (i % 3)));
    for (TPackage *a : packages) {
      EXPECT_EQ(CompareLoadingOrder(a, a, f.containers), 0) << size;
      // Swapping the arguments must flip the sign; a sort relies on that to stay within its range.
      for (TPackage *b : packages)
        EXPECT_EQ(CompareLoadingOrder(a, b, f.containers), -CompareLoadingOrder(b, a, f.containers)) << size;
    }
    // Has no result to compare: the test is that the sort ends without leaving the list.
    f.list.NumberInLoadingOrder(f.containers);
  }
}

TEST(ListSort, StaysInsideTheListWhateverTheComparison) {
  // The fixed seed gives the random comparison the same answers on each run.
  std::mt19937 random(7);
  const std::vector<std::function<int(int, int)>> comparisons = {
      [](int, int) { return -1; }, [](int, int) { return 1; },
      [&random](int, int) { return int(random() % 3) - 1; }};
  for (const auto &compare : comparisons)
    for (const int n : {1, 2, 3, 17, 1000}) {
      std::vector<int> list(static_cast<std::size_t>(n));
      std::iota(list.begin(), list.end(), 0);
      ListSort(list, compare);
      // ListSort may leave any order here. Sorting again and comparing with 0 to n - 1 shows that
      // no element was lost or doubled.
      std::sort(list.begin(), list.end());
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(list[static_cast<std::size_t>(i)], i); // a permutation, nothing read or written outside
    }
}

TEST(SizeBounds, ItemsAndContainers) {
  TPackingListItem item(nullptr);
  item.Width = item.Height = item.Depth = 1;
  EXPECT_TRUE(HasLoadableSize(item));
  EXPECT_EQ(ItemSizeProblem(item), QString());
  // NaN is neither below nor above 0.5, so a plain test for "less than 0.5" would let it through.
  for (const float bad : {0.0f, 0.499f, -5.0f, std::nanf("")}) {
    item.Height = bad;
    EXPECT_FALSE(HasLoadableSize(item)) << bad;
    EXPECT_EQ(ItemSizeProblem(item), QStringLiteral("the height is missing or below 0.5 mm"));
  }
  // Both ends are allowed: a width of 0 and a length of 1,000,000 mm, which is 1000 m.
  EXPECT_EQ(ContainerSizeProblem(0, 2350, 1'000'000), QString());
  EXPECT_EQ(ContainerSizeProblem(2330, 1e7f, 12000),
            QStringLiteral("the height must lie between 0 and 1000 m"));
  // Still a finite float, though close to the largest; infinity is tried next.
  EXPECT_FALSE(ContainerSizeProblem(3e38f, 1, 1).isEmpty());
  EXPECT_FALSE(ContainerSizeProblem(1, 1, std::numeric_limits<float>::infinity()).isEmpty());
}

} // namespace

namespace {

// One notion of "not loaded": no container wherever the package lies, or
// parked in front of its container.
TEST(PackingList, NotLoadedMeansNoContainerOrParked) {
  Fixture f;
  TPackage *loose = Fixture::At(f.Add(100, 100, 100), 0, 0, 0);
  loose->Container = nullptr;
  // Keeps its container c1, but its far end lies on UnplacedMarker, and that alone makes it not
  // loaded.
  TPackage *parked = Fixture::At(f.Add(100, 100, 100), 0, 0, UnplacedMarker - 100);
  EXPECT_FALSE(loose->IsLoaded());
  EXPECT_FALSE(parked->IsLoaded());
  EXPECT_TRUE(f.list.AllUnplaced()); // so opening the plan optimizes it
  // Two cubes of 100 mm, 1e6 cubic millimetres each.
  EXPECT_DOUBLE_EQ(ComputeContainerStats(f.list, nullptr).Cubage, 2e6);
  EXPECT_EQ(ComputeContainerStats(f.list, f.c1).Packages, 0);
  // One package inside a container is enough for the plan to count as loaded.
  Fixture::At(f.Add(100, 100, 100), 0, 0, 0);
  EXPECT_FALSE(f.list.AllUnplaced());
}

} // namespace
