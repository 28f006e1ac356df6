#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include "optimizer/beamsearch.h"
#include "optimizer/driver.h"
#include "optimizer/thoroughoptimizer.h"
#include "rules/plancheck.h"
#include "testsupport.h"
#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace {

using optest::AddContainer;
using optest::AddItem;
using optest::Check;
using optest::CountIn;
using optest::TPlan;

TThoroughOptions Quick(bool support = true) {
  TThoroughOptions o;
  o.MaxEvaluations = 300;
  o.Seconds = 30;
  o.Support = support;
  return o;
}

double LoadedVolume(const TPackingList &list, const TContainer *c) {
  double v = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      if (p->Container == c && !p->IsUnplaced())
        v += optest::Volume(*p);
  return v;
}

TEST(Thorough, KnownBestLoadings) {
  {
    SCOPED_TRACE("eight boxes make up the container");
    TPlan plan;
    TContainer *c = AddContainer(plan.Containers, 1000, 800, 1200);
    TPackingListItem *i = AddItem(plan.List, 500, 400, 600, 8);
    OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
    EXPECT_EQ(CountIn(*i, c), 8);
    EXPECT_DOUBLE_EQ(LoadedVolume(plan.List, c), 1000.0 * 800 * 1200);
    EXPECT_TRUE(Check(plan).empty());
  }
  {
    SCOPED_TRACE("boxes that only fit turned are turned");
    TPlan plan;
    TContainer *c = AddContainer(plan.Containers, 600, 300, 2000);
    TPackingListItem *i = AddItem(plan.List, 1000, 300, 600, 2, NoTilt);
    OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
    ASSERT_EQ(CountIn(*i, c), 2);
    for (const TPackage *p : i->Items())
      EXPECT_EQ(p->Direction, 1);
    EXPECT_TRUE(Check(plan).empty());
  }
  {
    SCOPED_TRACE("a box that may not be tilted never lies on its side");
    TPlan plan;
    // Lying down, three would fit the low container; upright only one.
    AddContainer(plan.Containers, 1000, 1000, 1000);
    TPackingListItem *i = AddItem(plan.List, 300, 900, 300, 12, NoTilt);
    OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
    for (const TPackage *p : i->Items())
      if (!p->IsUnplaced()) {
        EXPECT_LE(p->Direction, 1);
      }
    EXPECT_EQ(CountIn(*i, plan.Containers[0]), 9);
    EXPECT_TRUE(Check(plan).empty());
  }
}

TEST(Thorough, PayloadLeavesTheSurplusParked) {
  TPlan plan;
  AddContainer(plan.Containers, 1000, 1000, 1000, 1000);
  TPackingListItem *i = AddItem(plan.List, 200, 200, 200, 10);
  i->Weight = 300; // three fit the payload; every further container too
  TThoroughOptions o = Quick();
  const TThoroughResult r = OptimizeThoroughly(plan.List, plan.Containers, nullptr, o);
  EXPECT_EQ(CountIn(*i, plan.Containers[0]), 3);
  EXPECT_EQ(r.Parked, 7);
  int parked = 0;
  for (const TPackage *p : i->Items())
    parked += p->IsUnplaced() && p->Container == plan.Containers[0];
  EXPECT_EQ(parked, 7);
  EXPECT_TRUE(Check(plan).empty());
}

TEST(Thorough, IncompatibleDangerousGoodsTakeTwoContainers) {
  Libraries().Segregation.Add("3", "8", "2");
  Libraries().Segregation.Add("8", "3", "2");
  TPlan plan;
  AddContainer(plan.Containers, 2000, 2000, 2000);
  TPackingListItem *a = AddItem(plan.List, 500, 500, 500, 3), *b = AddItem(plan.List, 500, 500, 500, 2);
  TPackingListItem *plain = AddItem(plan.List, 500, 500, 500, 4);
  a->IMDGClass = "3";
  b->IMDGClass = "8";
  OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
  ASSERT_EQ(plan.Containers.Count(), 2);
  EXPECT_EQ(CountIn(*a, plan.Containers[0]) + CountIn(*a, plan.Containers[1]), 3);
  EXPECT_EQ(CountIn(*b, plan.Containers[0]) + CountIn(*b, plan.Containers[1]), 2);
  EXPECT_TRUE(CountIn(*a, plan.Containers[0]) == 0 || CountIn(*b, plan.Containers[0]) == 0);
  EXPECT_EQ(CountIn(*plain, plan.Containers[0]) + CountIn(*plain, plan.Containers[1]), 4);
  EXPECT_TRUE(Check(plan).empty());
  Libraries().Segregation.Clear();
}

TEST(Thorough, FloorAndTopRules) {
  TPlan plan;
  AddContainer(plan.Containers, 1000, 1000, 1000);
  TPackingListItem *floor = AddItem(plan.List, 500, 250, 500, 6, BottomMost | NoTilt);
  TPackingListItem *top = AddItem(plan.List, 500, 250, 500, 6, TopMost);
  AddItem(plan.List, 500, 250, 500, 6);
  OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
  EXPECT_TRUE(Check(plan).empty());
  EXPECT_EQ(CountIn(*floor, plan.Containers[0]), 4);
  EXPECT_GT(CountIn(*top, plan.Containers[0]), 0);
}

// Random lists: the thorough plan keeps every rule and never fills the first
// container less than the standard optimizer, with and without support.
TEST(Thorough, NeverBelowTheStandardPlan) {
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    const bool support = round % 2 == 0;
    TPlan plan, standard;
    AddContainer(plan.Containers, 2330, 2350, 5900, 20000);
    AddContainer(standard.Containers, 2330, 2350, 5900, 20000);
    for (int k = 0; k < 4; ++k) {
      std::uniform_int_distribution<int> side(25, 110), count(5, 40);
      const float w = side(random) * 10.f, h = side(random) * 10.f, d = side(random) * 10.f;
      const int n = count(random);
      const std::uint8_t flags = k == 0 ? NoTilt : 0;
      AddItem(plan.List, w, h, d, n, flags)->Weight = 50;
      AddItem(standard.List, w, h, d, n, flags)->Weight = 50;
    }
    OptimizeLoad(standard.List, standard.Containers, standard.More());
    OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick(support));
    EXPECT_TRUE(Check(plan, support).empty()) << round;
    if (Check(standard, support).empty()) {
      EXPECT_GE(LoadedVolume(plan.List, plan.Containers[0]),
                LoadedVolume(standard.List, standard.Containers[0]))
          << round;
    }
  }
}

// Small packages by the thousand stay within the time and keep the rules.
TEST(Thorough, ManySmallPackages) {
  TPlan plan;
  AddContainer(plan.Containers, 2330, 2350, 5900);
  TPackingListItem *small = AddItem(plan.List, 100, 120, 150, 6000);
  TPackingListItem *odd = AddItem(plan.List, 230, 170, 90, 700);
  TThoroughOptions o;
  o.Seconds = 1;
  const auto start = std::chrono::steady_clock::now();
  OptimizeThoroughly(plan.List, plan.Containers, plan.More(), o);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
  EXPECT_EQ(CountIn(*small, plan.Containers[0]), 6000);
  EXPECT_EQ(CountIn(*odd, plan.Containers[0]), 700);
  EXPECT_TRUE(Check(plan).empty());
}

// By evaluations the plan depends on the seed only: not on the run, nor on
// the number of threads that judge the beam's nodes. Many kinds without
// support take blocks with gaps; very many with support fill low first.
// The sides are not whole tenths of a millimetre, as inch measures are not.
TEST(Thorough, SameSeedSamePlanOnAnyThreadCount) {
  for (const auto &[support, kinds] :
       {std::pair{true, 4}, std::pair{false, 4}, std::pair{false, 24}, std::pair{true, 44}}) {
    auto run = [support, kinds](int threads) {
      TPlan plan;
      AddContainer(plan.Containers, 2330, 2350, 5900);
      const float sides[][3] = {{410, 330, 620}, {720, 510, 380}, {1080, 300, 760}, {950, 660, 310}};
      for (int k = 0; k < kinds; ++k) {
        const float *s = sides[k % 4];
        const float grow = 1 + 0.07f * float(k / 4);
        AddItem(plan.List, s[0] * grow, s[1], s[2] / grow, kinds > 4 ? 5 : 40);
      }
      TThoroughOptions o = Quick(support);
      o.Seed = 11;
      o.Threads = threads;
      o.MaxEvaluations = kinds > 4 ? 100 : o.MaxEvaluations; // enough for several widths
      OptimizeThoroughly(plan.List, plan.Containers, plan.More(), o);
      for (const TPlanProblem &p : Check(plan, support))
        ADD_FAILURE() << threads << " threads: " << p.Text.toStdString();
      std::vector<std::array<float, 4>> out;
      for (const TPackingListItem *item : plan.List.List())
        for (const TPackage *p : item->Items())
          out.push_back({p->X, p->Y, p->Z, float(p->Direction)});
      return out;
    };
    const auto first = run(2);
    SCOPED_TRACE(testing::Message() << "support " << support << ", " << kinds << " kinds");
    EXPECT_EQ(run(2), first);
    EXPECT_EQ(run(1), first);
    EXPECT_EQ(run(3), first);
  }
}

TEST(Thorough, KeepsTheTimeLimitAndCancelKeepsAValidPlan) {
  auto fill = [](TPlan &plan) {
    AddContainer(plan.Containers, 2330, 2350, 12000);
    const float sides[][3] = {
        {410, 330, 620}, {720, 510, 380}, {250, 260, 270}, {530, 190, 440}, {370, 370, 610}};
    for (const auto &s : sides)
      AddItem(plan.List, s[0], s[1], s[2], 300); // more than one container holds
  };
  {
    TPlan plan;
    fill(plan);
    TThoroughOptions o;
    o.Seconds = 0.5;
    const auto start = std::chrono::steady_clock::now();
    OptimizeThoroughly(plan.List, plan.Containers, nullptr, o);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit plus one step; generous, so a sanitizer build passes too.
    EXPECT_LT(took, 0.5 + 2.0);
    EXPECT_TRUE(Check(plan).empty());
  }
  {
    TPlan plan;
    fill(plan);
    TThoroughOptions o;
    o.Seconds = 60;
    int calls = 0;
    double shown = 0;
    o.Progress = [&](int container, double percent) {
      EXPECT_EQ(container, 0);
      shown = percent;
      return ++calls < 3;
    };
    const auto start = std::chrono::steady_clock::now();
    const TThoroughResult r = OptimizeThoroughly(plan.List, plan.Containers, plan.More(), o);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_GT(shown, 10);
    EXPECT_EQ(plan.Containers.Count(), 1);
    EXPECT_GT(LoadedVolume(plan.List, plan.Containers[0]), 0);
    EXPECT_TRUE(Check(plan).empty());
  }
}

} // namespace

namespace {

// The standard plan for the first container takes long on a long list; Cancel
// is asked while it runs, not only once it is done.
TEST(Thorough, CancelIsAskedWhileTheStandardPlanRuns) {
  TPlan plan;
  AddContainer(plan.Containers, 2330, 2389, 12015);
  std::minstd_rand random(7);
  std::uniform_int_distribution<int> side(20, 120);
  for (int i = 0; i < 100; ++i)
    AddItem(plan.List, 10.0f * side(random), 10.0f * side(random), 10.0f * side(random), 60);
  TThoroughOptions o;
  o.Seconds = 60;
  const auto start = std::chrono::steady_clock::now();
  double firstCall = -1;
  o.Progress = [&](int, double) {
    if (firstCall < 0)
      firstCall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return false;
  };
  const TThoroughResult r = OptimizeThoroughly(plan.List, plan.Containers, plan.More(), o);
  EXPECT_TRUE(r.Cancelled);
  EXPECT_GE(firstCall, 0);
  EXPECT_LT(firstCall, 1.0); // 50 ms asked for; generous for a sanitizer build
  EXPECT_EQ(plan.Containers.Count(), 1);
  EXPECT_TRUE(Check(plan).empty());
}

TEST(Thorough, PackagesWithoutLoadableSizeStayNotLoaded) {
  for (const float size : {0.0f, 0.00001f, 0.4f}) {
    TPlan plan;
    AddContainer(plan.Containers, 2330, 2350, 12000);
    TPackingListItem *empty = AddItem(plan.List, size, size, size, 5);
    TPackingListItem *real = AddItem(plan.List, 500, 500, 500, 3);
    OptimizeThoroughly(plan.List, plan.Containers, plan.More(), Quick());
    EXPECT_EQ(CountIn(*empty, plan.Containers[0]), 0) << size;
    EXPECT_EQ(CountIn(*real, plan.Containers[0]), 3) << size;
    plan.List.NumberInLoadingOrder(plan.Containers); // as the loading animation does
    OptimizeLoad(plan.List, plan.Containers, plan.More());
    EXPECT_EQ(CountIn(*empty, plan.Containers[0]), 0) << size;
  }
}

TEST(Thorough, HugeContainersCostNeitherMemoryNorTimeInProportion) {
  // 10 km and 3·10^38 mm: readers refuse them, the search must still not
  // size anything by them.
  for (const float side : {1e7f, 3e38f}) {
    TPlan plan;
    AddContainer(plan.Containers, side, side, side);
    AddItem(plan.List, 500, 400, 300, 20);
    AddItem(plan.List, 1200, 800, 1000, 10);
    TThoroughOptions o;
    o.Seconds = 1;
    const auto start = std::chrono::steady_clock::now();
    OptimizeThoroughly(plan.List, plan.Containers, nullptr, o);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20) << side;
    EXPECT_EQ(CountIn(*plan.List[0], plan.Containers[0]) + CountIn(*plan.List[1], plan.Containers[0]), 30);
  }
}

TEST(Driver, PackagesThatFitNowhereOpenNoContainerEach) {
  TPlan plan;
  AddContainer(plan.Containers, 2330, 2350, 5900);
  TPackingListItem *big = AddItem(plan.List, 3000, 3000, 3000, 5000);
  TPackingListItem *small = AddItem(plan.List, 500, 500, 500, 10);
  OptimizeLoad(plan.List, plan.Containers, plan.More());
  EXPECT_LE(plan.Containers.Count(), 2);
  EXPECT_EQ(CountIn(*big, plan.Containers[0]), 0);
  for (const TPackage *p : big->Items())
    EXPECT_TRUE(p->IsUnplaced());
  EXPECT_EQ(CountIn(*small, plan.Containers[0]), 10);
}

} // namespace

namespace {

// More room takes more of the load's last container, the type the user
// chose; only the containers the search added and left empty go again.
TEST(Thorough, AddsContainersOfTheLastTypeAndKeepsTheUsersOwn) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  const QString small = types[0]->Description, large = types[2]->Description;
  ASSERT_NE(types[0]->Length, types[2]->Length);
  for (const int boxes : {4, 200}) { // 4 fit the first; 200 need more room
    SCOPED_TRACE(boxes);
    TDocument doc;
    ::AddContainer(doc.Containers, types, small);
    ::AddContainer(doc.Containers, types, large);
    AddItem(doc.PackingList, 1000, 1000, 1000, boxes);
    OptimizeDocumentThoroughly(doc, types, QString(), Quick());
    int larges = 0;
    for (int i = 0; i < doc.Containers.Count(); ++i)
      larges += doc.Containers[i]->TypeName == large;
    if (boxes == 4)
      EXPECT_EQ(doc.Containers.Count(), 2); // the user's empty second one stays
    else
      EXPECT_GT(doc.Containers.Count(), 2);
    EXPECT_EQ(larges, doc.Containers.Count() - 1);
    EXPECT_EQ(doc.Containers[0]->TypeName, small);
  }
}

} // namespace
