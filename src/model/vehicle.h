#pragma once
#include <QString>
#include <cstdint>
#include <span>

// What a container type or a container of a plan stands on: a box container
// (no axles), or a road vehicle whose axle loads the plan must keep legal.
enum class TVehicleKind : std::uint8_t {
  Container,   // no axles: nothing below applies
  RigidTruck,  // two axles (a group counts as one support at its centre)
  SemiTrailer, // tractor (front and drive axle) with a semi-trailer (one axle group)
};

// The figures of a road vehicle: its empty axle loads from a weighbridge, the
// distances that share a payload among the axles, and the limits the plan
// keeps. Kilograms and millimetres; positions are measured from the load
// space's front wall (the end away from the doors), as the package's Z is.
//
// The empty king-pin load is an input: the empty axle loads of the coupled
// combination do not tell how much of the tractor's load comes through the
// fifth wheel (that would need the tractor's own axle loads as well).
struct TVehicle {
  TVehicleKind Kind = TVehicleKind::Container;
  float FrontEmpty = 0;       // F0, the steered front axle
  float DriveEmpty = 0;       // the rigid truck's rear axle R0, the tractor's drive axle D0
  float TrailerEmpty = 0;     // A0, the semi-trailer's axle group
  float KingPinEmpty = 0;     // K0, the empty trailer's load on the fifth wheel
  float FrontAxleToWall = 0;  // rigid: a, from the front axle back to the body's front wall
  float KingPin = 0;          // semi: k, the king pin behind the front wall
  float TrailerAxles = 0;     // semi: k + Lt, the axle group's centre behind the front wall
  float Wheelbase = 0;        // the rigid truck's or the tractor's
  float FifthWheel = 0;       // semi: f, the fifth wheel behind the tractor's front axle
  float FrontLimit = 10000;   // kg
  float DriveLimit = 11500;   // kg, the rigid truck's rear axle or the tractor's drive axle
  float TrailerLimit = 24000; // kg
  float GrossLimit = 40000;   // kg, the whole vehicle or combination
  float SteerShare = 20;      // %: the front axle's least share of the motor vehicle's axle loads
  float DriveShare = 25;      // %: the drive axle's least share of the whole weight (a warning)

  bool IsVehicle() const { return Kind != TVehicleKind::Container; }
  bool IsSemiTrailer() const { return Kind == TVehicleKind::SemiTrailer; }
  // The empty weight: the sum of the empty axle loads.
  double Tare() const;
  bool operator==(const TVehicle &o) const = default;
};

// The figures that cannot describe a vehicle, named: "wheelbase must be above
// 0", ...; empty when they can (and always for a container). Nothing may be
// computed from a vehicle with a problem.
QString VehicleProblem(const TVehicle &vehicle);

// The defaults of a new vehicle of the kind: the published EU limits (the
// gross limit of a two-axle motor vehicle or of an articulated vehicle).
TVehicle DefaultVehicle(TVehicleKind kind);

// One figure of a vehicle, for the file, the editor and the messages: the
// element it is written as and the name the user reads, by kind (null: the
// kind has no such figure).
struct TVehicleField {
  float TVehicle::*Member;
  const char *RigidElement, *SemiElement;
  const char *RigidName, *SemiName;
  enum TCheck : std::uint8_t { Load, Distance, Positive, Limit, Share } Check;
  bool IsWeight() const { return Check == Load || Check == Limit; }
  bool IsLength() const { return Check == Distance || Check == Positive; }
  const char *Element(TVehicleKind kind) const;
  const char *Name(TVehicleKind kind) const;
};
// Every figure, in the order files write them.
std::span<const TVehicleField> VehicleFields();

// "container", "rigid", "semitrailer": the kind as files and JSON write it;
// ParseVehicleKind returns false for any other text.
const char *VehicleKindName(TVehicleKind kind);
bool ParseVehicleKind(const QString &text, TVehicleKind &kind);
