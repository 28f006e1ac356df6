#include "optimizer/plancopy.h"
#include "model/document.h"

namespace {

void CopyContainer(const TContainer &from, TContainer &to) {
  to.Width = from.Width, to.Height = from.Height, to.Length = from.Length;
  to.MaxLoad = from.MaxLoad;
  to.Description = from.Description;
  to.TypeName = from.TypeName;
}

} // namespace

void CopyItems(const TPackingList &from, TPackingList &to) {
  for (const TPackingListItem *item : from.List()) {
    auto *c = new TPackingListItem(&to);
    c->AssignDescription(*item);
    c->SetQuantity(item->Quantity());
  }
}

void CopyForPlanning(const TDocument &from, TDocument &to) {
  CopyItems(from.PackingList, to.PackingList);
  for (int i = 0; i < from.Containers.Count(); ++i)
    CopyContainer(*from.Containers[i], *to.Containers.AddNew());
}

void TakePlan(const TDocument &copy, TDocument &into) {
  while (into.Containers.Count() < copy.Containers.Count()) {
    TContainer *c = into.Containers.AddNew();
    CopyContainer(*copy.Containers[into.Containers.Count() - 1], *c);
  }
  for (int i = 0; i < copy.PackingList.Count() && i < into.PackingList.Count(); ++i) {
    const TPackingListItem &from = *copy.PackingList[i];
    TPackingListItem &to = *into.PackingList[i];
    for (int k = 0; k < from.Quantity() && k < to.Quantity(); ++k) {
      const TPackage &a = *from.Package(k);
      TPackage &b = *to.Package(k);
      b.DestroySceneObject();
      const int c = a.Container ? copy.Containers.IndexOf(a.Container) : -1;
      b.Container = c >= 0 ? into.Containers[c] : nullptr;
      b.Direction = a.Direction;
      b.X = a.X, b.Y = a.Y, b.Z = a.Z;
      b.LoadIndex = a.LoadIndex;
    }
  }
}
