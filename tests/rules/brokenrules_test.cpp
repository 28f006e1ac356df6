/*
 * Runs small hand-built plans through Check and pins the rule each one breaks and a piece of its
 * message. Each case of the table gets a fresh TListPlan with one 1000 mm cube as container, lets
 * its build function place packages in it, and must yield exactly one problem, so a case may not
 * break a second rule by accident. The segregation table behind Libraries() is shared state,
 * filled before the loop and cleared after it. The second test is the counterpart, a plan that
 * must yield no problem.
 */
#include "../rules/planbuilders.h"
#include "model/libraries.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using plantest::AddContainer;
using plantest::AddItem;
using plantest::Check;
using plantest::Place;

struct TListPlan {
  TPackingList List;
  TContainers Containers;
  // Members are destroyed in reverse order, so Containers would go before List. Clearing in the
  // destructor body drops the items while the containers their packages point to still exist.
  ~TListPlan() { List.Clear(); }
};

TEST(PlanCheck, TellsEveryBrokenRule) {
  struct TCase {
    const char *what;
    std::function<void(TListPlan &)> build;
    TPlanRule rule;
    const char *text;
  };
  const std::vector<TCase> cases = {
      {"outside",
       [](TListPlan &p) { Place(AddItem(p.List, 500, 500, 500, 1)->Package(0), p.Containers[0], 800, 0, 0); },
       TPlanRule::OutsideContainer, "lies outside the container"},
      {"overlap",
       [](TListPlan &p) {
         TPackingListItem *i = AddItem(p.List, 500, 500, 500, 2);
         Place(i->Package(0), p.Containers[0], 0, 0, 0);
         Place(i->Package(1), p.Containers[0], 250, 0, 0);
       },
       TPlanRule::Overlap, "overlap"},
      {"direction",
       [](TListPlan &p) {
         Place(AddItem(p.List, 500, 400, 300, 1, NoTilt)->Package(0), p.Containers[0], 0, 0, 0, 2);
       },
       TPlanRule::ForbiddenDirection, "which the item forbids"},
      {"pallet tilted",
       [](TListPlan &p) {
         Place(AddItem(p.List, 500, 400, 300, 1, 0, ShapePallet)->Package(0), p.Containers[0], 0, 0, 0, 3);
       },
       TPlanRule::ForbiddenDirection, "which the item forbids"},
      {"payload",
       [](TListPlan &p) {
         // Both packages take their weight from the item: 2 x 600 = 1200 kg. They stand on the
         // floor with a gap, so the payload is the only rule broken.
         TPackingListItem *i = AddItem(p.List, 100, 100, 100, 2);
         i->Weight = 600;
         Place(i->Package(0), p.Containers[0], 0, 0, 0);
         Place(i->Package(1), p.Containers[0], 200, 0, 0);
       },
       TPlanRule::PayloadExceeded, "exceeds the payload of 1000.0 kg"},
      {"floating",
       [](TListPlan &p) { Place(AddItem(p.List, 100, 100, 100, 1)->Package(0), p.Containers[0], 0, 200, 0); },
       TPlanRule::NotSupported, "rests on only 0.0 % of its base"},
      {"half supported",
       [](TListPlan &p) {
         TPackingListItem *i = AddItem(p.List, 100, 100, 100, 2);
         Place(i->Package(0), p.Containers[0], 0, 0, 0);
         // Spans x 50 to 150 while the box below ends at 100, so 50 of its 100 mm rest on
         // something. Half is still too little.
         Place(i->Package(1), p.Containers[0], 50, 100, 0);
       },
       TPlanRule::NotSupported, "rests on only 50.0 %"},
      {"dangerous goods",
       [](TListPlan &p) {
         TPackingListItem *a = AddItem(p.List, 100, 100, 100, 1), *b = AddItem(p.List, 100, 100, 100, 1);
         a->IMDGClass = "3", a->Description = "Paint";
         b->IMDGClass = "8", b->Description = "Acid";
         Place(a->Package(0), p.Containers[0], 0, 0, 0);
         Place(b->Package(0), p.Containers[0], 500, 0, 0);
       },
       TPlanRule::DangerousGoodsTogether, "\"Paint\" and \"Acid\" may not share a container"},
      {"on top",
       [](TListPlan &p) {
         TPackingListItem *top = AddItem(p.List, 100, 100, 100, 1, TopMost),
                          *other = AddItem(p.List, 100, 100, 100, 1);
         Place(top->Package(0), p.Containers[0], 0, 0, 0);
         Place(other->Package(0), p.Containers[0], 0, 100, 0);
       },
       TPlanRule::SomethingOnTop, "must be on top, but package 1 of item 2 lies on it"},
      {"floor",
       [](TListPlan &p) {
         TPackingListItem *base = AddItem(p.List, 100, 100, 100, 1),
                          *floor = AddItem(p.List, 100, 100, 100, 1, BottomMost);
         Place(base->Package(0), p.Containers[0], 0, 0, 0);
         Place(floor->Package(0), p.Containers[0], 0, 100, 0);
       },
       TPlanRule::NotOnFloor, "must stand on the floor but lies 100.0 mm above it"},
  };
  Libraries().Segregation.Add("3", "8", "2");
  for (const TCase &c : cases) {
    TListPlan plan;
    // Has to come before build, which uses Containers[0]. The payload of 1000 kg replaces the
    // default of 26000, which the 1200 kg of "payload" would not exceed.
    AddContainer(plan.Containers, 1000, 1000, 1000, 1000);
    c.build(plan);
    const std::vector<TPlanProblem> problems = Check(plan.List, plan.Containers);
    ASSERT_EQ(problems.size(), 1u) << c.what << ": "
                                   << (problems.empty() ? "" : problems[0].Text.toStdString());
    EXPECT_EQ(problems[0].Rule, c.rule) << c.what;
    EXPECT_TRUE(problems[0].Text.contains(c.text)) << c.what << ": " << problems[0].Text.toStdString();
  }
  Libraries().Segregation.Clear();
}

TEST(PlanCheck, AcceptsStacksAndParkedPackages) {
  TListPlan plan;
  TContainer *c = AddContainer(plan.Containers, 1000, 1000, 1000);
  // Package 2 will span x 250 to 750 over two boxes that meet at 500, so its two shares of 250 mm
  // add up to full support. Package 3 keeps its container pointer; its z alone marks it as parked.
  TPackingListItem *i = AddItem(plan.List, 500, 500, 500, 4);
  Place(i->Package(0), c, 0, 0, 0);
  Place(i->Package(1), c, 500, 0, 0);
  Place(i->Package(2), c, 250, 500, 0);                // on two packages, half on each
  Place(i->Package(3), c, 0, 0, UnplacedMarker - 500); // parked: not loaded
  EXPECT_TRUE(Check(plan.List, plan.Containers).empty());
}

} // namespace
