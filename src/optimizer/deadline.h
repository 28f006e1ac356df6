#pragma once
#include <limits>

namespace thorough {

// When a search must stop: a point on the wall clock, or on the CPU clock of
// the whole process (all threads together), so a run on several threads can
// be held to the same CPU time as a program that counts it.
struct TDeadline {
  bool Cpu = false;
  double At = std::numeric_limits<double>::infinity(); // seconds on that clock

  // Seconds from now on the clock asked for.
  static TDeadline In(double seconds, bool cpu);
  static double Now(bool cpu);

  bool Never() const { return At == std::numeric_limits<double>::infinity(); }
  bool Passed() const { return !Never() && Now(Cpu) >= At; }
  double Left() const { return Never() ? At : At - Now(Cpu); }
};

} // namespace thorough
