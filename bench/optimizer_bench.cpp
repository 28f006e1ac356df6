// Optimizer timings on generated packing lists (deterministic: a fixed
// linear congruential generator, so every run loads the same goods).
#include "container.h"
#include "countfitting.h"
#include "driver.h"
#include "packinglist.h"
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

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

void AddStandard(TContainers &containers) {
  TContainer *c = containers.AddNew();
  c->Width = Width;
  c->Height = Height;
  c->Length = Length;
  c->MaxLoad = MaxLoad;
}

// items lines sharing packages packages, sizes 200 to 1200 mm in 10 mm
// steps, a tenth of them cylinders, some with handling flags.
void Generate(TPackingList &list, int items, int packages) {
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

// Mean over the containers of the packages' volume against the container's.
double MeanUtilisation(const TPackingList &list, const TContainers &containers) {
  double sum = 0;
  for (int c = 0; c < containers.Count(); ++c) {
    double used = 0;
    for (const TPackingListItem *item : list.List())
      for (const TPackage *p : item->Items())
        if (p->Container == containers[c] && !p->IsUnplaced())
          used += static_cast<double>(p->ExtentX()) * p->ExtentY() * p->ExtentZ();
    sum += used / (static_cast<double>(Width) * Height * Length);
  }
  return containers.Count() ? sum / containers.Count() : 0;
}

void BM_OptimizeLoad(benchmark::State &state) {
  const int items = static_cast<int>(state.range(0)), packages = static_cast<int>(state.range(1));
  TPackingList list;
  Generate(list, items, packages);
  TContainers containers;
  for (auto _ : state) {
    state.PauseTiming();
    containers.Clear();
    AddStandard(containers);
    state.ResumeTiming();
    OptimizeLoad(list, containers, [&containers] { AddStandard(containers); });
  }
  RemoveEmptyExtraContainers(list, containers);
  int parked = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      parked += p->IsUnplaced();
  state.counters["containers"] = containers.Count();
  state.counters["parked"] = parked;
  state.counters["utilisation"] = MeanUtilisation(list, containers);
}
BENCHMARK(BM_OptimizeLoad)->Args({10, 200})->Args({40, 2000})->Args({100, 10000})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_CountFittingFor(benchmark::State &state) {
  const float w = static_cast<float>(state.range(0)), h = static_cast<float>(state.range(1)),
              d = static_cast<float>(state.range(2));
  int n = 0;
  for (auto _ : state) {
    n = CountFittingFor(ShapeBox, 0, QStringLiteral("Container #1"), w, h, d, 0, 2350, 2700, 12033, 26040,
                        QStringLiteral("40' High Cube Container"));
    benchmark::DoNotOptimize(n);
  }
  state.counters["fit"] = n;
}
BENCHMARK(BM_CountFittingFor)->Args({1000, 1000, 1000})->Args({300, 200, 150})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
