// The web page export of a 5,000-package plan: time to make the page, and
// its size beyond the inlined library (a counter).
#include "formats/webpage.h"
#include "generatedload.h"
#include "model/document.h"
#include "optimizer/driver.h"
#include <benchmark/benchmark.h>

namespace {

void BM_WebPageOf5000Packages(benchmark::State &state) {
  TDocument doc;
  bench::Generate(doc.PackingList, 100, 5000);
  bench::AddStandard(doc.Containers);
  OptimizeLoad(doc.PackingList, doc.Containers, [&doc] { bench::AddStandard(doc.Containers); });
  TDocument empty;
  const qsizetype library = PlanToWebPage(empty).size();
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray page = PlanToWebPage(doc);
    size = page.size();
    benchmark::DoNotOptimize(page.constData());
  }
  state.counters["plan_bytes"] = static_cast<double>(size - library);
  state.counters["containers"] = doc.Containers.Count();
}
BENCHMARK(BM_WebPageOf5000Packages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
