// "Fit my cargo" (containers needed per type) on a large generated packing
// list, over the factory group "Containers" (three types).
#include "generatedload.h"
#include "wizard/wizardfit.h"
#include <benchmark/benchmark.h>

namespace {

void BM_ContainersPerType(benchmark::State &state) {
  const int items = static_cast<int>(state.range(0)), packages = static_cast<int>(state.range(1));
  TPackingList list;
  bench::Generate(list, items, packages);
  TContainerTypes types;
  types.CreateFactoryTypes();
  std::vector<TWizardRow> rows;
  for (auto _ : state)
    rows = ContainersPerType(list, types, QStringLiteral("Containers"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    state.counters["containers" + std::to_string(i + 1)] = rows[i].Count;
    state.counters["notLoaded" + std::to_string(i + 1)] = rows[i].NotLoaded;
  }
}
BENCHMARK(BM_ContainersPerType)
    ->Args({100, 10000})
    ->Args({100, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
