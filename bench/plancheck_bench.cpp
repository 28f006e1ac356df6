// The whole plan check and the carried loads of a 5,000-package plan in two
// 12 m containers: stacks of eight 300 mm cubes, and the same with every
// other layer shifted half a box (each box bridging four beneath it).
#include "model/container.h"
#include "model/packinglist.h"
#include "rules/plancheck.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

struct TPlan {
  TPackingList List;
  TContainers Containers;
};

void Build(TPlan &plan, bool bridged) {
  std::mt19937 random(7);
  int made = 0;
  for (int c = 0; c < 2; ++c) {
    TContainer *container = plan.Containers.AddNew();
    container->Width = 2400, container->Height = 2400, container->Length = 12000, container->MaxLoad = 60000;
    for (int z = 0; z + 450 <= 12000 && made < 5000; z += 300)
      for (int x = 0; x + 450 <= 2400 && made < 5000; x += 300)
        for (int y = 0; y + 300 <= 2400 && made < 5000; y += 300) {
          auto *item = new TPackingListItem(&plan.List);
          item->Width = 300, item->Height = 300, item->Depth = 300;
          item->Weight = float(5 + random() % 20);
          item->MaxLoadOnTop = made % 2 ? 500.0f : NoLoadLimit;
          auto *p = new TPackage(item, container);
          const float shift = bridged && (y / 300) % 2 ? 150.0f : 0.0f;
          p->X = float(x) + shift, p->Y = float(y), p->Z = float(z) + shift;
          ++made;
        }
  }
}

void CheckPlan5000(benchmark::State &state) {
  TPlan plan;
  Build(plan, state.range(0) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckPlan(plan.List, plan.Containers));
  state.counters["problems"] = double(CheckPlan(plan.List, plan.Containers).Problems.size());
}
BENCHMARK(CheckPlan5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same plan delivered to five stops, by 2.4 m slices of the length:
// Arg 0 in unloading order (the last stop deepest), Arg 1 the other way
// round (every package but the door's slice blocked). The time over
// CheckPlan5000 is the unloading check's.
void CheckPlan5000Stops(benchmark::State &state) {
  TPlan plan;
  Build(plan, false);
  for (TPackingListItem *item : plan.List.List()) {
    const int slice = std::min(4, int(item->Package(0)->Z / 2400));
    item->Stop = state.range(0) ? slice + 1 : 5 - slice;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckPlan(plan.List, plan.Containers));
  state.counters["problems"] = double(CheckPlan(plan.List, plan.Containers).Problems.size());
}
BENCHMARK(CheckPlan5000Stops)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same plan in two semi-trailers (the factory figures): the time over
// CheckPlan5000 (Arg 0, one stop) or CheckPlan5000Stops (Arg 1, five stops
// in unloading order) is the axle rules'.
void CheckPlan5000Vehicles(benchmark::State &state) {
  TPlan plan;
  Build(plan, false);
  TContainerTypes types;
  types.CreateFactoryTypes();
  for (int c = 0; c < plan.Containers.Count(); ++c)
    plan.Containers[c]->Vehicle = types.FindByDescription(QStringLiteral("Semi-trailer 13.6 m"))->Vehicle;
  if (state.range(0))
    for (TPackingListItem *item : plan.List.List())
      item->Stop = 5 - std::min(4, int(item->Package(0)->Z / 2400));
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckPlan(plan.List, plan.Containers));
  state.counters["problems"] = double(CheckPlan(plan.List, plan.Containers).Problems.size());
}
BENCHMARK(CheckPlan5000Vehicles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CarriedLoads5000(benchmark::State &state) {
  TPlan plan;
  Build(plan, state.range(0) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(CarriedLoads(plan.List, plan.Containers));
}
BENCHMARK(CarriedLoads5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
