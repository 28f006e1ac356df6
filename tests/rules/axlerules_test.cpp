#include "model/containerops.h"
#include "model/packinglist.h"
#include "rules/axlelines.h"
#include "rules/plancheck.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A plan in one factory vehicle; boxes span the width, each its own item.
struct TPlan {
  TPackingList List;
  TContainers Containers;
  TContainer *Vehicle;
  explicit TPlan(const char *type = "Semi-trailer 13.6 m") {
    TContainerTypes types;
    types.CreateFactoryTypes();
    Vehicle = AddContainer(Containers, types, QString::fromUtf8(type));
  }
  void Add(float z, float depth, float kg, int stop = 1) {
    auto *item = new TPackingListItem(&List);
    item->Width = 2400, item->Height = 1000, item->Depth = depth, item->Weight = kg, item->Stop = stop;
    auto *p = new TPackage(item, Vehicle);
    p->X = 0, p->Y = 0, p->Z = z;
  }
  std::vector<TPlanProblem> AxleProblems() const {
    std::vector<TPlanProblem> out;
    for (const TPlanProblem &p : CheckPlan(List, Containers).Problems)
      if (p.Rule == TPlanRule::AxleOverload || p.Rule == TPlanRule::KingPinNegative ||
          p.Rule == TPlanRule::SteerAxleShare || p.Rule == TPlanRule::DriveAxleShare ||
          p.Rule == TPlanRule::NotChecked)
        out.push_back(p);
    return out;
  }
};

struct TExpected {
  TPlanRule Rule;
  TPlanSeverity Severity;
  double Amount, Limit;
  const char *Text;
};

void ExpectProblems(const std::vector<TPlanProblem> &got, const std::vector<TExpected> &want) {
  ASSERT_EQ(got.size(), want.size()) << (got.empty() ? "" : got.front().Text.toStdString());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(got[i].Text.toStdString());
    EXPECT_EQ(got[i].Rule, want[i].Rule);
    EXPECT_EQ(got[i].Severity, want[i].Severity);
    EXPECT_NEAR(got[i].Amount, want[i].Amount, 2);
    EXPECT_NEAR(got[i].Limit, want[i].Limit, 1e-6);
    EXPECT_TRUE(got[i].Text.contains(QLatin1String(want[i].Text)));
    // No weight below 0 is ever shown.
    EXPECT_FALSE(got[i].Text.contains(QRegularExpression(QStringLiteral("-\\d"))));
    EXPECT_EQ(got[i].AfterStop, 0);
  }
}

// 25 t in the semi-trailer spread over the whole length, in its front half
// and in its rear half; 11 t spread over the rigid truck.
TEST(AxleRules, WhereTheLoadStands) {
  const auto B = TPlanSeverity::Break;
  struct Case {
    const char *name, *type;
    float z, depth, kg;
    std::vector<TExpected> problems;
  } cases[] = {
      {"uniform", "Semi-trailer 13.6 m", 0, 13600, 25000, {}},
      {"front half",
       "Semi-trailer 13.6 m",
       0,
       6800,
       25000,
       {{TPlanRule::AxleOverload, B, 8541, 8000, "the front axle carries 8540.6 kg, 540.6 kg over its limit"},
        {TPlanRule::AxleOverload, B, 20205, 11500,
         "the drive axle carries 20205.2 kg, 8705.2 kg over its limit of 11500.0 kg"}}},
      {"rear half",
       "Semi-trailer 13.6 m",
       6800,
       6800,
       25000,
       {{TPlanRule::AxleOverload, B, 32832, 24000, "the trailer axles carry"},
        {TPlanRule::KingPinNegative, B, 831, 0, "load too far back: the trailer would lift the tractor"},
        {TPlanRule::DriveAxleShare, TPlanSeverity::Warning, 4.6, 25, "only 4.6 % of the whole weight"}}},
      {"rigid uniform",
       "Truck 7.2 m 18 t",
       0,
       7200,
       11000,
       {{TPlanRule::AxleOverload, B, 12420, 11500, "the rear axle carries 12420.0 kg"}}},
      {"rigid gross",
       "Truck 7.2 m 18 t",
       500,
       5000,
       11500,
       {{TPlanRule::AxleOverload, B, 18500, 18000, "the gross weight of 18500.0 kg is 500.0 kg over"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TPlan plan(c.type);
    plan.Add(c.z, c.depth, c.kg);
    ExpectProblems(plan.AxleProblems(), c.problems);
  }
}

// Goods for stop 2 at the front wall, for stop 1 at the doors: legal as the
// load leaves, but once stop 1 is unloaded the front goods overload the
// drive axle.
TEST(AxleRules, CheckedAgainAfterEachStop) {
  TPlan plan;
  plan.Add(0, 2000, 9000, 2);
  plan.Add(10000, 2000, 14000, 1);
  const std::vector<TPlanProblem> problems = plan.AxleProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Rule, TPlanRule::AxleOverload);
  EXPECT_EQ(problems[0].AfterStop, 1);
  EXPECT_NEAR(problems[0].Amount, 12326, 2);
  EXPECT_TRUE(problems[0].Text.startsWith(QLatin1String("Container #1, after stop 1: the drive axle")))
      << problems[0].Text.toStdString();
  // Nothing is checked once everything is off.
  TPlan last;
  last.Add(0, 2000, 9000, 1);
  EXPECT_EQ(last.AxleProblems().size(), 1u);
}

// A vehicle the checker cannot compute with is said to be unchecked, and a
// plain container has no axles.
TEST(AxleRules, WhatCannotBeComputedIsNotChecked) {
  TPlan plan;
  plan.Add(0, 2000, 1000);
  plan.Vehicle->Vehicle.Wheelbase = 0;
  const std::vector<TPlanProblem> problems = plan.AxleProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Severity, TPlanSeverity::NotChecked);
  EXPECT_TRUE(problems[0].Text.contains(QLatin1String("tractor wheelbase must be above 0")));
  EXPECT_FALSE(CheckPlan(plan.List, plan.Containers).Complete());
  TPlan box("20' Standard Container");
  box.Add(0, 2000, 20000);
  EXPECT_TRUE(box.AxleProblems().empty());
}

// The lines reports and the web page print: as the load leaves and after
// each stop but the last; a lifted king pin in words.
TEST(AxleRules, LinesForReports) {
  TPlan stops;
  stops.Add(0, 2000, 9000, 2);
  stops.Add(10000, 2000, 14000, 1);
  const std::vector<TAxleLine> lines = AxleLoadLines(stops.List, stops.Containers, 0, {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Caption, "Axle loads");
  EXPECT_EQ(lines[0].Text.toStdString(),
            "front 6450 kg (max. 8000 kg), drive 9751 kg (max. 11500 kg), trailer 21300 kg "
            "(max. 24000 kg), king pin 8701 kg");
  EXPECT_EQ(lines[1].Caption, "Axle loads after stop 1");
  EXPECT_TRUE(lines[1].Text.contains("drive 12326 kg (max. 11500 kg)")) << lines[1].Text.toStdString();
  TPlan rear;
  rear.Add(6800, 6800, 25000);
  const std::vector<TAxleLine> lifted = AxleLoadLines(rear.List, rear.Containers, 0, {});
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_TRUE(lifted[0].Text.endsWith("king pin: the trailer would lift the tractor"));
  EXPECT_FALSE(lifted[0].Text.contains(QRegularExpression(QStringLiteral("-\\d"))));
  TPlan truck("Truck 7.2 m 18 t");
  EXPECT_EQ(AxleLoadLines(truck.List, truck.Containers, 0, {})[0].Text,
            "front 4480 kg (max. 7100 kg), rear 2520 kg (max. 11500 kg)"); // empty
  TPlan box("20' Standard Container");
  box.Add(0, 2000, 1000);
  EXPECT_TRUE(AxleLoadLines(box.List, box.Containers, 0, {}).empty());
}

} // namespace
