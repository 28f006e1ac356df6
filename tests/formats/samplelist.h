#pragma once
#include "model/packinglist.h"

// The packing list the exchange tests write and read back: a box with
// dangerous goods and a description that needs quoting, a pallet with both
// restrictions, a cylinder and an item without weight.
inline TPackingListItem *AddSampleItem(TPackingList &list, const char *description, std::uint8_t shape,
                                       float w, float d, float h, float kg, std::uint8_t flags,
                                       int quantity) {
  auto *item = new TPackingListItem(&list);
  item->Description = QString::fromUtf8(description);
  item->Shape = shape, item->Width = w, item->Depth = d, item->Height = h, item->Weight = kg,
  item->Flags = flags;
  item->SetQuantity(quantity);
  return item;
}

inline void FillSample(TPackingList &list) {
  TPackingListItem *box =
      AddSampleItem(list, "Kiste \"A\"; Größe, groß", ShapeBox, 1200.5f, 800, 1000, 250.25f, 0, 3);
  box->IMDGClass = QStringLiteral("3"), box->UNNumber = QStringLiteral("1203");
  AddSampleItem(list, "Pallet", ShapePallet, 1200, 800, 1500, 12000, NoTilt | NoTurn, 2);
  AddSampleItem(list, "Drum", ShapeCylinder, 600, 600, 900, 180, 0, 1);
  AddSampleItem(list, "Light", ShapeBox, 300, 200, 100, 0, BottomMost, 4);
}
