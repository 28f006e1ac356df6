// Reading a large container type library, as every start does: 40,000 types
// written by the program itself, then read into an empty library.
#include "model/container.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The running number keeps every description distinct, while the sizes repeat at different
// periods. Type 39999 falls in Group 19 and measures 2499 x 2399 x 10999 with a load of 20399.
QByteArray LibraryBytes(int count) {
  TContainerTypes types;
  for (int i = 0; i < count; ++i)
    types.Add(std::make_unique<TContainerType>(QStringLiteral("Group %1").arg(i % 20),
                                               QStringLiteral("Type %1").arg(i), 2000.0f + i % 500,
                                               2300.0f + i % 300, 6000.0f + i % 7000, 20000.0f + i % 900));
  return ContainerTypesToXml(types, true);
}

// The bytes are made once, outside the timing. Document and libraries are new in each pass, so
// their construction and destruction are timed too.
void BM_ReadContainerTypes(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  const QByteArray bytes = LibraryBytes(count);
  int read = 0;
  for (auto _ : state) {
    TDocument doc;
    TLibraries libraries;
    ReadXml(bytes, QStringLiteral("types.containertypes"), doc, libraries);
    read = libraries.ContainerTypes.Count();
  }
  // ReadXml's own result is not looked at; a failed or partial read shows up here as a wrong
  // count.
  if (read != count)
    state.SkipWithError("types were lost or doubled");
  state.counters["types"] = read;
}
BENCHMARK(BM_ReadContainerTypes)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
