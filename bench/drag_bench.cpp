// One step of dragging 200 selected packages across a container of 1,000:
// snapping, elevation, new objects and their collisions. No OpenGL.
#include "model/document.h"
#include "view3d/loadscene.h"
#include "view3d/placementcontroller.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewmath.h"
#include <benchmark/benchmark.h>

namespace {

// 1,000 cartons of 200 x 200 x 200 mm on a 10 x 10 grid, ten high, in a 40'
// high cube; the 200 of the two top layers are selected.
void Build(TDocument &doc) {
  TContainer *c = doc.Containers.AddNew();
  c->Width = 2350, c->Height = 2695, c->Length = 12032, c->MaxLoad = 26500;
  auto *item = new TPackingListItem(&doc.PackingList);
  item->Width = item->Height = item->Depth = 200;
  item->Weight = 10;
  for (int layer = 0; layer < 10; ++layer)
    for (int i = 0; i < 100; ++i) {
      auto *p = new TPackage(item, c);
      p->X = 220.0f * (i % 10), p->Y = 200.0f * layer, p->Z = 220.0f * (i / 10);
      p->SetSelected(layer >= 8);
    }
}

QPointF Pixel(const TLoadScene &scene, const TViewController &camera, const QVector3D &world) {
  const QMatrix4x4 m =
      ProjectionMatrix(scene.Camera(), camera.FieldOfView, camera.ViewWidth, camera.ViewHeight) *
      scene.Camera().ViewMatrix();
  const QVector3D ndc = m.map(world);
  return {(ndc.x() + 1) / 2 * camera.ViewWidth, camera.ViewHeight - (ndc.y() + 1) / 2 * camera.ViewHeight};
}

void BM_DragStep(benchmark::State &state) {
  TDocument doc;
  Build(doc);
  TLoadScene scene(&doc);
  TViewController camera(scene);
  camera.ViewWidth = 1280, camera.ViewHeight = 800;
  TPlacementController placement(scene, camera);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  camera.StartFlight(TStandardView::Top);
  camera.FinishFlight();
  TPackage *grabbed = doc.PackingList[0]->Package(900); // top layer, first corner
  const QVector3D top = TLoadScene::ContainerScene(*grabbed->Container)
                            ->FrameObject->LocalToAbsolute(QVector3D(100, 2000, 100) / 1000);
  const QPointF press = Pixel(scene, camera, top);
  placement.Press(press, false);
  int step = 0;
  for (auto _ : state) {
    // Back and forth along the container, 3 m each way.
    const double offset = 40.0 + (step++ % 2) * 60.0;
    placement.Move(press + QPointF(offset, offset));
  }
  if (!placement.Dragging() || placement.CurrentPackage() != grabbed || grabbed->X == 0)
    state.SkipWithError("the press did not start a drag of the selection");
  state.counters["selected"] = 200;
  placement.Release(false);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
