#pragma once
#include "model/container.h"
#include "model/packinglist.h"
#include "rules/plancheck.h"

// Small builders of plans for the tests of the rules and of the optimizers.
namespace plantest {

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

inline void Place(TPackage *p, TContainer *c, float x, float y, float z, int direction = 0) {
  p->Container = c;
  p->Direction = static_cast<std::uint8_t>(direction);
  p->X = x, p->Y = y, p->Z = z;
}

// The rules broken, without the weight distribution (guidance, not a rule).
inline std::vector<TPlanProblem> Check(const TPackingList &list, const TContainers &containers,
                                       bool support = true) {
  TPlanCheckOptions o;
  o.Support = support;
  o.WeightDistribution = false;
  return CheckPlan(list, containers, o).Problems;
}

} // namespace plantest
