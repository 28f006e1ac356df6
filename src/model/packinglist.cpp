/*
 * Keeps lists, items and packages in step through constructors and destructors: an item joins its
 * owner's vector when it is built and leaves it when it is deleted, so no separate add or remove
 * call exists. The list owns its items, and each item owns the packages that make up its quantity.
 * The yes/no queries of the list pass the question to its items and stop at the first answer that
 * settles it. Numbering flattens the packages of all items into one array before sorting.
 */
#include "model/packinglist.h"
#include "model/container.h"
#include "model/listsort.h"
#include <iterator>

TPackingListItem::TPackingListItem(TPackingList *owner) : Owner(owner) {
  if (Owner)
    Owner->m_items.push_back(this);
}

TPackingListItem::~TPackingListItem() {
  // Detach each package first so it does not try to leave this list again.
  while (Count() > 0) {
    TPackage *p = At(Count() - 1);
    Delete(Count() - 1);
    p->Item = nullptr;
    delete p;
  }
  if (Owner) {
    // From the back: Clear destroys the last item first, which keeps
    // clearing a long list linear.
    auto &items = Owner->m_items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (*it == this) {
        // A reverse iterator's base lies one past its element, so the base of the next one is
        // exactly this element. The erase invalidates the iterator, hence the break right after
        // it.
        items.erase(std::next(it).base());
        break;
      }
  }
}

// Both loops recount after each step, relying on a new package joining the item and a deleted one
// leaving it. Shrinking from 5 to 3 deletes indexes 4 and 3, so the first packages keep their
// places. A negative n stops at zero.
void TPackingListItem::SetQuantity(int n) {
  while (Count() < n)
    new TPackage(this, nullptr);
  while (Count() > n && Count() > 0)
    delete At(Count() - 1);
}

bool TPackingListItem::AllUnplaced() const {
  for (TPackage *p : Items())
    if (p->IsLoaded())
      return false;
  return true;
}

bool TPackingListItem::AnySelected() const {
  for (TPackage *p : Items())
    if (p->Selected)
      return true;
  return false;
}

bool TPackingListItem::AnyColliding() const {
  for (TPackage *p : Items())
    if (!p->Collisions.IsEmpty())
      return true;
  return false;
}

// Direction 0 is always open, 1 depends on NoTurn alone and 2 to 5 on NoTilt alone. An item with
// just NoTurn may therefore still take directions 2 to 5.
bool TPackingListItem::IsDirectionAllowed(int d) const {
  if (d == 0)
    return true;
  if (d == 1)
    return !HasFlag(NoTurn);
  if (d >= 2 && d <= 5)
    return !HasFlag(NoTilt);
  return false;
}

// Copies member by member because items cannot be copied as a whole; a new descriptive field has
// to be added here to be carried over.
void TPackingListItem::AssignDescription(const TPackingListItem &from) {
  Width = from.Width;
  Height = from.Height;
  Depth = from.Depth;
  BaseHeight = from.BaseHeight;
  Weight = from.Weight;
  Flags = from.Flags;
  UNNumber = from.UNNumber;
  IMDGClass = from.IMDGClass;
  IMDGSubClass1 = from.IMDGSubClass1;
  IMDGSubClass2 = from.IMDGSubClass2;
  Shape = from.Shape;
  Description = from.Description;
  ColorIndex = from.ColorIndex;
  MaxLoadOnTop = from.MaxLoadOnTop;
  Stop = from.Stop;
}

TPackingList::~TPackingList() {
  Clear();
}

void TPackingList::Clear() {
  while (!m_items.empty())
    delete m_items.back(); // the item removes itself from m_items
}

int TPackingList::PackageCount() const {
  int n = 0;
  for (auto *item : m_items)
    n += item->Quantity();
  return n;
}

bool TPackingList::AllUnplaced() const {
  for (auto *item : m_items)
    if (!item->AllUnplaced())
      return false;
  return true;
}

bool TPackingList::AnyPackages() const {
  for (auto *item : m_items)
    if (item->Quantity() > 0)
      return true;
  return false;
}

bool TPackingList::AnySelected() const {
  for (auto *item : m_items)
    if (item->AnySelected())
      return true;
  return false;
}

// The comparison is exact, including case; among items with equal descriptions the first in list
// order wins.
TPackingListItem *TPackingList::FindByDescription(const QString &text) const {
  for (auto *item : m_items)
    if (item->Description == text)
      return item;
  return nullptr;
}

int TPackingList::IndexOf(const TPackingListItem *item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == item)
      return static_cast<int>(i);
  return -1;
}

void TPackingList::NumberInLoadingOrder(const TContainers &containers) {
  std::vector<TPackage *> all;
  all.reserve(static_cast<std::size_t>(PackageCount()));
  for (auto *item : m_items)
    for (TPackage *p : item->Items())
      all.push_back(p);
  // Sorting across item borders makes LoadIndex unique in the whole list, running from 0 to the
  // package count less one.
  ListSort(all, [&containers](TPackage *a, TPackage *b) { return CompareLoadingOrder(a, b, containers); });
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i]->LoadIndex = static_cast<int>(i);
}
