#pragma once
#include "model/package.h"
#include <QString>

class TPackingList;
class TContainers;

// One line of a packing list; the packages it holds are its quantity.
class TPackingListItem : public TPackageList {
public:
  // Appends the new item to owner (which may be null for a free-standing item).
  explicit TPackingListItem(TPackingList *owner);
  // Destroys the packages, then leaves the owner list.
  ~TPackingListItem();
  TPackingListItem(const TPackingListItem &) = delete;
  TPackingListItem &operator=(const TPackingListItem &) = delete;

  float Width = 0;
  float Height = 0;
  float Depth = 0;
  float BaseHeight = 0;
  TPackingList *Owner = nullptr;
  float Weight = 0;
  std::uint8_t Flags = 0;
  QString UNNumber;
  QString IMDGClass;
  QString IMDGSubClass1;
  QString IMDGSubClass2;
  std::uint8_t Shape = ShapeBox;
  QString Description;
  int ColorIndex = 0;
  // kg the item's packages may carry on top each ("max. load on top"):
  // NoLoadLimit (below 0) for no limit, 0 for "not stackable".
  float MaxLoadOnTop = NoLoadLimit;
  // The delivery stop the item is unloaded at, from 1 (first) to kStopCap.
  // A trait of this shipment, not of the package type.
  int Stop = 1;

  bool HasLoadLimit() const { return MaxLoadOnTop >= 0; }
  int Quantity() const { return Count(); }
  TPackage *Package(int i) const { return At(i); }
  // Creates unplaced packages or destroys the last ones until Quantity is n.
  void SetQuantity(int n);

  bool AllUnplaced() const;
  bool AnySelected() const;
  bool AnyColliding() const;

  bool HasFlag(TItemFlag f) const { return (Flags & f) != 0; }
  bool IsDirectionAllowed(int d) const;
  // Extents of one package in direction d; false for a direction outside 0..5.
  bool Extents(int d, float &ex, float &ey, float &ez) const {
    return DirectionExtents(d, Width, Height, Depth, ex, ey, ez);
  }
  // Copies the description fields (everything but packages and owner).
  void AssignDescription(const TPackingListItem &from);
};

// The ordered list of items; it owns them and, through them, their packages.
class TPackingList {
public:
  TPackingList() = default;
  ~TPackingList();
  TPackingList(const TPackingList &) = delete;
  TPackingList &operator=(const TPackingList &) = delete;

  int Count() const { return static_cast<int>(m_items.size()); }
  TPackingListItem *Items(int i) const { return m_items[static_cast<std::size_t>(i)]; }
  TPackingListItem *operator[](int i) const { return Items(i); }
  const std::vector<TPackingListItem *> &List() const { return m_items; }

  // Destroys every package and item, last item first.
  void Clear();
  int PackageCount() const;
  bool AllUnplaced() const;
  bool AnyPackages() const;
  bool AnySelected() const;
  TPackingListItem *FindByDescription(const QString &text) const;
  int IndexOf(const TPackingListItem *item) const;
  // Gives every package its LoadIndex in the loading order.
  void NumberInLoadingOrder(const TContainers &containers);

private:
  friend class TPackingListItem;
  std::vector<TPackingListItem *> m_items;
};
