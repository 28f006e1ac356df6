// Opening a pattern file of one block of 100 x 10 x 100 packages the way the
// window does: read it, lay out the containers, build the scene with its
// collisions twice (opening, then the check whether to optimize), then close
// the plan. No OpenGL.
#include "formats/patternfile.h"
#include "formats/ptnbuilder.h"
#include "model/document.h"
#include "view3d/loadscene.h"
#include <benchmark/benchmark.h>

namespace {

// Block sizes in cm: 100 across, 10 high, 100 along fill the container.
QByteArray BlockFile(quint16 across, quint16 high, quint16 along) {
  TPtnBuilder b;
  b.Name("Container").Container(1200, 240, 260);
  TPtnBuilder::TBlock block;
  block.Depth = 1200.0f / along, block.Width = 240.0f / across, block.Height = 260.0f / high,
  block.Weight = 1;
  block.Nx = across, block.Ny = high, block.Nz = along;
  return b.Block("Box", block).End().Bytes;
}

void BM_OpenPatternFile(benchmark::State &state) {
  const auto across = static_cast<quint16>(state.range(0)), high = static_cast<quint16>(state.range(1)),
             along = static_cast<quint16>(state.range(2));
  const QByteArray bytes = BlockFile(across, high, along);
  int packages = 0;
  for (auto _ : state) {
    TDocument doc;
    ReadPatternBytes(bytes, doc);
    TLoadScene scene(&doc);
    scene.LayOutContainers();
    scene.RefreshScene(true, true);
    scene.RefreshScene(true, true);
    packages = doc.PackingList.PackageCount();
    doc.PackingList.Clear();
  }
  if (packages != across * high * along)
    state.SkipWithError("packages were lost");
  state.counters["packages"] = packages;
}
BENCHMARK(BM_OpenPatternFile)
    ->Args({100, 10, 100})
    ->Args({1000, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
