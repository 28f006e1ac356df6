/*
 * Measures single packages in a factory 20' container with ComputeContainerStats and compares the
 * figures with values worked out by hand. The fixture builds a fresh container for each test, and
 * Put stands a package of its own item on the floor at a given x and z. The figures are sums over
 * the whole packing list, so a test that goes through several loads clears the list between them.
 * Passing a null container instead asks for what is not loaded.
 */
#include "model/containerops.h"
#include "model/containerstats.h"
#include "model/document.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A factory 20' container: 2330 x 2356 x 5918 mm, 21687 kg.
struct StatsFixture : ::testing::Test {
  TDocument doc;
  TContainerTypes types;
  TContainer *c = nullptr;
  void SetUp() override {
    types.CreateFactoryTypes();
    c = AddContainer(doc.Containers, types, "20' Standard Container");
  }
  TPackage *Put(float w, float h, float d, float weight, float x, float z) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = w, item->Height = h, item->Depth = d, item->Weight = weight;
    auto *p = new TPackage(item, c);
    p->X = x, p->Y = 0, p->Z = z;
    return p;
  }
};

// Length is the far end of the package over 5918 mm: 5018 + 1000 = 6018 gives 101.7 %. Weight is
// 22,000 / 21,687 = 101.44 %, which the tolerance of 0.05 lets pass as 101.4. Reaching a limit
// exactly is 100 % and not yet over it.
TEST_F(StatsFixture, LimitsAndPercentages) {
  struct Case {
    const char *name;
    float weight, z, depth;
    double weightPercent, lengthPercent;
    bool weightOver, lengthOver;
  } cases[] = {{"22,000 kg", 22000, 0, 1000, 101.4, 1000 / 59.18, true, false},
               {"exactly the payload", 21687, 0, 1000, 100, 1000 / 59.18, false, false},
               {"100 mm past the door", 10, 5018, 1000, 10 / 216.87, 101.7, false, true},
               {"exactly to the door", 10, 4918, 1000, 10 / 216.87, 100, false, false}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    doc.PackingList.Clear();
    Put(1000, 1000, k.depth, k.weight, 0, k.z);
    const TContainerStats s = ComputeContainerStats(doc.PackingList, c);
    EXPECT_NEAR(s.WeightPercent, k.weightPercent, 0.05);
    EXPECT_NEAR(s.LengthPercent, k.lengthPercent, 0.05);
    EXPECT_EQ(s.WeightOver, k.weightOver);
    EXPECT_EQ(s.LengthOver, k.lengthOver);
  }
  // Filled to the last cubic millimetre: 100 %, within the limit.
  doc.PackingList.Clear();
  Put(2330, 2356, 5918, 0, 0, 0);
  const TContainerStats full = ComputeContainerStats(doc.PackingList, c);
  EXPECT_EQ(full.CubagePercent, 100);
  EXPECT_FALSE(full.CubageOver);
  EXPECT_FALSE(full.HasCentreOfGravity); // nothing weighs anything
}

TEST_F(StatsFixture, OnlyLoadedPackagesCountAndZeroMaximaHaveNoPercentage) {
  Put(1000, 1000, 1000, 100, 0, 0);
  // The far end, z plus the depth of 1000, falls on UnplacedMarker, so the package counts as
  // parked although its container is still c.
  TPackage *parked = Put(1000, 1000, 1000, 100, 0, UnplacedMarker - 1000);
  parked->X = 0;
  const TContainerStats s = ComputeContainerStats(doc.PackingList, c);
  EXPECT_EQ(s.Packages, 1);
  EXPECT_EQ(s.Weight, 100);
  // A payload of 0 leaves nothing to divide by, and the answer is NaN. NaN is unequal even to
  // itself, hence isnan instead of EXPECT_EQ.
  c->MaxLoad = 0;
  EXPECT_TRUE(std::isnan(ComputeContainerStats(doc.PackingList, c).WeightPercent));
  // With no container: the packages not loaded (in none, or parked), cubage only.
  auto *loose = new TPackage(doc.PackingList[0], nullptr);
  (void)loose;
  // The parked and the loose package are 1e9 cubic millimetres each, together 2e9; the loaded one
  // is left out.
  const TContainerStats none = ComputeContainerStats(doc.PackingList, nullptr);
  EXPECT_FALSE(none.HasContainer);
  EXPECT_EQ(none.Cubage, 2e9);
}

TEST_F(StatsFixture, CentreOfGravity) {
  // Two equal packages at the two ends: the middle.
  Put(1000, 1000, 1000, 500, 0, 0);
  // Flush with the opposite side and the door: 2330 - 1000 = 1330 and 5918 - 1000 = 4918. The two
  // centres average to x 1165 and z 2959, the middle of the floor, from which both distances are
  // measured.
  Put(1000, 1000, 1000, 500, 1330, 4918);
  TContainerStats s = ComputeContainerStats(doc.PackingList, c);
  EXPECT_NEAR(s.CentreAlong, 0, 1e-9);
  EXPECT_NEAR(s.CentreAcross, 0, 1e-9);
  // One package whose centre lies 1 m towards the door from the middle.
  doc.PackingList.Clear();
  // Across, 665 + 500 = 1165 is the middle. Along, 3459 + 500 = 3959 lies 1000 past 2959, and
  // towards the door counts as positive.
  Put(1000, 1000, 1000, 800, 665, 2959 + 1000 - 500);
  s = ComputeContainerStats(doc.PackingList, c);
  EXPECT_NEAR(s.CentreAlong, 1000, 1e-9);
  EXPECT_NEAR(s.CentreAcross, 0, 1e-9);
}

} // namespace
