// Deterministic generated packing lists shared by the benchmarks (a fixed
// linear congruential generator, so every run loads the same goods).
#pragma once
#include "model/container.h"
#include "model/packinglist.h"
#include <cstdint>

namespace bench {

struct Generator {
  std::uint64_t state;
  explicit Generator(std::uint64_t seed) : state(seed) {}
  std::uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
};

// 40' standard container.
constexpr float Width = 2330, Height = 2389, Length = 12015, MaxLoad = 26380;

inline void AddStandard(TContainers &containers) {
  TContainer *c = containers.AddNew();
  c->Width = Width;
  c->Height = Height;
  c->Length = Length;
  c->MaxLoad = MaxLoad;
}

// items lines sharing packages packages, sizes 200 to 1200 mm in 10 mm
// steps, a tenth of them cylinders, some with handling flags.
inline void Generate(TPackingList &list, int items, int packages) {
  Generator g(0x5eed0000u + static_cast<unsigned>(items));
  for (int i = 0; i < items; ++i) {
    auto *item = new TPackingListItem(&list);
    item->Width = 10.0f * g.Int(20, 120);
    item->Height = 10.0f * g.Int(20, 120);
    item->Depth = 10.0f * g.Int(20, 120);
    const int kind = g.Int(0, 19);
    if (kind < 2) {
      item->Shape = ShapeCylinder;
      item->Depth = item->Width;
    } else if (kind < 5) {
      item->Flags = NoTilt;
    } else if (kind < 6) {
      item->Flags = NoTurn;
    } else if (kind < 7) {
      item->Flags = BottomMost;
    }
    item->SetQuantity(packages / items + (i < packages % items ? 1 : 0));
  }
}

} // namespace bench
