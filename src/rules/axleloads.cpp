#include "rules/axleloads.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Slack = 1e-6; // relative and absolute: exactly at a limit is kept

// A load that grows with the payload: At0 + PerKg · payload.
struct TLinear {
  double At0 = 0, PerKg = 0;
  double At(double payload) const { return At0 + PerKg * payload; }
};

struct TLinearLoads {
  TLinear Front, Drive, Trailer, KingPin;
};

// How a payload at centre shares among the supports. Rigid truck: the rear
// axle takes P·(a + x)/WB. Semi-trailer: the trailer axles take P·(x − k)/Lt,
// the king pin the rest, which the fifth wheel passes to the drive axle by
// f/WB and to the front axle by the remainder.
TLinearLoads Shares(const TVehicle &v, double centre) {
  TLinearLoads l;
  l.Front.At0 = v.FrontEmpty, l.Drive.At0 = v.DriveEmpty;
  if (v.IsSemiTrailer()) {
    l.Trailer.At0 = v.TrailerEmpty, l.KingPin.At0 = v.KingPinEmpty;
    const double trailer = (centre - v.KingPin) / (double(v.TrailerAxles) - v.KingPin);
    const double kingPin = 1 - trailer, drive = double(v.FifthWheel) / v.Wheelbase;
    l.Trailer.PerKg = trailer, l.KingPin.PerKg = kingPin;
    l.Drive.PerKg = kingPin * drive, l.Front.PerKg = kingPin * (1 - drive);
  } else {
    const double rear = (double(v.FrontAxleToWall) + centre) / v.Wheelbase;
    l.Drive.PerKg = rear, l.Front.PerKg = 1 - rear;
  }
  return l;
}

// One rule as Excess(payload) = At0 + PerKg · payload ≤ 0.
struct TConstraint {
  TAxleFinding Rule;
  TLinear Excess;
};

std::vector<TConstraint> Constraints(const TVehicle &v, const TLinearLoads &l, bool driveShare) {
  std::vector<TConstraint> out;
  const auto axle = [](TAxle a) {
    TAxleFinding f{TAxleRuleKind::Axle};
    f.Axle = a;
    return f;
  };
  for (TAxle a : AxlesOf(v)) {
    const TLinear &load = a == TAxle::Front ? l.Front : a == TAxle::Drive ? l.Drive : l.Trailer;
    out.push_back({axle(a), {load.At0 - AxleLimit(v, a), load.PerKg}});
  }
  out.push_back({{TAxleRuleKind::Gross}, {v.Tare() - v.GrossLimit, 1}});
  if (v.IsSemiTrailer())
    out.push_back({{TAxleRuleKind::KingPin}, {-l.KingPin.At0, -l.KingPin.PerKg}});
  // share · (F + D) − F ≤ 0: the motor vehicle's own axles.
  const double steer = v.SteerShare / 100.0;
  out.push_back({{TAxleRuleKind::SteerShare},
                 {steer * (l.Front.At0 + l.Drive.At0) - l.Front.At0,
                  steer * (l.Front.PerKg + l.Drive.PerKg) - l.Front.PerKg}});
  if (driveShare) {
    const double share = v.DriveShare / 100.0;
    out.push_back({{TAxleRuleKind::DriveShare}, {share * v.Tare() - l.Drive.At0, share - l.Drive.PerKg}});
  }
  return out;
}

bool Over(double load, double limit) {
  return load > limit * (1 + Slack) + Slack;
}

} // namespace

TAxleLoads ComputeAxleLoads(const TVehicle &vehicle, double payload, double centre) {
  const TLinearLoads l = Shares(vehicle, centre);
  TAxleLoads out;
  out.Front = l.Front.At(payload), out.Drive = l.Drive.At(payload);
  if (vehicle.IsSemiTrailer())
    out.Trailer = l.Trailer.At(payload), out.KingPin = l.KingPin.At(payload);
  out.Gross = out.Front + out.Drive + out.Trailer;
  return out;
}

std::vector<TAxle> AxlesOf(const TVehicle &vehicle) {
  if (vehicle.IsSemiTrailer())
    return {TAxle::Front, TAxle::Drive, TAxle::Trailer};
  if (vehicle.IsVehicle())
    return {TAxle::Front, TAxle::Drive};
  return {};
}

const char *AxleName(const TVehicle &vehicle, TAxle axle) {
  switch (axle) {
  case TAxle::Front: return "front";
  case TAxle::Drive: return vehicle.IsSemiTrailer() ? "drive" : "rear";
  default: return "trailer";
  }
}

double AxleLimit(const TVehicle &vehicle, TAxle axle) {
  return axle == TAxle::Front   ? vehicle.FrontLimit
         : axle == TAxle::Drive ? vehicle.DriveLimit
                                : vehicle.TrailerLimit;
}

std::vector<TAxleFinding> AxleFindings(const TVehicle &v, const TAxleLoads &loads) {
  std::vector<TAxleFinding> out;
  for (TAxle a : AxlesOf(v))
    if (Over(loads.Of(a), AxleLimit(v, a))) {
      TAxleFinding f{TAxleRuleKind::Axle, a, loads.Of(a), AxleLimit(v, a)};
      out.push_back(f);
    }
  if (Over(loads.Gross, v.GrossLimit))
    out.push_back({TAxleRuleKind::Gross, TAxle::Front, loads.Gross, v.GrossLimit});
  if (v.IsSemiTrailer() && loads.KingPin < -Slack)
    out.push_back({TAxleRuleKind::KingPin, TAxle::Front, -loads.KingPin, 0});
  const double motor = loads.Front + loads.Drive;
  if (motor > 0 && 100 * loads.Front < v.SteerShare * motor * (1 - Slack))
    out.push_back({TAxleRuleKind::SteerShare, TAxle::Front, 100 * loads.Front / motor, v.SteerShare});
  if (loads.Gross > 0 && 100 * loads.Drive < v.DriveShare * loads.Gross * (1 - Slack))
    out.push_back({TAxleRuleKind::DriveShare, TAxle::Drive, 100 * loads.Drive / loads.Gross, v.DriveShare});
  return out;
}

const char *BindingName(const TVehicle &vehicle, const TAxleFinding &finding) {
  switch (finding.Rule) {
  case TAxleRuleKind::Axle: return AxleName(vehicle, finding.Axle);
  case TAxleRuleKind::Gross: return "gross";
  case TAxleRuleKind::KingPin: return "kingPin";
  case TAxleRuleKind::SteerShare: return "steerShare";
  case TAxleRuleKind::DriveShare: return "driveShare";
  }
  return "gross";
}

TLoadPlanRow LoadPlanAt(const TVehicle &vehicle, double position, double payload, bool driveShare) {
  TLoadPlanRow row;
  row.Position = position;
  row.MaxPayload = std::max(0.0, payload);
  row.Binding.Rule = TAxleRuleKind::Gross; // the payload, unless a rule bounds it lower
  const std::vector<TConstraint> rules = Constraints(vehicle, Shares(vehicle, position), driveShare);
  for (const TConstraint &c : rules)
    if (c.Excess.PerKg > 0 && -c.Excess.At0 / c.Excess.PerKg < row.MaxPayload)
      row.MaxPayload = std::max(0.0, -c.Excess.At0 / c.Excess.PerKg), row.Binding = c.Rule;
  // A rule that only a larger payload keeps (the empty vehicle breaks it)
  // leaves nothing to load at this position.
  for (const TConstraint &c : rules)
    if (c.Excess.At(row.MaxPayload) > Slack * (1 + std::fabs(c.Excess.At0))) {
      row.MaxPayload = 0, row.Binding = c.Rule;
      break;
    }
  return row;
}

std::vector<TLoadPlanRow> LoadDistributionPlan(const TVehicle &vehicle, double length, double payload,
                                               double step, bool driveShare) {
  std::vector<TLoadPlanRow> rows;
  // Never more rows than anyone draws or prints: a tiny step or an endless
  // length gives none rather than running for ever.
  constexpr double MaxRows = 1e6;
  if (!(step > 0) || !(length >= 0) || !std::isfinite(length) || length / step > MaxRows)
    return rows;
  for (long i = 0; double(i) * step < length; ++i)
    rows.push_back(LoadPlanAt(vehicle, double(i) * step, payload, driveShare));
  rows.push_back(LoadPlanAt(vehicle, length, payload, driveShare));
  return rows;
}
