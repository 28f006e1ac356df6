/*
 * Checks axle loads, rule findings and loading plans of factory vehicles against figures worked
 * out by hand. ComputeAxleLoads turns a payload and the position of its centre, measured from the
 * front wall, into loads, and AxleFindings compares these with the vehicle's limits. LoadPlanAt
 * goes the other way and finds the largest payload that keeps the rules at a position, and
 * LoadDistributionPlan repeats this along the length. Some tests feed a plan's payload back into
 * the findings, so both directions must agree.
 */
#include "model/container.h"
#include "rules/axleloads.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Returns a copy, since the type list dies here; callers may change its limits freely. The
// description must be one of the factory types.
TVehicle Factory(const char *description) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  return types.FindByDescription(QString::fromUtf8(description))->Vehicle;
}

// Names come in the order of the findings, so comparing the lists checks the order too.
std::vector<std::string> Findings(const TVehicle &v, const TAxleLoads &loads) {
  std::vector<std::string> out;
  for (const TAxleFinding &f : AxleFindings(v, loads))
    out.push_back(BindingName(v, f));
  return out;
}

// The factory vehicles with payloads whose loads were worked out by hand;
// the axle loads always add up to tare + payload.
TEST(AxleLoads, FactoryVehiclesByHand) {
  struct Case {
    const char *vehicle, *name;
    double payload, centre;
    // On a rigid truck, drive holds the rear axle and trailer stays 0.
    double front, drive, trailer, kingPin;
    std::vector<std::string> broken;
  } cases[] = {
      {"Semi-trailer 13.6 m", "uniform", 25000, 6800, 6701, 11006, 21793, 10208, {}},
      {"Semi-trailer 13.6 m", "front half", 25000, 3400, 8541, 20205, 10754, 21247, {"front", "drive"}},
      {"Semi-trailer 13.6 m",
       "rear half",
       25000,
       10200,
       4861,
       1807,
       32832,
       -831,
       {"trailer", "kingPin", "driveShare"}},
      {"Semi-trailer 13.6 m", "empty", 0, 0, 5348, 4242, 4910, 2091, {}},
      {"Truck 7.2 m 18 t", "uniform", 11000, 3600, 5580, 12420, 0, 0, {"rear"}},
      {"Truck 7.2 m 18 t", "at the front wall", 11000, 0, 13500, 4500, 0, 0, {"front"}}, // the rear exactly
                                                                                         // 25 %
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.vehicle) + ", " + c.name);
    const TVehicle v = Factory(c.vehicle);
    const TAxleLoads l = ComputeAxleLoads(v, c.payload, c.centre);
    EXPECT_NEAR(l.Front, c.front, 2);
    EXPECT_NEAR(l.Drive, c.drive, 2);
    EXPECT_NEAR(l.Trailer, c.trailer, 2);
    if (v.IsSemiTrailer()) {
      EXPECT_NEAR(l.KingPin, c.kingPin, 2);
    }
    // The king pin is left out of the sum because the front and drive axles already carry its
    // load: uniform gives 6701 + 11006 + 21793 = 39500, which is 14500 tare + 25000.
    EXPECT_NEAR(l.Front + l.Drive + l.Trailer, v.Tare() + c.payload, 1e-6);
    EXPECT_NEAR(l.Gross, v.Tare() + c.payload, 1e-6);
    EXPECT_EQ(Findings(v, l), c.broken);
  }
  // The overloads and the lift are told as positive amounts.
  const TVehicle semi = Factory("Semi-trailer 13.6 m");
  const auto front = AxleFindings(semi, ComputeAxleLoads(semi, 25000, 3400));
  ASSERT_EQ(front.size(), 2u);
  EXPECT_NEAR(front[1].Amount - front[1].Limit, 8705, 2);
  const auto rear = AxleFindings(semi, ComputeAxleLoads(semi, 25000, 10200));
  ASSERT_EQ(rear.size(), 3u);
  // The king pin load itself is -831; the finding turns the sign round and sets it against a limit
  // of 0.
  EXPECT_NEAR(rear[1].Amount, 831, 2);
  EXPECT_EQ(rear[1].Limit, 0);
}

// A load exactly at a limit keeps it; a kilogram more breaks it.
TEST(AxleLoads, ExactlyAtTheLimitIsKept) {
  const TVehicle semi = Factory("Semi-trailer 13.6 m");
  const TLoadPlanRow row = LoadPlanAt(semi, 2000, 25500, false);
  // The unrounded payload is fed back, so rounding noise in the sums must not count as a breach.
  EXPECT_TRUE(AxleFindings(semi, ComputeAxleLoads(semi, row.MaxPayload, 2000)).empty());
  EXPECT_EQ(Findings(semi, ComputeAxleLoads(semi, row.MaxPayload + 1, 2000)),
            std::vector<std::string>{"drive"});
}

TEST(AxleLoads, LoadDistributionPlan) {
  struct Case {
    const char *vehicle;
    double position;
    // Whether the drive axle's share also limits the payload: at 8000 it cuts 22968 to 5645.
    bool driveShare;
    long maxPayload;
    const char *binding;
  } cases[] = {
      {"Semi-trailer 13.6 m", 2000, false, 9187, "drive"},
      {"Semi-trailer 13.6 m", 7000, false, 25500, "gross"},
      {"Semi-trailer 13.6 m", 8000, false, 22968, "trailer"},
      {"Semi-trailer 13.6 m", 8000, true, 5645, "driveShare"},
      {"Semi-trailer 13.6 m", 13600, false, 3744, "kingPin"},
      {"Truck 7.2 m 18 t", 3600, false, 9978, "rear"},
      {"Truck 7.2 m 18 t", 0, false, 3195, "front"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.vehicle) + " at " + std::to_string(c.position));
    const TVehicle v = Factory(c.vehicle);
    TContainerTypes types;
    types.CreateFactoryTypes();
    const TLoadPlanRow row =
        LoadPlanAt(v, c.position, types.FindByDescription(c.vehicle)->MaxLoad, c.driveShare);
    EXPECT_EQ(std::lround(row.MaxPayload), c.maxPayload);
    EXPECT_STREQ(BindingName(v, row.Binding), c.binding);
  }
  const TVehicle semi = Factory("Semi-trailer 13.6 m");
  const auto rows = LoadDistributionPlan(semi, 13600, 25500, 100, false);
  ASSERT_EQ(rows.size(), 137u); // 0, 100, ... 13,600
  EXPECT_EQ(rows[20].Position, 2000);
  EXPECT_EQ(std::lround(rows[20].MaxPayload), 9187);
  EXPECT_EQ(rows.back().Position, 13600);
  // The end of the length gets its own row even when the step doesn't land on it.
  EXPECT_EQ(LoadDistributionPlan(semi, 13600, 25500, 5000, false).size(), 4u); // 0, 5000, 10000, 13600
  // A step of 1e-6 would give over 13 billion rows, and 0, negative or NaN steps would never reach
  // the end.
  for (double step : {0.0, -1.0, 1e-6, std::nan("")})
    EXPECT_TRUE(LoadDistributionPlan(semi, 13600, 25500, step, false).empty()) << step;
  EXPECT_TRUE(LoadDistributionPlan(semi, HUGE_VAL, 25500, 100, false).empty());
}

// An empty vehicle that already breaks a rule leaves nothing to load where
// the load cannot mend it.
TEST(AxleLoads, AnEmptyVehicleBreakingARuleCarriesNothing) {
  TVehicle v = Factory("Truck 7.2 m 18 t");
  v.FrontLimit = 4000; // below the empty front axle
  // A load at the front wall only adds to the front axle, so no payload helps; the answer is 0
  // with the rule already broken.
  const TLoadPlanRow row = LoadPlanAt(v, 0, 11000, false);
  EXPECT_EQ(row.MaxPayload, 0);
  EXPECT_STREQ(BindingName(v, row.Binding), "front");
  // Far back the load lifts the front axle back under its limit: the largest
  // payload is what the other rules allow.
  const TLoadPlanRow back = LoadPlanAt(v, 7200, 11000, false);
  // Each kilogram here takes about 0.62 off the front axle, so its 4480 empty falls to 4000 at
  // about 774 kg. The allowed payloads thus start above 0, and a search that gave up at the empty
  // vehicle would miss them.
  EXPECT_EQ(std::lround(back.MaxPayload), 3756);
  EXPECT_STREQ(BindingName(v, back.Binding), "steerShare");
  EXPECT_TRUE(AxleFindings(v, ComputeAxleLoads(v, back.MaxPayload, 7200)).empty());
}

} // namespace
