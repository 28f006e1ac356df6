// Optimize keeps every loading rule: where the placement heuristic's draft
// breaks one, the container is filled again by the rule-keeping search.
#include "model/libraries.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/thoroughoptimizer.h"
#include "optimizer/weightbalance.h"
#include "rules/notloaded.h"
#include "rules/rulesline.h"
#include "settings/translation.h"
#include "testsupport.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using optest::AddContainer;
using optest::AddItem;
using optest::Check;
using optest::TPlan;

// The factory 20' box container.
TContainer *TwentyFoot(TPlan &plan) {
  // Inner width, height and length in mm, then the payload of 21,687 kg that the weight cases
  // below exceed.
  return AddContainer(plan.Containers, 2330, 2356, 5918, 21687);
}

int Loaded(const TPackingList &list) {
  int n = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      n += p->IsLoaded();
  return n;
}

// Build runs twice for each case, once for the draft and once for the plan, so it has to give the
// same list both times.
struct TRuleCase {
  const char *Name;
  std::function<void(TPlan &)> Build;
  int Loaded; // packages the rule-keeping plan loads
};

// Weight and load limit count per carton. A maxLoad below the weight, such as 10 against 20, means
// that no carton may carry another of its kind.
void Cartons(TPlan &plan, int count, float weight, float maxLoad, std::uint8_t flags = 0) {
  TPackingListItem *c = AddItem(plan.List, 600, 400, 400, count, flags);
  c->Weight = weight, c->MaxLoadOnTop = maxLoad;
}

// Two conditions tie these cases to the test: the draft must break a rule on each list, and Loaded
// is the whole list (9 + 25 + 60 = 94 for the mid-air case), since no package may end up parked.
const TRuleCase kRuleCases[] = {
    {"topmost cartons are not stacked", [](TPlan &p) { Cartons(p, 30, 10, NoLoadLimit, TopMost); }, 30},
    {"a load limit below one carton's weight", [](TPlan &p) { Cartons(p, 40, 20, 10); }, 40},
    {"the payload of the container",
     [](TPlan &p) {
       // 20 x 2000 kg is 40,000 kg, so one container takes 10 at most (20,000 of 21,687 kg),
       // although 2 x 2 x 5 = 20 fit by size. The rest needs a second container.
       TPackingListItem *i = AddItem(p.List, 1000, 1000, 1000, 20);
       i->Weight = 2000;
     },
     20},
    {"the unloading order of stops",
     [](TPlan &p) {
       TPackingListItem *first = AddItem(p.List, 1000, 1000, 1000, 6); // stowed first, deepest
       first->Stop = 1;
       TPackingListItem *later = AddItem(p.List, 600, 400, 400, 20);
       later->Stop = 2;
     },
     26},
    {"dangerous goods that may not share a container",
     [](TPlan &p) {
       // By size all eight fit one container, two wide, two high and two deep. Only the
       // segregation entries made in SetUp force the classes apart.
       AddItem(p.List, 1000, 1000, 1000, 4)->IMDGClass = "3";
       AddItem(p.List, 1000, 1000, 1000, 4)->IMDGClass = "8";
     },
     8},
    {"cartons that would rest in mid-air",
     [](TPlan &p) {
       AddItem(p.List, 1100, 1000, 1200, 9);
       AddItem(p.List, 700, 500, 900, 25);
       AddItem(p.List, 450, 330, 380, 60);
     },
     94},
    {"20,000 cartons in 20 lines",
     [](TPlan &p) {
       // Sizes 200 to 790 mm, 150 to 690 mm high, the same on every run.
       unsigned seed = 7;
       // Gives steps of 10 from lo up: next(200, 60) is 200 to 790, next(2, 3) is 2, 12 or 22. The
       // unsigned product wraps by definition, and the seed is local to Build, so draft and plan
       // get equal lists.
       const auto next = [&seed](int lo, int steps) {
         seed = seed * 1103515245u + 12345u;
         return float(lo + 10 * int((seed >> 16) % unsigned(steps)));
       };
       for (int i = 0; i < 20; ++i) {
         const float w = next(200, 60), d = next(200, 60), h = next(150, 55);
         AddItem(p.List, w, h, d, 1000)->Weight = next(2, 3);
       }
     },
     20000},
};

// Only the TEST_P cases run on this fixture. The plain TESTs of the same suite name derive from
// the gtest base class and get no segregation entries from it.
class RuleKeeping : public ::testing::TestWithParam<TRuleCase> {
protected:
  void SetUp() override {
    // The table outlives the test, so TearDown clears it again. The pair is entered in both
    // orders.
    Libraries().Segregation.Add("3", "8", "2");
    Libraries().Segregation.Add("8", "3", "2");
  }
  void TearDown() override { Libraries().Segregation.Clear(); }
};

// Fills the same list twice. The draft has to fail the rule check, which proves the case a real
// one; then the plan from OptimizeKeepingRules has to pass it with the whole list loaded.
TEST_P(RuleKeeping, DraftBreaksWhatOptimizeKeeps) {
  const TRuleCase &c = GetParam();
  TPlan draft;
  TwentyFoot(draft);
  c.Build(draft);
  driver::OptimizeLoad(draft.List, draft.Containers, draft.More(), false);
  EXPECT_FALSE(Check(draft).empty()) << "the draft keeps every rule: the case shows nothing";

  TPlan plan;
  TwentyFoot(plan);
  c.Build(plan);
  TRuleKeepingOptions o;
  std::vector<std::pair<int, int>> told; // the progress: container of containers
  o.Progress = [&](int container, int containers) { told.emplace_back(container, containers); };
  const TRuleKeepingResult r = OptimizeKeepingRules(plan.List, plan.Containers, plan.More(), o);
  for (const TPlanProblem &p : Check(plan))
    ADD_FAILURE() << p.Text.toStdString();
  EXPECT_GT(r.Mended, 0);
  ASSERT_FALSE(told.empty()) << "the window would show no progress";
  // Indices start at 0 and are held against the count told in the same call, because More can add
  // containers while the work goes on.
  for (const auto &[container, containers] : told)
    EXPECT_TRUE(container >= 0 && container < containers) << container << " of " << containers;
  EXPECT_EQ(Loaded(plan.List), c.Loaded);
  EXPECT_EQ(r.Parked, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, RuleKeeping, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<TRuleCase> &info) {
                           std::string name;
                           // gtest allows only letters, digits and underscores in test names, so
                           // "20,000 cartons" becomes "20_000_cartons". The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (const char *s = info.param.Name; *s; ++s)
                             name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
                           return name;
                         });

TEST(RuleKeeping, KeepsADraftThatKeepsEveryRule) {
  const auto build = [](TPlan &p) {
    TwentyFoot(p);
    // 2 wide, 2 high and 5 deep make 20 boxes and use 5900 of the 5918 mm.
    AddItem(p.List, 1000, 1000, 1180, 20)->Weight = 300; // the length full, the weight in the middle
    AddItem(p.List, 1000, 1000, 1180, 4)->Weight = 300;  // a second container
  };
  TPlan draft, plan;
  build(draft), build(plan);
  driver::OptimizeLoad(draft.List, draft.Containers, draft.More(), false);
  ASSERT_TRUE(Check(draft).empty());
  // The second container's four lie at the front wall: only they move, to the middle.
  EXPECT_EQ(BalanceAlongLength(draft.List, draft.Containers), 1);
  // The draft was balanced above because this result has to include the same shift. Without it the
  // last four boxes would differ in Z.
  const TRuleKeepingResult r = OptimizeKeepingRules(plan.List, plan.Containers, plan.More(), {});
  EXPECT_EQ(r.Mended, 0);
  ASSERT_EQ(plan.Containers.Count(), draft.Containers.Count());
  for (int i = 0; i < plan.List.Count(); ++i)
    for (int k = 0; k < plan.List[i]->Quantity(); ++k) {
      // The two plans hold different objects, so containers are compared by index. Positions are
      // compared without tolerance, as a kept draft must come out unchanged.
      const TPackage &a = *draft.List[i]->Package(k), &b = *plan.List[i]->Package(k);
      EXPECT_EQ(draft.Containers.IndexOf(a.Container), plan.Containers.IndexOf(b.Container));
      EXPECT_EQ(a.Direction, b.Direction);
      EXPECT_EQ(a.X, b.X);
      EXPECT_EQ(a.Y, b.Y);
      EXPECT_EQ(a.Z, b.Z);
    }
}

// 8 drums of 200 kg and 30 cartons of 10 kg fill a 20' a quarter: both
// optimizers leave room at the front rather than all the weight there, and
// the thorough one stands every package as entered.
TEST(RuleKeeping, QuarterFullContainer) {
  const auto build = [](TPlan &p) {
    TwentyFoot(p);
    AddItem(p.List, 600, 900, 600, 8, 0, ShapeCylinder)->Weight = 200;
    AddItem(p.List, 600, 400, 400, 30)->Weight = 10;
  };
  const auto warnings = [](const TPlan &p) {
    TPlanCheckOptions o;
    return CheckPlan(p.List, p.Containers, o).Warnings();
  };
  TPlan standard, thorough;
  build(standard), build(thorough);
  OptimizeKeepingRules(standard.List, standard.Containers, standard.More(), {});
  EXPECT_EQ(Loaded(standard.List), 38);
  EXPECT_EQ(warnings(standard), 0);
  TThoroughOptions t;
  t.MaxEvaluations = 100;
  OptimizeThoroughly(thorough.List, thorough.Containers, thorough.More(), t);
  EXPECT_EQ(Loaded(thorough.List), 38);
  EXPECT_EQ(warnings(thorough), 0);
  EXPECT_TRUE(Check(thorough).empty());
  // Directions 0 and 1 keep the entered height upright; from 2 on a package is tipped. No item
  // here has NoTilt, so it is the optimizer's choice that is tested.
  for (const TPackingListItem *item : thorough.List.List())
    for (const TPackage *p : item->Items())
      EXPECT_LT(p->Direction, 2) << "package " << p->LoadIndex << " lies on its side";
}

// What the line under the view says of packages left out, and that it never
// calls such a plan kept.
TEST(RuleKeeping, SaysWhyPackagesWereNotLoaded) {
  // The lines are compared word for word, so the language has to be set before they are made.
  SetLanguage(1); // English
  struct TCase {
    std::function<void(TPlan &)> Build;
    TNotLoadedReason Reason;
    int Packages;
    const char *Line;
  } cases[] = {
      {[](TPlan &p) { AddItem(p.List, 1000, 1000, 1000, 30, BottomMost | NoTilt); },
       TNotLoadedReason::FloorFull, 20,
       "20 packages not loaded: no room on the floor for goods that must stand on the floor"},
      {[](TPlan &p) { AddItem(p.List, 3000, 3000, 7000, 1); }, TNotLoadedReason::TooLarge, 1,
       "1 package not loaded: larger than every container"},
      {[](TPlan &p) { AddItem(p.List, 500, 500, 500, 2)->Weight = 30000; }, TNotLoadedReason::TooHeavy, 2,
       "2 packages not loaded: heavier than the payload of every container"},
  };
  // Of the 30 floor goods 2 x 5 = 10 stand on the 2330 x 5918 floor and 20 stay out. The large box
  // exceeds all three inner sizes, and 30,000 kg exceeds the payload.
  for (const TCase &c : cases) {
    TPlan plan;
    TwentyFoot(plan);
    c.Build(plan);
    // With a source of further containers the 20 floor goods could move on to the next one, and
    // nothing would be left to explain.
    OptimizeKeepingRules(plan.List, plan.Containers, nullptr, {}); // no further container
    const std::vector<TNotLoaded> left = NotLoaded(plan.List, plan.Containers);
    ASSERT_EQ(left.size(), 1u) << c.Line;
    EXPECT_EQ(left[0].Reason, c.Reason) << c.Line;
    EXPECT_EQ(left[0].Packages, c.Packages) << c.Line;
    TPlanCheckOptions o;
    EXPECT_EQ(RulesLine(CheckPlan(plan.List, plan.Containers, o), 0, NotLoadedLine(left)),
              QString::fromUtf8(c.Line));
  }
}

} // namespace
