#pragma once
#include "optimizer/deadline.h"
#include "optimizer/loadproblem.h"
#include <cstdint>
#include <functional>

namespace thorough {

struct TSearchOptions {
  TDeadline Deadline;
  // Stop after this many greedy completions (0: only the deadline counts);
  // a run that ends this way gives the same loading on any machine and on
  // any number of threads.
  long long MaxEvaluations = 0;
  int MaxBlocks = 10000;  // blocks the search chooses from (fewer: a quicker, plainer plan)
  int Threads = 1;        // that judge a beam level's nodes side by side
  std::uint32_t Seed = 0; // breaks ties between blocks of equal volume
  // Told the best volume so far, at most every 50 ms and on the last step;
  // returns false to stop the search (the best loading so far is kept).
  std::function<bool(long long bestVolume)> Progress;
};

// Loads one container: block building over maximal spaces, a beam search of
// growing width whose nodes are judged by a greedy completion. Anytime: it
// returns the best loading found when the deadline, the evaluation budget or
// a stop from Progress ends it, or when the search has seen every choice.
// Progress is told on the calling thread.
TLoading SearchLoading(const TProblem &problem, const TSearchOptions &options);

} // namespace thorough
