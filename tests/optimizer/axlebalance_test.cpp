// Both optimizers keep a road vehicle's axle rules: they spread the weight
// along the length, and leave goods out only where no place is legal.
#include "model/containerops.h"
#include "model/containerstats.h"
#include "optimizer/beamsearch.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/thoroughoptimizer.h"
#include "optimizer/weightbalance.h"
#include "testsupport.h"
#include <gtest/gtest.h>

namespace {

using optest::AddItem;
using optest::TPlan;

const TContainerType &Factory(const char *description) {
  static TContainerTypes types;
  if (types.Count() == 0)
    types.CreateFactoryTypes();
  return *types.FindByDescription(QString::fromUtf8(description));
}

TNeedContainer More(TPlan &plan, const char *type) {
  return [&plan, type] { AddContainerOfType(plan.Containers, Factory(type)); };
}

double LoadedWeight(const TPackingList &list) {
  double kg = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      kg += p->IsLoaded() ? item->Weight : 0;
  return kg;
}

// Breaks of every rule (the weight distribution guidance and the drive
// axle's share are warnings), each named.
void ExpectLegal(const TPlan &plan) {
  const TPlanCheck check = CheckPlan(plan.List, plan.Containers, {});
  for (const TPlanProblem &p : check.Problems)
    if (p.Severity != TPlanSeverity::Warning)
      ADD_FAILURE() << p.Text.toStdString();
  EXPECT_TRUE(check.RulesKept());
}

enum class TRun { Optimize, Thorough };

// More containers only where asked for.
void Optimize(TRun run, TPlan &plan, const TNeedContainer &more) {
  if (run == TRun::Optimize) {
    TRuleKeepingOptions o;
    o.Threads = 1;
    OptimizeKeepingRules(plan.List, plan.Containers, more, o);
  } else {
    TThoroughOptions o;
    o.MaxEvaluations = 60;
    o.Threads = 1;
    OptimizeThoroughly(plan.List, plan.Containers, more, o);
  }
}

// Heavy lists whose drafts stand at the front wall and overload the drive
// axle: both optimizers load everything, legally, in the one vehicle.
TEST(AxleBalance, HeavyListsComeOutLegalWithEverythingLoaded) {
  struct TLine {
    float w, h, d, kg;
    int count;
  };
  struct Case {
    const char *name, *type;
    std::vector<TLine> lines;
  } cases[] = {
      {"24 t of heavy crates", "Semi-trailer 13.6 m", {{1200, 1000, 1000, 1000, 24}}},
      // The middle of the length overloads the drive axle (semi-trailer)
      // or the rear axle (truck): the load must stand off the middle.
      {"25.5 t of heavy crates", "Semi-trailer 13.6 m", {{1200, 1000, 1000, 1500, 17}}},
      {"10.5 t of crates in the rigid truck", "Truck 7.2 m 18 t", {{1200, 1000, 800, 750, 14}}},
      // 11 t: only the heavier crates at the front keep both axles legal.
      {"11 t of heavier and lighter crates in the rigid truck",
       "Truck 7.2 m 18 t",
       {{1200, 1200, 800, 900, 9}, {1200, 1200, 800, 322, 9}}},
  };
  for (TRun run : {TRun::Optimize, TRun::Thorough})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (run == TRun::Optimize ? ", Optimize" : ", thoroughly"));
      TPlan plan;
      double kg = 0;
      for (const TLine &l : c.lines) {
        AddItem(plan.List, l.w, l.h, l.d, l.count)->Weight = l.kg;
        kg += double(l.kg) * l.count;
      }
      AddContainerOfType(plan.Containers, Factory(c.type));
      Optimize(run, plan, More(plan, c.type));
      ExpectLegal(plan);
      EXPECT_EQ(plan.Containers.Count(), 1);
      EXPECT_EQ(LoadedWeight(plan.List), kg);
    }
}

// 11 t in six crates that fill the rigid truck from wall to doors overloads
// its rear axle however they stand: one crate is left out, no more, and
// Optimize thoroughly gives it to a second truck when it may open one; what
// no truck carries anywhere is left out without opening truck after truck.
TEST(AxleBalance, WhatNoPlaceCarriesIsLeftOut) {
  for (TRun run : {TRun::Optimize, TRun::Thorough}) {
    SCOPED_TRACE(run == TRun::Optimize ? "Optimize" : "thoroughly");
    TPlan plan;
    AddItem(plan.List, 2480, 2500, 1200, 6)->Weight = 11000.0f / 6;
    AddContainerOfType(plan.Containers, Factory("Truck 7.2 m 18 t"));
    Optimize(run, plan, {});
    ExpectLegal(plan);
    EXPECT_EQ(ComputeLoadTotals(plan.List).Loaded, 5);
  }
  TPlan more;
  AddItem(more.List, 2480, 2500, 1200, 6)->Weight = 11000.0f / 6;
  AddContainerOfType(more.Containers, Factory("Truck 7.2 m 18 t"));
  Optimize(TRun::Thorough, more, More(more, "Truck 7.2 m 18 t"));
  ExpectLegal(more);
  EXPECT_EQ(more.Containers.Count(), 2);
  EXPECT_EQ(ComputeLoadTotals(more.List).Loaded, 6);
  // One piece as long as the truck, too heavy at its middle for the rear
  // axle: no truck carries it, so it is left out and no more trucks open.
  for (TRun run : {TRun::Optimize, TRun::Thorough}) {
    SCOPED_TRACE(run == TRun::Optimize ? "one piece, Optimize" : "one piece, thoroughly");
    TPlan piece;
    AddItem(piece.List, 2480, 2500, 7200, 1)->Weight = 11000;
    AddContainerOfType(piece.Containers, Factory("Truck 7.2 m 18 t"));
    Optimize(run, piece, More(piece, "Truck 7.2 m 18 t"));
    ExpectLegal(piece);
    EXPECT_EQ(ComputeLoadTotals(piece.List).Loaded, 0);
    EXPECT_LE(piece.Containers.Count(), 2);
  }
}

// Placed by hand at the front wall: the load moves back as one block, and a
// second stop's load is judged after the first is unloaded too.
TEST(AxleBalance, TheLoadMovesAsOneBlock) {
  TPlan plan;
  TContainer *semi = AddContainerOfType(plan.Containers, Factory("Semi-trailer 13.6 m"));
  TPackingListItem *late = AddItem(plan.List, 2400, 1000, 2000, 1);
  late->Weight = 9000, late->Stop = 2;
  TPackingListItem *early = AddItem(plan.List, 2400, 1000, 2000, 1);
  early->Weight = 9000, early->Stop = 1;
  late->Package(0)->Container = early->Package(0)->Container = semi;
  late->Package(0)->X = late->Package(0)->Y = late->Package(0)->Z = 0;
  early->Package(0)->X = early->Package(0)->Y = 0, early->Package(0)->Z = 2000;
  ASSERT_FALSE(CheckPlan(plan.List, plan.Containers, {}).RulesKept());
  EXPECT_EQ(BalanceAxles(plan.List, plan.Containers), 0);
  ExpectLegal(plan);
  EXPECT_EQ(early->Package(0)->Z - late->Package(0)->Z, 2000); // together, in unloading order
  EXPECT_GT(late->Package(0)->Z, 0);
  // A box container is left as it was.
  TPlan box;
  AddContainerOfType(box.Containers, Factory("40' Standard Container"));
  TPackingListItem *heavy = AddItem(box.List, 2300, 1000, 2000, 1);
  heavy->Weight = 20000;
  heavy->Package(0)->Container = box.Containers[0];
  heavy->Package(0)->X = heavy->Package(0)->Y = heavy->Package(0)->Z = 0;
  EXPECT_EQ(BalanceAxles(box.List, box.Containers), 0);
  EXPECT_EQ(heavy->Package(0)->Z, 0);
}

// Inside the search a loading the axles cannot carry loses to every one
// they can: here the axles want the load's centre of gravity in the rear
// half, and among the arrangements of three boxes in a row of four places
// the search takes one that puts it there.
TEST(AxleBalance, TheSearchPrefersLoadingsTheAxlesCarry) {
  thorough::TProblem problem;
  problem.Size[0] = problem.Size[1] = 10000, problem.Size[2] = 40000; // 1 x 1 x 4 m in tenths of a mm
  thorough::TKind box;
  box.Size[0] = box.Size[1] = box.Size[2] = 10000;
  box.Count = 3, box.Weight = 1000;
  problem.Kinds.push_back(box);
  thorough::TSearchOptions o;
  o.MaxEvaluations = 50;
  const auto centre = [](const thorough::TLoading &l) {
    double sum = 0;
    for (const thorough::TPlaced &b : l.Boxes)
      sum += b.Pos[2] / 10.0 + 500;
    return sum / double(l.Boxes.size());
  };
  const thorough::TLoading plain = thorough::SearchLoading(problem, o);
  ASSERT_EQ(plain.Boxes.size(), 3u);
  EXPECT_LT(centre(plain), 2000);
  int asked = 0;
  problem.AxlesKeepable = [&asked](double weight, double moment, double front, double back) {
    EXPECT_GE(front, 0);
    EXPECT_LE(back, 4000);
    ++asked;
    return moment / weight > 2000;
  };
  const thorough::TLoading rear = thorough::SearchLoading(problem, o);
  ASSERT_EQ(rear.Boxes.size(), 3u);
  EXPECT_GT(centre(rear), 2000);
  EXPECT_GT(asked, 1);
}

} // namespace
