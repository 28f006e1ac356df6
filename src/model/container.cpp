/*
 * Looks up and compares container types, fills the library with its factory types and destroys
 * containers in a set order. The library owns its types and hands out plain pointers, which dangle
 * once CreateFactoryTypes has emptied it. TContainerTypeKeys repeats the comparison of IsDuplicate
 * as a hash set, so both must change together when a type gains a figure that counts.
 */
#include "model/container.h"
#include <QHash>
#include <functional>

// Compares addresses, not content: a copy with equal figures gives -1.
int TContainerTypes::IndexOf(const TContainerType *t) const {
  for (std::size_t i = 0; i < m_types.size(); ++i)
    if (m_types[i].get() == t)
      return static_cast<int>(i);
  return -1;
}

// Group and ExportMark take no part, so the same type in another group is still a duplicate. A
// type already in the library matches itself.
bool TContainerTypes::IsDuplicate(const TContainerType &t) const {
  for (const auto &o : m_types)
    if (o->Description == t.Description && o->Width == t.Width && o->Height == t.Height &&
        o->Length == t.Length && o->MaxLoad == t.MaxLoad && o->Vehicle == t.Vehicle)
      return true;
  return false;
}

TContainerTypeKeys::TContainerTypeKeys(const TContainerTypes &types) {
  m_keys.reserve(static_cast<std::size_t>(types.Count()));
  for (int i = 0; i < types.Count(); ++i)
    Insert(*types[i]);
}

// The values follow the order of TKey's fields; as four of them are floats, a swapped pair would
// compile unnoticed.
bool TContainerTypeKeys::Insert(const TContainerType &t) {
  return m_keys.insert({t.Description, t.Width, t.Height, t.Length, t.MaxLoad, t.Vehicle}).second;
}

std::size_t TContainerTypeKeys::THash::operator()(const TKey &k) const {
  // Equal floats must hash alike: -0 equals 0. A NaN equals nothing, so its
  // hash does not matter.
  std::size_t h = qHash(k.Description);
  // The vehicle is left out of the hash, so types that differ only in it collide and operator==
  // tells them apart. Multiplying before each xor makes the order of the sizes count.
  for (float f : {k.Width, k.Height, k.Length, k.MaxLoad})
    h = h * 1000003u ^ std::hash<float>{}(f == 0 ? 0.0f : f);
  return h;
}

// The match is exact and ignores the group; with equal descriptions the earliest type wins.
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
  // Width, height and length in mm, load in kg. The first row matters: AddContainer takes it as
  // the default when the library is empty.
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
  // Typical figures, to be replaced by the vehicle's own papers.
  TVehicle semi = DefaultVehicle(TVehicleKind::SemiTrailer);
  // The front, drive and trailer figures add up to 5348 + 4242 + 4910 = 14500 kg empty, which with
  // the payload of 25500 kg below gives just the gross limit of 40000 kg.
  semi.FrontEmpty = 5348, semi.DriveEmpty = 4242, semi.TrailerEmpty = 4910, semi.KingPinEmpty = 2091;
  semi.KingPin = 1600, semi.TrailerAxles = 9300, semi.Wheelbase = 3600, semi.FifthWheel = 3000;
  semi.FrontLimit = 8000, semi.DriveLimit = 11500, semi.TrailerLimit = 24000, semi.GrossLimit = 40000;
  TVehicle truck = DefaultVehicle(TVehicleKind::RigidTruck);
  // Likewise 4480 + 2520 = 7000 kg empty and 11000 kg of payload make the gross limit of 18000 kg.
  truck.FrontEmpty = 4480, truck.DriveEmpty = 2520, truck.FrontAxleToWall = 900, truck.Wheelbase = 5000;
  truck.FrontLimit = 7100, truck.DriveLimit = 11500, truck.GrossLimit = 18000;
  const QString road = QStringLiteral("Road vehicles");
  // Add returns the stored type, so the vehicle is set on the library's own object.
  Add(std::make_unique<TContainerType>(road, QStringLiteral("Semi-trailer 13.6 m"), 2480, 2700, 13600, 25500))
      ->Vehicle = semi;
  Add(std::make_unique<TContainerType>(road, QStringLiteral("Truck 7.2 m 18 t"), 2480, 2500, 7200, 11000))
      ->Vehicle = truck;
}

TContainer::~TContainer() {
  // 3D objects first: package objects may hang below them in the view.
  SceneObjects.reset();
  // Left to the compiler, members would go in reverse order of declaration, and FreeSpace would be
  // destroyed before SceneObjects.
  FreeSpace.reset();
}

int TContainers::IndexOf(const TContainer *c) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == c)
      return static_cast<int>(i);
  return -1;
}

// A pointer that is not in the list changes nothing. Packages may still point at c, so
// RemoveContainer clears those links first.
void TContainers::Remove(const TContainer *c) {
  const int i = IndexOf(c);
  if (i >= 0)
    m_items.erase(m_items.begin() + i);
}
