/*
 * Builds small plans by hand and checks how LoadingSteps cuts them into steps, each a run of
 * packages of one item in one container. A new step begins when the item or the container changes,
 * and a run too large for one picture is divided. The test never numbers the packages, so
 * LoadingSteps has to find their order itself.
 */
#include "model/container.h"
#include "model/loadingsteps.h"
#include "model/packinglist.h"
#include <gtest/gtest.h>

namespace {

// Steps of a hand-made plan: each case places packages of items "A" and "B"
// (500 mm cubes of 10 kg) and tells the steps expected as item, container and count.
TEST(LoadingSteps, GroupsBlocksOfOneItem) {
  struct TPlace {
    char item;
    int container;
    float x, y, z;
  };
  struct TStep {
    char item;
    int container, count;
  };
  struct TCase {
    const char *name;
    std::vector<TPlace> places;
    std::vector<TStep> steps;
  };
  std::vector<TPlace> layers; // 25 packages: more than one picture shows
  for (int i = 0; i < 25; ++i)
    layers.push_back({'A', 0, 500.0f * (i % 5), 500.0f * (i / 5), 0});
  // In the alternating walls, B at z 500 parts the A packages at z 0 and z 1000, so A gets two
  // steps. The block of 25 is halved into 13 and 12, not into a full step and a small rest.
  const TCase cases[] = {
      {"one wall", {{'A', 0, 0, 0, 0}, {'A', 0, 500, 0, 0}, {'A', 0, 1000, 0, 0}}, {{'A', 0, 3}}},
      {"alternating walls",
       {{'A', 0, 0, 0, 0}, {'A', 0, 500, 0, 0}, {'B', 0, 0, 0, 500}, {'A', 0, 0, 0, 1000}},
       {{'A', 0, 2}, {'B', 0, 1}, {'A', 0, 1}}},
      {"two containers",
       {{'A', 0, 0, 0, 0}, {'A', 1, 0, 0, 0}, {'A', 1, 500, 0, 0}},
       {{'A', 0, 1}, {'A', 1, 2}}},
      {"a large block split evenly", layers, {{'A', 0, 13}, {'A', 0, 12}}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TContainers containers;
    for (int i = 0; i < 2; ++i) {
      TContainer *box = containers.AddNew();
      box->Width = 2352, box->Height = 2393, box->Length = 5898;
    }
    TPackingList list;
    // Both items exist in each case; one without packages, as B in the first case, must give no
    // step.
    TPackingListItem *items[2] = {new TPackingListItem(&list), new TPackingListItem(&list)};
    for (TPackingListItem *item : items)
      item->Width = item->Height = item->Depth = 500, item->Weight = 10;
    for (const TPlace &place : c.places) {
      auto *p = new TPackage(items[place.item - 'A'], containers[place.container]);
      p->X = place.x, p->Y = place.y, p->Z = place.z;
    }
    const std::vector<TLoadingStep> steps = LoadingSteps(list, containers);
    // Stops the test on a wrong count, as the loop below indexes both lists with i.
    ASSERT_EQ(steps.size(), c.steps.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].Item, items[c.steps[i].item - 'A']) << i;
      // Container is a position in the container list, not a pointer.
      EXPECT_EQ(steps[i].Container, c.steps[i].container) << i;
      EXPECT_EQ(static_cast<int>(steps[i].Packages.size()), c.steps[i].count) << i;
      EXPECT_DOUBLE_EQ(steps[i].Weight, 10.0 * c.steps[i].count) << i;
      total += steps[i].Packages.size();
    }
    EXPECT_EQ(total, c.places.size()); // every loaded package in exactly one step
  }
}

} // namespace
