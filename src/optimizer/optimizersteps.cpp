#include "optimizer/optimizersteps.h"
#include <limits>

const TOptimizerStep *TOptimizerSteps::Best() const {
  // One pass in insertion order: a later step wins only when strictly better.
  const TOptimizerStep *best = nullptr;
  int bestCount = -1;
  float bestLength = std::numeric_limits<float>::infinity();
  for (const TOptimizerStep &s : m_steps)
    if (s.Count > bestCount || (s.Count == bestCount && s.Length < bestLength)) {
      best = &s;
      bestCount = s.Count;
      bestLength = s.Length;
    }
  return best;
}

int TOptimizerSteps::BestCode() const {
  const TOptimizerStep *b = Best();
  return b ? b->Code : -1;
}

int TOptimizerSteps::BestCount() const {
  const TOptimizerStep *b = Best();
  return b ? b->Count : -1;
}

float TOptimizerSteps::BestLength() const {
  const TOptimizerStep *b = Best();
  return b ? b->Length : -1.0f;
}
