/*
 * Reads either clock in seconds, so deadlines can be set and tested.
 */
#include "optimizer/deadline.h"
#include <chrono>
#include <ctime>

namespace thorough {

double TDeadline::Now(bool cpu) {
  if (cpu) {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  // Steady, so a change of system time moves no deadline.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TDeadline TDeadline::In(double seconds, bool cpu) {
  // Infinite seconds give a deadline that never passes.
  return {cpu, Now(cpu) + seconds};
}

} // namespace thorough
