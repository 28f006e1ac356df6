#pragma once
#include <cmath>
#include <limits>
#include <stdexcept>

// Thrown when a pixel value cannot be an integer (not a number, or outside the
// 32-bit range). It ends the render of the page; nothing converts such a value.
class ERenderRange : public std::range_error {
public:
  ERenderRange() : std::range_error("pixel value out of range") {}
};

// v as an int, or ERenderRange when it is not a number or out of range.
inline int CheckedInt(double v) {
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
    throw ERenderRange();
  return static_cast<int>(v);
}

// Rounds to the nearest integer, ties to even, or throws ERenderRange.
inline int PixelRound(double v) {
  return CheckedInt(std::nearbyint(v));
}

// Truncates towards zero, with the same checks.
inline int PixelTrunc(double v) {
  return CheckedInt(std::trunc(v));
}
