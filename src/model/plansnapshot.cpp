/*
 * Copies a document's plan into three flat arrays and writes it back into live objects. Pointers
 * cannot be kept, since objects may be destroyed in between, so a package refers to its container
 * by index, and packages belong to items purely by their order and each item's count. Taking and
 * restoring must therefore walk items and packages in the same order. The comparisons work on the
 * records alone and need no document.
 */
#include "model/plansnapshot.h"
#include "model/document.h"
#include <algorithm>

namespace {
// Counts the allocated capacity rather than the length, as that is what the text occupies; a QChar
// takes two bytes, so room for 10 characters counts as 20.
std::size_t TextBytes(const QString &s) {
  return static_cast<std::size_t>(s.capacity()) * sizeof(QChar);
}
} // namespace

void TPlanSnapshot::Take(const TDocument &document) {
  const TContainers &containers = document.Containers;
  // Clearing first lets one snapshot be taken again without mixing old and new records.
  m_containers.clear();
  m_items.clear();
  m_packages.clear();
  m_containers.reserve(static_cast<std::size_t>(containers.Count()));
  for (int i = 0; i < containers.Count(); ++i) {
    const TContainer &c = *containers[i];
    // The records are filled by position, so the values here must stay in the order in which the
    // struct declares its members.
    m_containers.push_back(
        {c.Width, c.Height, c.Length, c.MaxLoad, c.Description, c.TypeName, c.Id, c.WallsVisible});
  }
  m_items.reserve(document.PackingList.List().size());
  m_packages.reserve(static_cast<std::size_t>(document.PackingList.PackageCount()));
  for (const TPackingListItem *item : document.PackingList.List()) {
    m_items.push_back({item->Width, item->Height, item->Depth, item->BaseHeight, item->Weight, item->Flags,
                       item->Shape, item->ColorIndex, item->MaxLoadOnTop, item->Stop, item->Description,
                       item->UNNumber, item->IMDGClass, item->IMDGSubClass1, item->IMDGSubClass2,
                       item->Quantity()});
    // The item's packages follow directly after those of the item before it. The quantity stored
    // in the item record is what later tells where its run ends.
    for (const TPackage *p : item->Items())
      m_packages.push_back({p->X, p->Y, p->Z, p->Container ? containers.IndexOf(p->Container) : -1,
                            p->LoadIndex, p->Direction, p->Selected, p->PlacedBy, p->ContainerRef});
  }
  m_bytes = CountBytes();
}

bool TPlanSnapshot::Restore(TDocument &document) const {
  TContainers &containers = document.Containers;
  TPackingList &list = document.PackingList;
  // A different count alone calls for a new layout; it has to be noted before containers are added
  // below.
  bool layout = containers.Count() != static_cast<int>(m_containers.size());
  // New containers first, so every package finds its own; surplus ones go
  // last, once nothing refers to them.
  while (containers.Count() < static_cast<int>(m_containers.size()))
    containers.AddNew();
  for (std::size_t i = 0; i < m_containers.size(); ++i) {
    const TContainerRecord &r = m_containers[i];
    TContainer &c = *containers[static_cast<int>(i)];
    // The comparison must come before the assignments, which would make old and new sizes equal.
    layout = layout || c.Width != r.Width || c.Height != r.Height || c.Length != r.Length;
    c.Width = r.Width, c.Height = r.Height, c.Length = r.Length, c.MaxLoad = r.MaxLoad;
    c.Description = r.Description, c.TypeName = r.TypeName, c.Id = r.Id;
    c.WallsVisible = r.WallsVisible;
  }
  // Items are matched by position, not identity. With 2 items in the list and 3 in the snapshot,
  // one is appended and all three are then overwritten.
  while (list.Count() > static_cast<int>(m_items.size()))
    delete list[list.Count() - 1];
  while (list.Count() < static_cast<int>(m_items.size()))
    new TPackingListItem(&list);
  // Runs through the flat package array across all items and is not reset between them: items of 2
  // and 3 packages use records 0 to 1 and 2 to 4.
  std::size_t next = 0;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const TItemRecord &r = m_items[i];
    TPackingListItem &item = *list[static_cast<int>(i)];
    item.Width = r.Width, item.Height = r.Height, item.Depth = r.Depth, item.BaseHeight = r.BaseHeight;
    item.Weight = r.Weight, item.Flags = r.Flags, item.Shape = r.Shape, item.ColorIndex = r.ColorIndex;
    item.MaxLoadOnTop = r.MaxLoadOnTop, item.Stop = r.Stop;
    item.Description = r.Description, item.UNNumber = r.UNNumber, item.IMDGClass = r.IMDGClass;
    item.IMDGSubClass1 = r.IMDGSubClass1, item.IMDGSubClass2 = r.IMDGSubClass2;
    // The quantity must be right before the packages are walked, so that the loop consumes exactly
    // this item's records.
    item.SetQuantity(r.PackageCount);
    for (TPackage *p : item.Items()) {
      const TPackageRecord &q = m_packages[next++];
      p->DestroySceneObject();
      p->ClearCollisions();
      p->X = q.X, p->Y = q.Y, p->Z = q.Z;
      // The index is valid here because missing containers were added above and surplus ones are
      // still present.
      p->Container = q.Container >= 0 ? containers[q.Container] : nullptr;
      p->LoadIndex = q.LoadIndex;
      p->Direction = q.Direction;
      p->Selected = q.Selected;
      p->PlacedBy = q.PlacedBy;
      p->ContainerRef = q.ContainerRef;
    }
  }
  while (containers.Count() > static_cast<int>(m_containers.size()))
    containers.Remove(containers[containers.Count() - 1]);
  return layout;
}

// The four-iterator form of std::equal also compares the lengths, so plans with different package
// counts differ without reading past an end.
bool TPlanSnapshot::SamePlan(const TPlanSnapshot &other) const {
  return m_containers == other.m_containers && m_items == other.m_items &&
         std::equal(m_packages.begin(), m_packages.end(), other.m_packages.begin(), other.m_packages.end(),
                    [](const TPackageRecord &a, const TPackageRecord &b) { return a.SamePlace(b); });
}

// Whole container records are compared, so a changed load limit or wall visibility counts as a
// difference too.
bool TPlanSnapshot::SameContainers(const TPlanSnapshot &other) const {
  return m_containers == other.m_containers;
}

// Uses vector capacities, as reserved but unused room is held as well.
std::size_t TPlanSnapshot::CountBytes() const {
  std::size_t bytes = sizeof(*this) + m_containers.capacity() * sizeof(TContainerRecord) +
                      m_items.capacity() * sizeof(TItemRecord) +
                      m_packages.capacity() * sizeof(TPackageRecord);
  for (const TContainerRecord &c : m_containers)
    bytes += TextBytes(c.Description) + TextBytes(c.TypeName) + TextBytes(c.Id);
  for (const TItemRecord &i : m_items)
    bytes += TextBytes(i.Description) + TextBytes(i.UNNumber) + TextBytes(i.IMDGClass) +
             TextBytes(i.IMDGSubClass1) + TextBytes(i.IMDGSubClass2);
  // Implicitly shared texts cost nothing extra; counted anyway to stay on the safe side.
  for (const TPackageRecord &p : m_packages)
    bytes += TextBytes(p.PlacedBy) + TextBytes(p.ContainerRef);
  return bytes;
}
