/*
 * Pins the numbers and verdicts of CheckPlan and CarriedLoads: how weight passes down through
 * stacks, which box blocks which at unloading, when uneven weight draws a warning, and how values
 * that cannot be checked are reported. TPlan holds a list and a first container, and its Add turns
 * a TBox into an item with one package in that container. Some tests then change the stop,
 * container or description through the returned pointer before they run the check. The last test
 * does the same work on a large generated plan.
 */
#include "model/container.h"
#include "model/packinglist.h"
#include "rules/plancheck.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// One box of a load-transfer case: size, place, weight and limit (below 0:
// none). Each box is its own item, so the carried loads read in box order.
struct TBox {
  // X runs across the width, Y upwards and Z along the length, each measured to the lower edge of
  // the box. Limit stands last with a default so that rows may leave it out.
  float W, H, D, X, Y, Z, Kg, Limit = -1;
};

struct TCase {
  const char *Name;
  std::vector<TBox> Boxes;
  std::vector<double> Carried;  // kg each box carries
  std::vector<int> Broken = {}; // boxes breaking the load rule
};

struct TPlan {
  TPackingList List;
  TContainers Containers;
  TContainer *Container;
  explicit TPlan(float length = 6000) {
    Container = Containers.AddNew();
    Container->Width = 2400, Container->Height = 2400, Container->Length = length, Container->MaxLoad = 30000;
  }
  // Passing the list to the item and the item to the package is what enters them in the plan. With
  // one package per item, the item order equals the order of the calls.
  TPackage *Add(const TBox &b) {
    auto *item = new TPackingListItem(&List);
    item->Width = b.W, item->Height = b.H, item->Depth = b.D, item->Weight = b.Kg;
    item->MaxLoadOnTop = b.Limit;
    auto *p = new TPackage(item, Container);
    p->X = b.X, p->Y = b.Y, p->Z = b.Z;
    return p;
  }
};

// Several of these small plans pile their weight at one end, which would add warnings to the
// problems the tests read.
TPlanCheckOptions NoDistribution() {
  TPlanCheckOptions o;
  o.WeightDistribution = false;
  return o;
}

// A carried load leaves out the box's own weight, but that weight is passed on: in the bridge case
// the 20 kg box carries 100 and hands down 120, 60 to each supporter. A limit of 0 bars anything
// on top, even a box of 0 kg, so that case breaks the rule at a load of 0. With fractional sides
// the upper box starts 0.08 mm above the lower top (287.1 against 287.02) and still rests on it.
// The side-by-side boxes have limits of 0, so counting their touch as contact would show as a
// break.
const TCase kCases[] = {
    {"one box on one box", {{1000, 500, 1000, 0, 0, 0, 10}, {1000, 500, 1000, 0, 500, 0, 40}}, {40, 0}},
    {"a box bridging two equal supporters, half each",
     {{500, 500, 1000, 0, 0, 0, 10}, {500, 500, 1000, 500, 0, 0, 10}, {1000, 300, 1000, 0, 500, 0, 60}},
     {30, 30, 0}},
    {"a three-high stack: the bottom carries both",
     {{800, 400, 800, 0, 0, 0, 5}, {800, 400, 800, 0, 400, 0, 20}, {800, 400, 800, 0, 800, 0, 30}},
     {50, 30, 0}},
    {"an off-centre box shares by contact area",
     // 1000 wide on two 1000-wide boxes side by side, shifted 250 mm: 3/4 on the first.
     {{1000, 500, 1000, 0, 0, 0, 10}, {1000, 500, 1000, 1000, 0, 0, 10}, {1000, 500, 1000, 250, 500, 0, 80}},
     {60, 20, 0}},
    {"loads pass down through a bridge",
     {{500, 500, 1000, 0, 0, 0, 1},
      {500, 500, 1000, 500, 0, 0, 1},
      {1000, 300, 1000, 0, 500, 0, 20},
      {1000, 300, 1000, 0, 800, 0, 100}},
     {60, 60, 100, 0}},
    {"a limit of 0 with anything on top",
     {{1000, 500, 1000, 0, 0, 0, 10, 0}, {200, 100, 200, 0, 500, 0, 0}},
     {0, 0},
     {0}},
    {"exactly at the limit is kept",
     {{500, 500, 1000, 0, 0, 0, 10, 30},
      {500, 500, 1000, 500, 0, 0, 10, 30},
      {1000, 300, 1000, 0, 500, 0, 60}},
     {30, 30, 0}},
    {"just above the limit breaks it",
     {{500, 500, 1000, 0, 0, 0, 10, 29.9f},
      {500, 500, 1000, 500, 0, 0, 10, 30},
      {1000, 300, 1000, 0, 500, 0, 60}},
     {30, 30, 0},
     {0}},
    {"sides not in whole tenths of a millimetre: a box a fraction above still rests on the one beneath",
     {{1000, 287.02f, 1000, 0, 0, 0, 10}, {1000, 287.02f, 1000, 0, 287.1f, 0, 40}},
     {40, 0}},
    {"side by side is no contact",
     {{500, 500, 500, 0, 0, 0, 10, 0}, {500, 500, 500, 500, 0, 0, 10, 0}},
     {0, 0}},
};

TEST(PlanCheck, LoadTransferTable) {
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    TPlan plan;
    std::vector<const TPackage *> packages;
    for (const TBox &b : c.Boxes)
      packages.push_back(plan.Add(b));
    // Loads come back in item order, which is box order here, so index i means the same box in
    // both lists.
    const std::vector<double> carried = CarriedLoads(plan.List, plan.Containers);
    ASSERT_EQ(carried.size(), c.Carried.size());
    for (std::size_t i = 0; i < carried.size(); ++i)
      EXPECT_NEAR(carried[i], c.Carried[i], 1e-9) << "box " << i;
    const TPlanCheck check = CheckPlan(plan.List, plan.Containers, NoDistribution());
    std::vector<int> broken;
    for (const TPlanProblem &p : check.Problems)
      if (p.Rule == TPlanRule::LoadOnTop) {
        EXPECT_EQ(p.Severity, TPlanSeverity::Break);
        EXPECT_EQ(p.Container, 0);
        ASSERT_FALSE(p.Packages.empty());
        // The first package of the problem is the overloaded one. A pointer from outside the plan
        // would give packages.size(), an index that is in no expected list.
        broken.push_back(
            static_cast<int>(std::find(packages.begin(), packages.end(), p.Packages[0]) - packages.begin()));
      }
    EXPECT_EQ(broken, c.Broken);
    // A break of another rule fails this too, so the boxes of a new case must also fit, be
    // supported and not overlap.
    EXPECT_EQ(check.RulesKept(), c.Broken.empty())
        << (check.Problems.empty() ? "" : check.Problems[0].Text.toStdString());
  }
}

// The door is at the far end of the length (Z = 6000). The first box is
// stop 1 in the middle of the floor; the second box's place, stop and
// container decide whether the first is blocked.
TEST(PlanCheck, UnloadingOrderTable) {
  // The first box covers 1000 to 2000 in both x and z. A box nearer the door blocks it when the
  // two overlap across and in height, however far away: the one at z 5500 covers x 1200 to 1700
  // and y 300 to 500. Resting on top blocks as well, even with only 200 x 200 mm of contact. A box
  // at x 0 to 1000 merely touches the side and does not block.
  const struct {
    const char *name;
    TBox second;
    int stop;
    bool otherContainer, blocked;
  } cases[] = {
      {"a later stop in front, nearer the door", {1000, 500, 1000, 1000, 0, 2000, 10}, 2, false, true},
      {"a later stop in front, far down the length", {500, 200, 500, 1200, 300, 5500, 10}, 3, false, true},
      {"a later stop beside it", {1000, 500, 1000, 0, 0, 1000, 10}, 2, false, false},
      {"a later stop in front but beside it across", {1000, 500, 1000, 0, 0, 3000, 10}, 2, false, false},
      {"a later stop on top", {1000, 500, 1000, 1000, 500, 1000, 10}, 2, false, true},
      {"a later stop on top, partly", {600, 500, 600, 1800, 500, 1800, 10}, 2, false, true},
      {"a later stop under it", {1000, 500, 1000, 1000, 0, 1000, 10}, 2, false, false},
      {"a later stop behind it, at the front wall", {1000, 500, 500, 1000, 0, 0, 10}, 2, false, false},
      {"a later stop in the other container", {1000, 500, 1000, 1000, 0, 2000, 10}, 2, true, false},
      {"the same stop in front", {1000, 500, 1000, 1000, 0, 2000, 10}, 1, false, false},
      {"the same stop on top", {1000, 500, 1000, 1000, 500, 1000, 10}, 1, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TPlan plan;
    // "under it": the first box stands on the second.
    const bool under = std::string(c.name) == "a later stop under it";
    // The flag depends on the case's name, so renaming that case would put both boxes in the same
    // place.
    TPackage *first = plan.Add({1000, 500, 1000, 1000, under ? 500.0f : 0.0f, 1000, 10});
    TPackage *second = plan.Add(c.second);
    second->Item->Stop = c.stop;
    if (c.otherContainer) {
      TContainer *other = plan.Containers.AddNew();
      other->Width = 2400, other->Height = 2400, other->Length = 6000, other->MaxLoad = 30000;
      second->Container = other;
    }
    TPlanCheckOptions o = NoDistribution();
    // One second box hangs at y 300 and another rests on a small corner. With the support rule on,
    // they would add breaks and upset the count below.
    o.Support = false;
    const TPlanCheck check = CheckPlan(plan.List, plan.Containers, o);
    std::vector<const TPlanProblem *> blocked;
    for (const TPlanProblem &p : check.Problems)
      if (p.Rule == TPlanRule::UnloadingOrder)
        blocked.push_back(&p);
    EXPECT_EQ(check.Breaks(), int(blocked.size()));
    ASSERT_EQ(blocked.size(), c.blocked ? 1u : 0u);
    if (c.blocked) {
      // The blocked package comes first, the one in its way second.
      EXPECT_EQ(blocked[0]->Packages, (std::vector<const TPackage *>{first, second}));
      EXPECT_TRUE(
          blocked[0]->Text.contains(QStringLiteral("package 1 of item 1 (stop 1) is blocked by package 1 "
                                                   "of item 2 (stop %1)")
                                        .arg(c.stop)))
          << blocked[0]->Text.toStdString();
    }
  }
}

TEST(PlanCheck, LoadOnTopNamesThePackageTheLoadAndTheLimitInTheUsersUnits) {
  TPlan plan;
  const TPackage *carton = plan.Add({600, 400, 600, 0, 0, 0, 20, 50});
  const TPackage *drum = plan.Add({580, 880, 580, 10, 400, 10, 200});
  carton->Item->Description = QStringLiteral("Carton");
  TPlanCheckOptions o = NoDistribution();
  // Only the text goes through this function: 200 kg give 440.9, shown as 441 lb, and 50 kg give
  // 110.2, shown as 110 lb. Amount and Limit stay in kg.
  o.Units.Weight = [](double kg) { return QString::number(kg / 0.45359237, 'f', 0) + QStringLiteral(" lb"); };
  const TPlanCheck check = CheckPlan(plan.List, plan.Containers, o);
  ASSERT_EQ(check.Breaks(), 1);
  const TPlanProblem &p = check.Problems[0];
  EXPECT_EQ(p.Rule, TPlanRule::LoadOnTop);
  EXPECT_EQ(p.Text,
            QStringLiteral("Container #1: package 1 of \"Carton\" carries 441 lb, more than its max. load "
                           "on top of 110 lb"));
  EXPECT_EQ(p.Packages, (std::vector<const TPackage *>{carton, drum}));
  EXPECT_DOUBLE_EQ(p.Amount, 200);
  EXPECT_DOUBLE_EQ(p.Limit, 50);
}

TEST(PlanCheck, WeightDistributionIsAWarning) {
  TPlan plan(10000);
  plan.Add({1000, 1000, 1000, 0, 0, 0, 1000});
  // Equal weights centred at z 500 and 9500 average to 5000, the middle of the length.
  plan.Add({1000, 1000, 1000, 0, 0, 9000, 1000});
  EXPECT_EQ(CheckPlan(plan.List, plan.Containers).Problems.size(), 0u); // balanced
  // Moves the centre to (500 x 1000 + 9500 x 1000 + 500 x 2000) / 4000 = 2750 mm.
  plan.Add({1000, 1000, 1000, 1000, 0, 0, 2000});
  const TPlanCheck check = CheckPlan(plan.List, plan.Containers);
  // 3000 kg of 4000 in the front half; the centre (2750 mm) 2250 mm before the middle.
  ASSERT_EQ(check.Warnings(), 2);
  // Warnings leave the rules kept, unlike the unchecked entries of the next test, which do not.
  EXPECT_TRUE(check.RulesKept());
  EXPECT_EQ(check.Problems[0].Rule, TPlanRule::WeightDistribution);
  EXPECT_NEAR(check.Problems[0].Amount, 2250, 1e-9);
  EXPECT_NEAR(check.Problems[0].Limit, 500, 1e-9);
  EXPECT_NEAR(check.Problems[1].Amount, 75, 1e-9);
  EXPECT_TRUE(
      check.Problems[1].Text.contains(QStringLiteral("75.0 % of the cargo weight lies in the front half")))
      << check.Problems[1].Text.toStdString();
}

TEST(PlanCheck, WhatCannotBeCheckedIsNeverReportedAsKept) {
  {
    TPlan plan;
    TPackage *p = plan.Add({500, 500, 500, 0, 0, 0, 10});
    p->Container = nullptr; // a place, but no container
    const TPlanCheck check = CheckPlan(plan.List, plan.Containers);
    EXPECT_FALSE(check.Complete());
    EXPECT_FALSE(check.RulesKept());
    ASSERT_EQ(check.Unchecked(), 1);
    // -1 stands for no container, since 0 is already the first one.
    EXPECT_EQ(check.Problems[0].Container, -1);
    EXPECT_EQ(check.Problems[0].Packages.front(), p);
  }
  {
    TPlan plan;
    plan.Add({500, 500, 500, 0, 0, 0, 10});
    // A side that is no number and an endless weight make two unchecked packages; the sound box
    // beneath adds none.
    plan.Add({NAN, 500, 500, 0, 500, 0, 10});
    plan.Add({500, 500, 500, 0, 1000, 0, INFINITY});
    const TPlanCheck check = CheckPlan(plan.List, plan.Containers);
    EXPECT_EQ(check.Unchecked(), 2);
    EXPECT_FALSE(check.RulesKept());
    // A load that cannot be worked out is NaN, so it cannot be mistaken for a box that carries
    // nothing.
    EXPECT_TRUE(std::isnan(CarriedLoads(plan.List, plan.Containers)[1]));
  }
  {
    TPlan plan;
    plan.Add({500, 500, 500, 0, 0, 0, 10});
    plan.Container->Length = NAN;
    EXPECT_EQ(CheckPlan(plan.List, plan.Containers).Unchecked(), 1);
  }
  {
    TPlan plan; // unplaced packages are not loaded: nothing to check
    new TPackage(new TPackingListItem(&plan.List), nullptr);
    EXPECT_TRUE(CheckPlan(plan.List, plan.Containers).RulesKept());
  }
}

// Stacks of eight 300 mm cubes over two 12 m containers, 5,000 packages,
// a limit on every other item.
void BuildBigPlan(TPlan &plan) {
  TContainer *second = plan.Containers.AddNew();
  second->Width = 2400, second->Height = 2400, second->Length = 12000, second->MaxLoad = 60000;
  plan.Container->Length = 12000, plan.Container->MaxLoad = 60000;
  // The fixed seed gives the same weights on every run, 5 to 24 kg. A bottom box carries at most 7
  // x 24 = 168 kg, well below the limit of 500.
  std::mt19937 random(7);
  int made = 0;
  // Y is the innermost loop, so eight items in a row form one stack. A container has room for 40 x
  // 8 x 8 = 2560 boxes; the first is filled and the second takes the other 2440, which are 305
  // whole stacks.
  for (TContainer *c : {plan.Container, second})
    for (int z = 0; z + 300 <= 12000 && made < 5000; z += 300)
      for (int x = 0; x + 300 <= 2400 && made < 5000; x += 300)
        for (int y = 0; y + 300 <= 2400 && made < 5000; y += 300) {
          auto *item = new TPackingListItem(&plan.List);
          item->Width = 300, item->Height = 300, item->Depth = 300;
          item->Weight = float(5 + random() % 20);
          item->MaxLoadOnTop = made % 2 ? 500.0f : NoLoadLimit;
          auto *p = new TPackage(item, c);
          p->X = float(x), p->Y = float(y), p->Z = float(z);
          ++made;
        }
}

// The speed of this plan's check is measured in bench/plancheck_bench.
TEST(PlanCheck, FiveThousandPackagesInTwoContainers) {
  TPlan plan;
  BuildBigPlan(plan);
  ASSERT_EQ(plan.List.PackageCount(), 5000);
  const TPlanCheck check = CheckPlan(plan.List, plan.Containers);
  EXPECT_TRUE(check.RulesKept()) << (check.Problems.empty() ? "" : check.Problems[0].Text.toStdString());
  const std::vector<double> carried = CarriedLoads(plan.List, plan.Containers);
  // The bottom box of a full stack of 8 carries the 7 above it.
  double above = 0;
  // Items 0 to 7 are the first stack from the floor up, which holds only while y stays the
  // innermost loop of BuildBigPlan.
  for (int i = 1; i < 8; ++i)
    above += plan.List[i]->Weight;
  EXPECT_NEAR(carried[0], above, 1e-9);
}

} // namespace
