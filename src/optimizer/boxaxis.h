#pragma once
#include "model/space.h"

// One axis of a box, 0 = X, 1 = Y, 2 = Z, so that rules stated for every
// axis are written once.
namespace boxaxis {

inline float &Start(TBox &b, int a) {
  return a == 0 ? b.X : a == 1 ? b.Y : b.Z;
}
inline float &Size(TBox &b, int a) {
  return a == 0 ? b.DX : a == 1 ? b.DY : b.DZ;
}
inline float Start(const TBox &b, int a) {
  return a == 0 ? b.X : a == 1 ? b.Y : b.Z;
}
inline float Size(const TBox &b, int a) {
  return a == 0 ? b.DX : a == 1 ? b.DY : b.DZ;
}
// The end, summed in long double like every comparison of the optimizer.
inline long double End(const TBox &b, int a) {
  return static_cast<long double>(Start(b, a)) + Size(b, a);
}

} // namespace boxaxis
