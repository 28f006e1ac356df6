#pragma once
#include "model/container.h"
#include "model/packinglist.h"
#include "optimizer/driver.h"
#include "rules/plancheck.h"
#include <cmath>

// Small builders for the optimizer tests.
namespace optest {

inline TPackingListItem *AddItem(TPackingList &list, float w, float h, float d, int quantity,
                                 std::uint8_t flags = 0, std::uint8_t shape = ShapeBox) {
  auto *item = new TPackingListItem(&list);
  item->Width = w;
  item->Height = h;
  item->Depth = shape == ShapeCylinder ? w : d;
  item->Flags = flags;
  item->Shape = shape;
  item->SetQuantity(quantity);
  return item;
}

inline TContainer *AddContainer(TContainers &containers, float w, float h, float l, float maxLoad = 26000) {
  TContainer *c = containers.AddNew();
  c->Width = w;
  c->Height = h;
  c->Length = l;
  c->MaxLoad = maxLoad;
  return c;
}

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
  TPlanCheckOptions o;
  o.Support = support;
  o.WeightDistribution = false; // guidance, not a rule
  return CheckPlan(plan.List, plan.Containers, o).Problems;
}

} // namespace optest
