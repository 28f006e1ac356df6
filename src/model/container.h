#pragma once
#include "model/sceneobject.h"
#include "model/space.h"
#include "model/vehicle.h"
#include <QString>
#include <memory>
#include <unordered_set>
#include <vector>

// A type of the container type library.
class TContainerType {
public:
  TContainerType() = default;
  TContainerType(const QString &group, const QString &description, float width, float height, float length,
                 float maxLoad)
      : Group(group), Description(description), Width(width), Height(height), Length(length),
        MaxLoad(maxLoad) {}
  QString Group;
  QString Description;
  float Width = 0;
  float Height = 0;
  float Length = 0;
  float MaxLoad = 0;
  bool ExportMark = false;
  TVehicle Vehicle; // a container unless its kind says otherwise
};

// The container type library; it owns its types.
class TContainerTypes {
public:
  int Count() const { return static_cast<int>(m_types.size()); }
  TContainerType *Items(int i) const { return m_types[static_cast<std::size_t>(i)].get(); }
  TContainerType *operator[](int i) const { return Items(i); }
  void Clear() {
    while (!m_types.empty())
      m_types.pop_back();
  }
  TContainerType *Add(std::unique_ptr<TContainerType> t) {
    m_types.push_back(std::move(t));
    return m_types.back().get();
  }
  void Delete(int i) { m_types.erase(m_types.begin() + i); }
  int IndexOf(const TContainerType *t) const;
  // Same Description and exactly equal Width, Height, Length, MaxLoad and
  // vehicle figures.
  bool IsDuplicate(const TContainerType &t) const;
  TContainerType *FindByDescription(const QString &text) const;
  // Empties the library and adds the factory types: the nine containers,
  // then the road vehicles.
  void CreateFactoryTypes();

private:
  std::vector<std::unique_ptr<TContainerType>> m_types;
};

// What IsDuplicate compares (Description and the exact sizes and payload) of
// a set of types, hashed: adding many types with the duplicate check stays
// linear. Built from a library that must not change behind its back except
// through the types passed to Insert.
class TContainerTypeKeys {
public:
  explicit TContainerTypeKeys(const TContainerTypes &types);
  // Records t's key; false when an equal one is there already.
  bool Insert(const TContainerType &t);

private:
  struct TKey {
    QString Description;
    float Width, Height, Length, MaxLoad;
    TVehicle Vehicle;
    bool operator==(const TKey &o) const {
      return Description == o.Description && Width == o.Width && Height == o.Height && Length == o.Length &&
             MaxLoad == o.MaxLoad && Vehicle == o.Vehicle;
    }
  };
  struct THash {
    std::size_t operator()(const TKey &k) const;
  };
  std::unordered_set<TKey, THash> m_keys;
};

// A container of the document.
class TContainer {
public:
  TContainer() = default;
  ~TContainer();
  TContainer(const TContainer &) = delete;
  TContainer &operator=(const TContainer &) = delete;

  float Width = 0;
  float Height = 0;
  float Length = 0;
  QString Description;
  QString TypeName;
  float MaxLoad = 0;
  TVehicle Vehicle;                    // taken over from the type, kept in the plan
  float SceneLeft = 0, SceneRight = 0; // metres, in the 3D scene
  QString Id;
  bool WallsVisible = true;
  // All 3D objects of the container (floor, walls, frames, markers, x-ray
  // cubes, height field), owned as one bundle by the view layer's object.
  std::unique_ptr<TSceneObject> SceneObjects;
  std::unique_ptr<TSpace> FreeSpace;
  float LoadedLength = 0;
};

// The document's containers in order; the list owns them.
class TContainers {
public:
  TContainers() = default;
  ~TContainers() { Clear(); }
  TContainers(const TContainers &) = delete;
  TContainers &operator=(const TContainers &) = delete;

  int Count() const { return static_cast<int>(m_items.size()); }
  TContainer *Items(int i) const { return m_items[static_cast<std::size_t>(i)].get(); }
  TContainer *operator[](int i) const { return Items(i); }
  TContainer *Add(std::unique_ptr<TContainer> c) {
    m_items.push_back(std::move(c));
    return m_items.back().get();
  }
  TContainer *AddNew() { return Add(std::make_unique<TContainer>()); }
  int IndexOf(const TContainer *c) const;
  // Destroys the container c.
  void Remove(const TContainer *c);
  // Destroys every container, last first.
  void Clear() {
    while (!m_items.empty())
      m_items.pop_back();
  }

private:
  std::vector<std::unique_ptr<TContainer>> m_items;
};
