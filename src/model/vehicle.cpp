/*
 * Describes a vehicle's figures in one table that ties each member to its file element, its
 * readable name and its kind of check, separately for rigid trucks and semi-trailers. Lookup by
 * kind gives null where a kind lacks the figure, and validation uses that to skip it. Code that
 * walks the table handles a new row without further changes. Kind names are written and parsed
 * through the same function, so both directions share one spelling.
 */
#include "model/vehicle.h"
#include <cmath>

namespace {

// clang-format off
const TVehicleField Fields[] = {
    {&TVehicle::FrontEmpty, "frontaxle", "frontaxle", "front axle empty", "front axle empty", TVehicleField::Load},
    {&TVehicle::DriveEmpty, "rearaxle", "driveaxle", "rear axle empty", "drive axle empty", TVehicleField::Load},
    {&TVehicle::TrailerEmpty, nullptr, "traileraxles", nullptr, "trailer axles empty", TVehicleField::Load},
    {&TVehicle::KingPinEmpty, nullptr, "kingpinload", nullptr, "king pin empty", TVehicleField::Load},
    {&TVehicle::FrontAxleToWall, "frontaxletowall", nullptr, "front axle to front wall", nullptr, TVehicleField::Distance},
    {&TVehicle::KingPin, nullptr, "kingpin", nullptr, "king pin behind front wall", TVehicleField::Distance},
    {&TVehicle::TrailerAxles, nullptr, "traileraxlescentre", nullptr, "trailer axles behind front wall", TVehicleField::Distance},
    {&TVehicle::Wheelbase, "wheelbase", "wheelbase", "wheelbase", "tractor wheelbase", TVehicleField::Positive},
    {&TVehicle::FifthWheel, nullptr, "fifthwheel", nullptr, "fifth wheel behind front axle", TVehicleField::Distance},
    {&TVehicle::FrontLimit, "frontlimit", "frontlimit", "front axle limit", "front axle limit", TVehicleField::Limit},
    {&TVehicle::DriveLimit, "rearlimit", "drivelimit", "rear axle limit", "drive axle limit", TVehicleField::Limit},
    {&TVehicle::TrailerLimit, nullptr, "trailerlimit", nullptr, "trailer axles limit", TVehicleField::Limit},
    {&TVehicle::GrossLimit, "grosslimit", "grosslimit", "gross weight limit", "gross weight limit", TVehicleField::Limit},
    {&TVehicle::SteerShare, "steershare", "steershare", "least front axle share", "least front axle share", TVehicleField::Share},
    {&TVehicle::DriveShare, "driveshare", "driveshare", "least drive axle share", "least drive axle share", TVehicleField::Share},
};
// clang-format on

} // namespace

// The king pin load is left out because the coupled vehicle's axle loads already contain it. Empty
// loads of 5000, 3500 and 6000 kg make 14500 for a semi-trailer, but 8500 for a rigid truck, where
// the trailer figure is ignored.
double TVehicle::Tare() const {
  return double(FrontEmpty) + DriveEmpty + (IsSemiTrailer() ? double(TrailerEmpty) : 0.0);
}

const char *TVehicleField::Element(TVehicleKind kind) const {
  return kind == TVehicleKind::RigidTruck    ? RigidElement
         : kind == TVehicleKind::SemiTrailer ? SemiElement
                                             : nullptr;
}

const char *TVehicleField::Name(TVehicleKind kind) const {
  return kind == TVehicleKind::RigidTruck    ? RigidName
         : kind == TVehicleKind::SemiTrailer ? SemiName
                                             : nullptr;
}

std::span<const TVehicleField> VehicleFields() {
  return Fields;
}

// Only the gross limit depends on the kind: 18000 kg for a rigid truck, otherwise the 40000 kg of
// the struct's initializer.
TVehicle DefaultVehicle(TVehicleKind kind) {
  TVehicle v;
  v.Kind = kind;
  if (kind == TVehicleKind::RigidTruck)
    v.GrossLimit = 18000;
  return v;
}

// Reports the first problem in table order, and the relation between two fields only after each
// has passed its own check.
QString VehicleProblem(const TVehicle &v) {
  if (!v.IsVehicle())
    return {};
  for (const TVehicleField &f : Fields) {
    const char *name = f.Name(v.Kind);
    // A figure that this kind does not have is not judged, so a leftover value in it cannot make
    // the vehicle invalid.
    if (!name)
      continue;
    const float value = v.*f.Member;
    const QString field = QLatin1String(name);
    // Has to precede the range checks, as NaN would slip through their comparisons.
    if (!std::isfinite(value))
      return QStringLiteral("%1 is no number").arg(field);
    switch (f.Check) {
    case TVehicleField::Load:
      if (value < 0)
        return QStringLiteral("%1 must not be below 0").arg(field);
      break;
    case TVehicleField::Positive:
    case TVehicleField::Limit:
      if (value <= 0)
        return QStringLiteral("%1 must be above 0").arg(field);
      break;
    case TVehicleField::Share:
      if (value < 0 || value > 100)
        return QStringLiteral("%1 must be from 0 to 100 %").arg(field);
      break;
    // A distance may have either sign or be 0; being finite is enough.
    case TVehicleField::Distance: break;
    }
  }
  // Equal positions are refused as well: with both supports at 1500 mm there would be no lever arm
  // to divide the payload between them.
  if (v.IsSemiTrailer() && !(v.TrailerAxles > v.KingPin))
    return QStringLiteral("trailer axles behind front wall must be behind the king pin");
  return {};
}

const char *VehicleKindName(TVehicleKind kind) {
  switch (kind) {
  case TVehicleKind::RigidTruck: return "rigid";
  case TVehicleKind::SemiTrailer: return "semitrailer";
  default: return "container";
  }
}

// Matches exactly, including case, and leaves kind untouched when nothing fits.
bool ParseVehicleKind(const QString &text, TVehicleKind &kind) {
  for (TVehicleKind k : {TVehicleKind::Container, TVehicleKind::RigidTruck, TVehicleKind::SemiTrailer})
    if (text == QLatin1String(VehicleKindName(k))) {
      kind = k;
      return true;
    }
  return false;
}
