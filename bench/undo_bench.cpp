// Undo and redo of one hand move on a plan of 5,000 packages: restoring the
// plan from its snapshot and rebuilding the scene's package objects (and
// their collisions). No OpenGL. Also the cost of taking one snapshot (what a
// press in the 3D view pays).
#include "app/planhistory.h"
#include "model/document.h"
#include "view3d/loadscene.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 5,000 cartons of 400 x 300 x 250 mm in five items, stacked in rows in two 40'
// high cubes (2,500 each: 5 across, 25 along, 20 high).
void Build(TDocument &doc) {
  TContainer *containers[2];
  for (TContainer *&c : containers) {
    c = doc.Containers.AddNew();
    c->Width = 2350, c->Height = 2695, c->Length = 12032, c->MaxLoad = 26500;
  }
  for (int k = 0; k < 5; ++k) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = 400, item->Depth = 300, item->Height = 130;
    item->Weight = 8;
    item->Description = QStringLiteral("Carton %1").arg(k + 1);
    item->ColorIndex = k;
    for (int i = 0; i < 1000; ++i) {
      const int n = k * 1000 + i, inContainer = n % 2500;
      auto *p = new TPackage(item, containers[n / 2500]);
      p->X = 450.0f * (inContainer % 5), p->Z = 320.0f * (inContainer / 5 % 25),
      p->Y = 130.0f * (inContainer / 125);
    }
  }
}

void BM_UndoRedoMove(benchmark::State &state) {
  TDocument doc;
  Build(doc);
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  TPlanHistory history([&](const TPlanSnapshot &plan) {
    if (plan.Restore(doc))
      scene.LayOutContainers();
    scene.RefreshScene(true, true);
  });
  auto before = std::make_shared<const TPlanSnapshot>(doc);
  doc.PackingList[2]->Package(500)->Z += 10;
  history.Record(QStringLiteral("Move"), before, std::make_shared<const TPlanSnapshot>(doc));
  for (auto _ : state) {
    history.Stack().undo();
    history.Stack().redo();
  }
  if (doc.PackingList.PackageCount() != 5000 || history.Stack().index() != 1)
    state.SkipWithError("the plan did not come back");
  state.counters["packages"] = 5000;
}
BENCHMARK(BM_UndoRedoMove)->Unit(benchmark::kMillisecond);

void BM_SnapshotAtPress(benchmark::State &state) {
  TDocument doc;
  Build(doc);
  for (auto _ : state) {
    TPlanSnapshot snapshot(doc);
    benchmark::DoNotOptimize(snapshot.ByteSize());
  }
  state.counters["bytes"] = static_cast<double>(TPlanSnapshot(doc).ByteSize());
}
BENCHMARK(BM_SnapshotAtPress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
