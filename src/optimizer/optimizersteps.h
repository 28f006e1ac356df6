#pragma once
#include <vector>

// One candidate result of the placement heuristics.
struct TOptimizerStep {
  int Code = 0;     // direction inside C1, heuristic code inside FillRegion
  float Length = 0; // length along Z from the region's start; +inf when nothing fits
  int Count = 0;    // packages the candidate places
};

// An ordered list of candidates. Best is the most packages, then the least
// length, then the earliest added.
class TOptimizerSteps {
public:
  void Add(int code, int count, float length) { m_steps.push_back({code, length, count}); }
  int Count() const { return static_cast<int>(m_steps.size()); }
  const TOptimizerStep &operator[](int i) const { return m_steps[static_cast<std::size_t>(i)]; }
  // Null for an empty list.
  const TOptimizerStep *Best() const;
  int BestCode() const;     // -1 for an empty list
  int BestCount() const;    // -1 for an empty list
  float BestLength() const; // -1 for an empty list

private:
  std::vector<TOptimizerStep> m_steps;
};
