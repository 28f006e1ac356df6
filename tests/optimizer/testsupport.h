#pragma once
#include "../rules/planbuilders.h"
#include "optimizer/driver.h"
#include <cmath>

// Small builders for the optimizer tests.
namespace optest {

using plantest::AddContainer;
using plantest::AddItem;
using plantest::Place;

inline double Volume(const TPackage &p) {
  return static_cast<double>(p.ExtentX()) * p.ExtentY() * p.ExtentZ();
}

// Count of the item's packages that lie in container c.
inline int CountIn(const TPackingListItem &item, const TContainer *c) {
  int n = 0;
  for (const TPackage *p : item.Items())
    n += p->Container == c && !p->IsUnplaced();
  return n;
}

// A list with its containers; more containers are copies of the first.
struct TPlan {
  TPackingList List;
  TContainers Containers;
  TNeedContainer More() {
    return [this] {
      const TContainer &f = *Containers[0];
      AddContainer(Containers, f.Width, f.Height, f.Length, f.MaxLoad);
    };
  }
  ~TPlan() { List.Clear(); }
};

inline std::vector<TPlanProblem> Check(const TPlan &plan, bool support = true) {
  return plantest::Check(plan.List, plan.Containers, support);
}

} // namespace optest
