/*
 * Builders that fill a document with containers, items and packages; a package comes last, since
 * it is made from its item and the container it stands in. Lengths are in millimetres.
 */
#pragma once
#include "model/document.h"
#include "view3d/loadscene.h"

// Small documents for the view tests.
namespace view3dtest {

inline TContainer *AddContainer(TDocument &doc, float w = 2330, float h = 2356, float l = 5918) {
  TContainer *c = doc.Containers.AddNew();
  c->Width = w;
  c->Height = h;
  c->Length = l;
  c->MaxLoad = 21687;
  // The count already includes the new container, so the first one gets Id "1".
  c->Id = QString::number(doc.Containers.Count());
  return c;
}

inline TPackingListItem *AddItem(TDocument &doc, float w, float h, float d, int shape = ShapeBox,
                                 int color = 0) {
  auto *item = new TPackingListItem(&doc.PackingList);
  item->Width = w;
  item->Height = h;
  item->Depth = d;
  item->Shape = static_cast<std::uint8_t>(shape);
  item->ColorIndex = color;
  return item;
}

inline TPackage *Place(TPackingListItem *item, TContainer *c, float x, float y, float z, int direction = 0) {
  auto *p = new TPackage(item, c);
  p->X = x;
  p->Y = y;
  p->Z = z;
  p->Direction = static_cast<std::uint8_t>(direction);
  return p;
}

// Null if the package has no scene object or its node is not a TBoxNode.
inline TBoxNode *BoxOf(const TPackage *p) {
  return dynamic_cast<TBoxNode *>(p->SceneObject.get());
}

} // namespace view3dtest
