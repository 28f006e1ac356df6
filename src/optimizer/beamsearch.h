#pragma once
#include "optimizer/loadproblem.h"
#include <chrono>
#include <cstdint>
#include <functional>

namespace thorough {

struct TSearchOptions {
  std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
  // Stop after this many greedy completions (0: only the deadline counts);
  // a run that ends this way gives the same loading on any machine.
  long long MaxEvaluations = 0;
  std::uint32_t Seed = 0; // breaks ties between blocks of equal volume
  // Told the best volume so far, at most every 50 ms and on the last step;
  // returns false to stop the search (the best loading so far is kept).
  std::function<bool(long long bestVolume)> Progress;
};

// Loads one container: block building over maximal spaces, a beam search of
// growing width whose nodes are judged by a greedy completion. Anytime: it
// returns the best loading found when the deadline, the evaluation budget or
// a stop from Progress ends it, or when the search has seen every choice.
TLoading SearchLoading(const TProblem &problem, const TSearchOptions &options);

} // namespace thorough
