#pragma once
#include "cli/thoroughcommand.h"
#include "optimizer/thoroughoptimizer.h"
#include <QStringList>

// The arguments of quolt-cli optimize, in both modes.
struct TOptimizeArgs {
  QString In, Out, Type, Br;
  int Problem = 0;
  bool Json = false;
  bool Thorough = false; // the block-building search instead of the standard optimizer
  bool Verify = false;
  bool Draft = false; // the placement heuristic alone, rules unchecked
  // --br only: weights and load-bearing limits by this seed (AssignLoadLimits); below 0: none.
  long long LoadLimits = -1;
  // --br only: box types assigned to this many stops (AssignStops); 0: none.
  int Stops = 0;
  // With --container: plan into exactly this many containers of that type, adding none.
  int Count = 0;
  TThoroughOptions Options;
};

constexpr int kFixedContainerCap = 1000; // --count

// Reads the arguments of both modes with one set of rules; the options of the
// thorough search are refused without --thorough. Returns what is wrong (an
// option with a bad value names the value), or an empty text.
QString ParseOptimizeArgs(const QStringList &args, TOptimizeArgs &o);

// The scheme that gives a benchmark problem's box types (which have no
// weights) weights and limits, the same for a seed on any machine: each
// type weighs 250 kg per m³; by a hash of the seed and the type's index,
// 2 of 8 types get no limit, 2 of 8 a limit of their own weight (one more of
// their kind on top), 3 of 8 three times their weight, 1 of 8 a limit of 0
// (not stackable).
void AssignLoadLimits(class TPackingList &list, std::uint32_t seed);

// The scheme that sends a benchmark problem's box types to stops 1..stops,
// the same for a seed on any machine: type i goes to stop 1 + (a hash of the
// seed and i) mod stops, so every box of a type shares its stop.
void AssignStops(class TPackingList &list, int stops, std::uint32_t seed);

// quolt-cli optimize IN|--br FILE --problem N [--stops K] [-o OUT] [--json] [--container TYPE]
//   [--draft | [--no-support] [--verify] [--thorough [--seconds S | --cpu-seconds S] [--seed N]
//   [--evaluations N] [--threads T]]]
int OptimizeCommand(const QStringList &args, const TCliHooks &hooks);
