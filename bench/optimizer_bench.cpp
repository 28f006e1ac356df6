// Optimizer timings on generated packing lists.
#include "generatedload.h"
#include "optimizer/countfitting.h"
#include "optimizer/driver.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/thoroughoptimizer.h"
#include "rules/plancheck.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

using namespace bench;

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

// The loading rules the plan breaks (the weight's guidance aside).
int BrokenRules(const TPackingList &list, const TContainers &containers) {
  TPlanCheckOptions check;
  check.WeightDistribution = false;
  return CheckPlan(list, containers, check).Breaks();
}

// Optimizes list into fresh 40' containers on every iteration (only the
// optimizing is timed): the draft alone, or Optimize keeping every rule; the
// packages parked at the end.
int OptimizeTimed(benchmark::State &state, TPackingList &list, TContainers &containers, bool draft = true) {
  for (auto _ : state) {
    state.PauseTiming();
    containers.Clear();
    AddStandard(containers);
    state.ResumeTiming();
    const auto more = [&containers] { AddStandard(containers); };
    if (draft) {
      OptimizeLoad(list, containers, more);
    } else {
      const TRuleKeepingResult r = OptimizeKeepingRules(list, containers, more, {});
      state.counters["mended"] = r.Mended;
    }
  }
  RemoveEmptyExtraContainers(list, containers);
  int parked = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      parked += p->IsUnplaced();
  return parked;
}

// A generated list optimized by the draft alone (BM_OptimizeLoad) or as the
// window's Optimize does (BM_OptimizeKeepingRules: each container whose draft
// breaks a rule filled again by the rule-keeping search); counts the rules
// the plan breaks.
void OptimizeGenerated(benchmark::State &state, bool draft) {
  const int items = static_cast<int>(state.range(0)), packages = static_cast<int>(state.range(1));
  TPackingList list;
  Generate(list, items, packages);
  TContainers containers;
  const int parked = OptimizeTimed(state, list, containers, draft);
  state.counters["containers"] = containers.Count();
  state.counters["parked"] = parked;
  state.counters["utilisation"] = MeanUtilisation(list, containers);
  state.counters["broken"] = BrokenRules(list, containers);
}

void BM_OptimizeLoad(benchmark::State &state) {
  OptimizeGenerated(state, true);
}
// The generated lists both are run on, once each.
void GeneratedLists(benchmark::internal::Benchmark *b) {
  b->Args({10, 200})->Args({40, 2000})->Args({10, 1000})->Args({100, 10000});
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
}
BENCHMARK(BM_OptimizeLoad)->Apply(GeneratedLists);

void BM_OptimizeKeepingRules(benchmark::State &state) {
  OptimizeGenerated(state, false);
}
BENCHMARK(BM_OptimizeKeepingRules)->Apply(GeneratedLists)->Args({20, 100000});

// 100,000 packages larger than the container: every one is parked in front
// of it. Each must not cost a freshly opened container of its own.
void BM_OptimizeNothingFits(benchmark::State &state) {
  const int items = static_cast<int>(state.range(0)), packages = static_cast<int>(state.range(1));
  TPackingList list;
  for (int i = 0; i < items; ++i) {
    auto *item = new TPackingListItem(&list);
    item->Width = 3000.0f + 10.0f * i, item->Height = 3000, item->Depth = 1000;
    item->SetQuantity(packages / items);
  }
  TContainers containers;
  const int parked = OptimizeTimed(state, list, containers);
  if (parked != list.PackageCount())
    state.SkipWithError("a package too large for the container was placed");
  state.counters["containers"] = containers.Count();
  state.counters["parked"] = parked;
}
BENCHMARK(BM_OptimizeNothingFits)
    ->Args({1, 100000})
    ->Args({10, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

// Optimize thoroughly with a short search per container (range(2) in
// milliseconds) on 2 threads: the wall time against containers x budget, the
// time outside the searches, the longest wait between two progress calls
// (Cancel's reaction time) and the process's peak memory.
void BM_OptimizeThoroughly(benchmark::State &state) {
  const int items = static_cast<int>(state.range(0)), packages = static_cast<int>(state.range(1));
  TPackingList list;
  Generate(list, items, packages);
  TContainers containers;
  TThoroughResult result;
  double seconds = 0, longestGap = 0;
  for (auto _ : state) {
    containers.Clear();
    AddStandard(containers);
    TThoroughOptions o;
    o.Seconds = double(state.range(2)) / 1000;
    o.Threads = 2;
    auto last = std::chrono::steady_clock::now();
    const auto started = last;
    auto gap = [&last, &longestGap] {
      const auto now = std::chrono::steady_clock::now();
      longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    o.Progress = [&gap](int, double) {
      gap();
      return true;
    };
    result = OptimizeThoroughly(
        list, containers, [&containers] { AddStandard(containers); }, o);
    gap();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  RemoveEmptyExtraContainers(list, containers);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["containers"] = containers.Count();
  state.counters["parked"] = result.Parked;
  state.counters["utilisation"] = MeanUtilisation(list, containers);
  state.counters["search_s"] = result.SearchSeconds;
  state.counters["overhead_s"] = seconds - result.SearchSeconds;
  state.counters["longest_gap_ms"] = longestGap * 1000;
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_OptimizeThoroughly)
    ->Args({100, 10000, 200})
    ->Args({100, 100000, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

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
