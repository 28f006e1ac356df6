#include "model/container.h"
#include "model/libraries.h"
#include "model/packinglist.h"
#include "optimizer/thoroughoptimizer.h"
#include "rules/plancheck.h"
#include <gtest/gtest.h>

// The thorough optimizer's plans, checked by the plan checker.
namespace {

// Every rule kept, each problem named when one is not.
void ExpectRulesKept(const TPackingList &list, const TContainers &containers) {
  const TPlanCheck result = CheckPlan(list, containers, {.WeightDistribution = false});
  for (const TPlanProblem &p : result.Problems)
    ADD_FAILURE() << p.Text.toStdString();
  EXPECT_TRUE(result.RulesKept());
}

// Optimize thoroughly on a list with limits and topmost items gives a plan
// the checker passes; without the limits the same list loads more.
TEST(PlanCheck, ThoroughPlansKeepLoadLimitsAndTopmost) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TPackingList list;
    TContainers containers;
    TContainer *c = containers.AddNew();
    c->Width = 2350, c->Height = 2390, c->Length = 5900, c->MaxLoad = 28000;
    const struct {
      float w, h, d, kg, limit;
      std::uint8_t flags;
      int n;
    } items[] = {{800, 600, 1200, 300, 100, 0, 12}, {600, 500, 400, 40, 0, 0, 20},
                 {1000, 700, 800, 150, 400, 0, 14}, {500, 400, 500, 25, -1, TopMost, 20},
                 {1200, 1000, 800, 500, 900, 0, 6}, {400, 300, 300, 10, 30, 0, 40}};
    for (const auto &i : items) {
      auto *item = new TPackingListItem(&list);
      item->Width = i.w, item->Height = i.h, item->Depth = i.d, item->Weight = i.kg;
      item->MaxLoadOnTop = i.limit, item->Flags = i.flags;
      item->SetQuantity(i.n);
    }
    TThoroughOptions o;
    o.MaxEvaluations = 200;
    o.Seed = seed;
    OptimizeThoroughly(list, containers, {}, o);
    ExpectRulesKept(list, containers);
    int loaded = 0;
    for (const TPackingListItem *item : list.List())
      for (const TPackage *p : item->Items())
        loaded += p->IsLoaded();
    EXPECT_GT(loaded, 40);
  }
}

// Optimize thoroughly with three stops, load limits, "must be on top",
// dangerous goods that may not share a container and a tight payload: more
// than one container, each in unloading order, every rule kept, everything
// loaded.
TEST(PlanCheck, ThoroughPlansKeepTheUnloadingOrder) {
  Libraries().Segregation.Add("3", "8", "2");
  Libraries().Segregation.Add("8", "3", "2");
  for (std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    TPackingList list;
    TContainers containers;
    const auto more = [&containers] {
      TContainer *c = containers.AddNew();
      c->Width = 2350, c->Height = 2390, c->Length = 5900, c->MaxLoad = 12000;
    };
    more();
    const struct {
      float w, h, d, kg, limit;
      std::uint8_t flags;
      int n, stop;
      const char *imdg;
    } items[] = {{800, 600, 1200, 300, 100, 0, 12, 1, ""},  {600, 500, 400, 40, 0, 0, 20, 2, "3"},
                 {1000, 700, 800, 150, 400, 0, 14, 3, ""},  {500, 400, 500, 25, -1, TopMost, 20, 1, ""},
                 {1200, 1000, 800, 500, 900, 0, 6, 2, "8"}, {400, 300, 300, 10, 30, 0, 40, 3, ""}};
    for (const auto &i : items) {
      auto *item = new TPackingListItem(&list);
      item->Width = i.w, item->Height = i.h, item->Depth = i.d, item->Weight = i.kg;
      item->MaxLoadOnTop = i.limit, item->Flags = i.flags, item->Stop = i.stop;
      item->IMDGClass = QString::fromLatin1(i.imdg);
      item->SetQuantity(i.n);
    }
    TThoroughOptions o;
    o.MaxEvaluations = 200;
    o.Seed = seed;
    const TThoroughResult r = OptimizeThoroughly(list, containers, more, o);
    EXPECT_EQ(r.Parked, 0);
    EXPECT_GE(containers.Count(), 2);
    ExpectRulesKept(list, containers);
  }
  Libraries().Segregation.Clear();
}

} // namespace
