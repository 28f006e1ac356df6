#include "model/container.h"
#include <QHash>
#include <functional>

int TContainerTypes::IndexOf(const TContainerType *t) const {
  for (std::size_t i = 0; i < m_types.size(); ++i)
    if (m_types[i].get() == t)
      return static_cast<int>(i);
  return -1;
}

bool TContainerTypes::IsDuplicate(const TContainerType &t) const {
  for (const auto &o : m_types)
    if (o->Description == t.Description && o->Width == t.Width && o->Height == t.Height &&
        o->Length == t.Length && o->MaxLoad == t.MaxLoad)
      return true;
  return false;
}

TContainerTypeKeys::TContainerTypeKeys(const TContainerTypes &types) {
  m_keys.reserve(static_cast<std::size_t>(types.Count()));
  for (int i = 0; i < types.Count(); ++i)
    Insert(*types[i]);
}

bool TContainerTypeKeys::Insert(const TContainerType &t) {
  return m_keys.insert({t.Description, t.Width, t.Height, t.Length, t.MaxLoad}).second;
}

std::size_t TContainerTypeKeys::THash::operator()(const TKey &k) const {
  // Equal floats must hash alike: -0 equals 0. A NaN equals nothing, so its
  // hash does not matter.
  std::size_t h = qHash(k.Description);
  for (float f : {k.Width, k.Height, k.Length, k.MaxLoad})
    h = h * 1000003u ^ std::hash<float>{}(f == 0 ? 0.0f : f);
  return h;
}

TContainerType *TContainerTypes::FindByDescription(const QString &text) const {
  for (const auto &o : m_types)
    if (o->Description == text)
      return o.get();
  return nullptr;
}

void TContainerTypes::CreateFactoryTypes() {
  Clear();
  struct Row {
    const char *group, *description;
    float w, h, l, load;
  };
  static const Row rows[] = {
      {"Containers", "20' Standard Container", 2330, 2356, 5918, 21687},
      {"Containers", "40' Standard Container", 2330, 2389, 12015, 26380},
      {"Containers", "40' High Cube Container", 2350, 2700, 12033, 26040},
      {"Reefer Containers", "20' Insulated Reefer Container", 2235, 2070, 5677, 18152},
      {"Reefer Containers", "20' Non-Insulated Reefer Container", 2270, 2077, 5480, 20440},
      {"Open Top Containers", "20' Open Top", 2319, 2366, 5885, 18140},
      {"Open Top Containers", "40' Open Top", 2333, 2318, 12017, 26530},
      {"Flat Rack Containers", "20' Flat Rack", 2397, 2303, 5900, 18140},
      {"Flat Rack Containers", "40' Flat Rack", 2335, 2315, 12035, 26530},
  };
  for (const Row &r : rows)
    Add(std::make_unique<TContainerType>(QString::fromUtf8(r.group), QString::fromUtf8(r.description), r.w,
                                         r.h, r.l, r.load));
}

TContainer::~TContainer() {
  // 3D objects first: package objects may hang below them in the view.
  SceneObjects.reset();
  FreeSpace.reset();
}

int TContainers::IndexOf(const TContainer *c) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == c)
      return static_cast<int>(i);
  return -1;
}

void TContainers::Remove(const TContainer *c) {
  const int i = IndexOf(c);
  if (i >= 0)
    m_items.erase(m_items.begin() + i);
}
