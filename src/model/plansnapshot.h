#pragma once
#include <QString>
#include <cstdint>
#include <vector>

struct TDocument;

// A compact copy of a plan: the containers, the items with their
// descriptions, and every package's container, direction and position. It
// restores the document exactly (what a file would hold, plus the
// selection), so a history of these can take the plan back and forth.
class TPlanSnapshot {
public:
  TPlanSnapshot() = default;
  explicit TPlanSnapshot(const TDocument &document) { Take(document); }

  void Take(const TDocument &document);
  // Makes the document's containers, items and packages those of the
  // snapshot. Objects are reused where they are, so only what differs is
  // created or destroyed; the scene objects of the packages are dropped and
  // their collisions cleared (the view finds them again). The file name and
  // the modified flag are left alone. True when the containers' count or
  // sizes changed (they need laying out again).
  bool Restore(TDocument &document) const;

  // Same plan: the selection does not count.
  bool SamePlan(const TPlanSnapshot &other) const;
  // Same container set (count, sizes, names): the layout can stay.
  bool SameContainers(const TPlanSnapshot &other) const;
  // About how much memory the snapshot holds, in bytes.
  std::size_t ByteSize() const { return m_bytes; }
  int PackageCount() const { return static_cast<int>(m_packages.size()); }

private:
  struct TContainerRecord {
    float Width, Height, Length, MaxLoad;
    QString Description, TypeName, Id;
    bool WallsVisible;
    bool operator==(const TContainerRecord &) const = default;
  };
  struct TItemRecord {
    float Width, Height, Depth, BaseHeight, Weight;
    std::uint8_t Flags, Shape;
    int ColorIndex;
    float MaxLoadOnTop;
    int Stop;
    QString Description, UNNumber, IMDGClass, IMDGSubClass1, IMDGSubClass2;
    int PackageCount;
    bool operator==(const TItemRecord &) const = default;
  };
  struct TPackageRecord {
    float X, Y, Z;
    int Container; // index, -1 for none
    int LoadIndex;
    std::uint8_t Direction;
    bool Selected;
    QString PlacedBy, ContainerRef;
    bool SamePlace(const TPackageRecord &o) const {
      return X == o.X && Y == o.Y && Z == o.Z && Container == o.Container && LoadIndex == o.LoadIndex &&
             Direction == o.Direction && PlacedBy == o.PlacedBy && ContainerRef == o.ContainerRef;
    }
  };
  std::vector<TContainerRecord> m_containers;
  std::vector<TItemRecord> m_items;
  std::vector<TPackageRecord> m_packages; // item after item, in the items' order
  std::size_t m_bytes = 0;
  std::size_t CountBytes() const;
};
