#pragma once
#include "model/vehicle.h"
#include <vector>

// Axle loads of a road vehicle: static, on level ground, every axle group one
// support at its centre. Positions in mm from the load space's front wall,
// weights in kg. Only for a vehicle whose VehicleProblem is empty.

enum class TAxle { Front, Drive, Trailer }; // Drive: the rigid truck's rear axle

struct TAxleLoads {
  double Front = 0, Drive = 0, Trailer = 0; // Trailer: 0 for a rigid truck
  double KingPin = 0;                       // semi-trailer: may be below 0 (the trailer lifts the tractor)
  double Gross = 0;                         // the sum of the axle loads: tare + payload
  double Of(TAxle axle) const {
    return axle == TAxle::Front ? Front : axle == TAxle::Drive ? Drive : Trailer;
  }
};

// The loads for a payload whose centre of gravity lies centre mm behind the
// front wall.
TAxleLoads ComputeAxleLoads(const TVehicle &vehicle, double payload, double centre);

// The axles a kind has, front first; "front", "drive", "rear", "trailer" as
// files and JSON name them; the limit of each.
std::vector<TAxle> AxlesOf(const TVehicle &vehicle);
const char *AxleName(const TVehicle &vehicle, TAxle axle);
double AxleLimit(const TVehicle &vehicle, TAxle axle);

// What bounds the payload, or what a load breaks.
enum class TAxleRuleKind {
  Axle,       // an axle or group over its limit (Axle tells which)
  Gross,      // the gross weight over its limit (or, for the load distribution plan, the payload)
  KingPin,    // the king-pin load below 0
  SteerShare, // the front axle below its share of the motor vehicle's axle loads
  DriveShare, // the drive axle below its share of the whole weight: a warning
};

struct TAxleFinding {
  TAxleRuleKind Rule;
  TAxle Axle = TAxle::Front; // for Axle
  // Axle, Gross: the load and its limit in kg; KingPin: by how much the
  // trailer pulls up on the fifth wheel in kg, and 0; the shares in %.
  double Amount = 0, Limit = 0;
};

// Every rule the loads break (the drive-axle share too; its caller decides
// that it is a warning). Exactly at a limit is kept.
std::vector<TAxleFinding> AxleFindings(const TVehicle &vehicle, const TAxleLoads &loads);

// "front", "drive", "rear", "trailer", "gross", "kingPin", "steerShare",
// "driveShare".
const char *BindingName(const TVehicle &vehicle, const TAxleFinding &finding);

// One row of the load distribution plan: the largest payload whose centre of
// gravity at Position keeps every rule, and the rule that bounds it.
struct TLoadPlanRow {
  double Position = 0;   // mm behind the front wall
  double MaxPayload = 0; // kg, at most the payload
  TAxleFinding Binding;  // Rule (and Axle) only
};

// The plan from the front wall to length in steps of step mm (and at length
// itself); the drive-axle share bounds it only when driveShare is set, as it
// is a warning. payload caps every row. No rows for a step of 0 or less, a
// length that is no finite number, or more than a million rows.
std::vector<TLoadPlanRow> LoadDistributionPlan(const TVehicle &vehicle, double length, double payload,
                                               double step, bool driveShare);
TLoadPlanRow LoadPlanAt(const TVehicle &vehicle, double position, double payload, bool driveShare);
