#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TPackage;
class TPackingListItem;
class TContainer;
class TSceneObject;

// Position of a package that has not been placed (all three coordinates).
constexpr float UnplacedMarker = -1000.0f;

// Item flags (bit set).
enum TItemFlag : std::uint8_t { NoTilt = 1, NoTurn = 2, BottomMost = 4, TopMost = 8 };

// MaxLoadOnTop of an item without a load-bearing limit.
constexpr float NoLoadLimit = -1.0f;

// Item shapes.
enum TShape : std::uint8_t { ShapeBox = 0, ShapePallet = 1, ShapeCylinder = 2 };

// Extents along X, Y, Z of a Width x Height x Depth body in direction 0..5.
// Returns false for a direction outside 0..5.
bool DirectionExtents(int direction, float width, float height, float depth, float &ex, float &ey, float &ez);

// An ordered list of package references; it owns nothing.
class TPackageList {
public:
  int Count() const { return static_cast<int>(m_items.size()); }
  TPackage *operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
  TPackage *At(int i) const { return m_items[static_cast<std::size_t>(i)]; }
  void Add(TPackage *p) { m_items.push_back(p); }
  int IndexOf(const TPackage *p) const;
  // Removes the first reference to p; returns its former index or -1.
  int Remove(const TPackage *p);
  void Delete(int i) { m_items.erase(m_items.begin() + i); }
  void ClearReferences() { m_items.clear(); }
  bool IsEmpty() const { return m_items.empty(); }
  std::vector<TPackage *> &Items() { return m_items; }
  const std::vector<TPackage *> &Items() const { return m_items; }

private:
  std::vector<TPackage *> m_items;
};

// One physical package. It belongs to exactly one item, which owns it.
class TPackage {
public:
  // Creates an unplaced package and appends it to item.
  TPackage(TPackingListItem *item, TContainer *container);
  // Destroys the scene object, leaves the item and every collision list.
  ~TPackage();
  TPackage(const TPackage &) = delete;
  TPackage &operator=(const TPackage &) = delete;

  TPackingListItem *Item = nullptr;
  bool Selected = false;
  QString ContainerRef;
  TPackageList Collisions; // kept symmetric through AddCollision/ClearCollisions
  std::uint8_t Direction = 0;
  TContainer *Container = nullptr;
  std::unique_ptr<TSceneObject> SceneObject;
  int LoadIndex = 0;
  float X = UnplacedMarker, Y = UnplacedMarker, Z = UnplacedMarker;
  float DragStartX = 0, DragStartY = 0, DragStartZ = 0;
  QString PlacedBy;

  void SetSelected(bool flag);

  // Sizes along the container axes for the current direction; throw EQuoltError
  // for a direction outside 0..5.
  float ExtentX() const;
  float ExtentY() const;
  float ExtentZ() const;

  float BaseHeight() const;
  float Weight() const;
  std::uint8_t Flags() const;

  bool IsUnplaced() const { return X <= 0 && Y <= 0 && Z <= UnplacedMarker; }
  // The one notion of "loaded" everywhere: in a container and not parked in
  // front of it. A package without container is not loaded wherever it lies.
  bool IsLoaded() const { return Container && !IsUnplaced(); }
  bool IsDirectionAllowed(int d) const;
  // Takes d if allowed; tells whether Direction now equals d.
  bool SetDirection(int d);
  bool Turn();         // about Y
  bool TiltSideways(); // about X
  bool TiltInLine();   // about Z

  // Only loaded packages (IsLoaded) collide.
  bool Collides(const TPackage &other, bool ignoreSegregation) const;

  // Records a collision in both packages' lists (once).
  void AddCollision(TPackage *other);
  // Empties the list and removes this package from the others' lists.
  void ClearCollisions();

  // Finds the container whose Id is ContainerRef among containers[from...].
  void ResolveContainer(const class TContainers &containers, int from = 0);

  void DestroySceneObject();

private:
  friend class TPackingListItem;
  void Unplace() { X = Y = Z = UnplacedMarker; }
};

// Next direction for the three quarter turns (not checked against the flags).
int TurnedDirection(int d);
int TiltedSidewaysDirection(int d);
int TiltedInLineDirection(int d);

// Comparator of the loading order: -1 when a is loaded before b, +1 after, 0
// for equal positions. Containers rank by their index in containers.
int CompareLoadingOrder(const TPackage *a, const TPackage *b, const class TContainers &containers);
