// 3D view timings on generated loads of 5,000, 20,000 and 100,000 packages:
// a full scene refresh (objects and collisions), building the scene's
// geometry, the scene fingerprint every frame takes, and rendered frames at
// 1280 x 800, with the scene unchanged (the camera moving) and right after a
// change. Each reports the process's peak memory so far (run one size alone
// with --benchmark_filter for its own).
// With --pictures DIR it saves top and angle pictures instead (for a look).
#include "model/document.h"
#include "view3d/loadscene.h"
#include "view3d/offscreen.h"
#include "view3d/renderer.h"
#include "view3d/viewcontroller.h"
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

// Peak resident memory of the process so far, in MB.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// 40' standard container.
constexpr float Width = 2330, Height = 2389, Length = 12015;

// Fills containers shelf by shelf with packages of twenty kinds (boxes,
// pallets, cylinders), a deterministic load of count packages.
void Generate(TDocument &doc, int count) {
  std::uint64_t state = 0x5eed;
  const auto next = [&state](int lo, int hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
  };
  std::vector<TPackingListItem *> items;
  for (int i = 0; i < 20; ++i) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = 10.0f * next(30, 80);
    item->Height = 10.0f * next(30, 80);
    item->Depth = 10.0f * next(30, 80);
    item->ColorIndex = i;
    const int kind = next(0, 9);
    if (kind == 0) {
      item->Shape = ShapeCylinder;
      item->Depth = item->Width;
    } else if (kind == 1) {
      item->Shape = ShapePallet;
      item->BaseHeight = 150;
    }
    items.push_back(item);
  }
  TContainer *c = nullptr;
  float x = 0, y = 0, z = Length, rowDepth = 0, layerHeight = 0;
  for (int n = 0; n < count; ++n) {
    TPackingListItem *item = items[static_cast<std::size_t>(n / 25 % 20)];
    if (x + item->Width > Width) {
      x = 0;
      y += layerHeight;
      layerHeight = 0;
    }
    if (y + item->Height > Height) {
      y = 0;
      z += rowDepth;
      rowDepth = 0;
    }
    if (!c || z + item->Depth > Length) {
      c = doc.Containers.AddNew();
      c->Width = Width;
      c->Height = Height;
      c->Length = Length;
      x = y = z = 0;
      rowDepth = layerHeight = 0;
    }
    auto *p = new TPackage(item, c);
    p->X = x;
    p->Y = y;
    p->Z = z;
    if (n % 40 == 39)
      p->Z += 100; // a few overlaps (and cuts at the door) for the collision update
    x += item->Width;
    layerHeight = std::max(layerHeight, item->Height);
    rowDepth = std::max(rowDepth, item->Depth);
  }
}

// A generated load with all objects built and the camera at a standard view.
struct TLoadedScene {
  TDocument Doc;
  TLoadScene Scene{&Doc};
  TViewController Controller{Scene};
  TLoadedScene(int count, TStandardView view) {
    Generate(Doc, count);
    Scene.LayOutContainers();
    Scene.RefreshScene(true, true);
    Controller.StartFlight(view);
    Controller.FinishFlight();
  }
  TFrameInput Frame(QSize size) const {
    TFrameInput frame;
    frame.Root = &Scene.Root();
    frame.Camera = &Scene.Camera();
    frame.Materials = &Scene.Materials();
    frame.Width = size.width();
    frame.Height = size.height();
    return frame;
  }
};

void BM_RefreshScene(benchmark::State &state) {
  TDocument doc;
  Generate(doc, static_cast<int>(state.range(0)));
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  int collisions = 0;
  for (auto _ : state) {
    scene.RefreshScene(true, true);
    benchmark::ClobberMemory();
  }
  for (TPackingListItem *item : doc.PackingList.List())
    for (TPackage *p : item->Items())
      collisions += p->Collisions.Count();
  state.counters["containers"] = doc.Containers.Count();
  state.counters["collision_entries"] = collisions;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_RefreshScene)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The refresh after Optimize is cancelled half-way: every second package is
// parked on one spot in front of the first container.
void BM_RefreshHalfParked(benchmark::State &state) {
  TDocument doc;
  Generate(doc, static_cast<int>(state.range(0)));
  int n = 0;
  for (TPackingListItem *item : doc.PackingList.List())
    for (TPackage *p : item->Items())
      if (n++ % 2) {
        p->Container = doc.Containers[0];
        p->X = p->Y = 0;
        p->Z = UnplacedMarker - p->ExtentZ();
      }
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  for (auto _ : state) {
    scene.RefreshScene(true, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RefreshHalfParked)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What changes between two measured frames.
enum TFrameChange {
  CameraMoves,  // the scene stays, the camera moves a millimetre: the usual frame of a flight or orbit
  PackageTurns, // one package changes colour: the frame after an edit or a selection
};

// Args: packages, view (0 top, 1 angle), TFrameChange; frames of size.
void RenderFrames(benchmark::State &state, QSize size) {
  TLoadedScene load(static_cast<int>(state.range(0)),
                    state.range(1) == 0 ? TStandardView::Top : TStandardView::Angle);
  const auto change = static_cast<TFrameChange>(state.range(2));

  QOffscreenSurface surface;
  surface.setFormat(LoadViewSurfaceFormat());
  surface.create();
  QOpenGLContext context;
  context.setFormat(LoadViewSurfaceFormat());
  if (!context.create() || !context.makeCurrent(&surface)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  QOpenGLFramebufferObject fbo(size, format);
  fbo.bind();
  TSceneRenderer renderer;
  QString error;
  if (!renderer.Initialize(&error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  const TFrameInput frame = load.Frame(size);
  // The software driver compiles its shader variants on first use: not a frame's cost.
  for (int i = 0; i < 2; ++i)
    renderer.Render(frame);
  context.functions()->glFinish();
  TCameraNode &camera = load.Scene.Camera();
  TSceneNode *package = TLoadScene::PackageObject(*load.Doc.PackingList.List().front()->Items().front());
  const QString material = package->Material;
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (change == CameraMoves)
      camera.Position += QVector3D(odd ? 0.001f : -0.001f, 0, 0);
    else
      package->Material = odd ? QStringLiteral("PackageSelected") : material;
    renderer.Render(frame);
    context.functions()->glFinish();
  }
  state.counters["draw_calls"] = renderer.LastDrawCalls();
  state.counters["peak_MB"] = PeakMegabytes();
  renderer.Release();
  fbo.release();
  context.doneCurrent();
}
void BM_RenderFrame(benchmark::State &state) {
  RenderFrames(state, {1280, 800});
}
// The same frames at 128 x 80: what is left is the driver's work per vertex
// and primitive, which no saving of pixels can reduce.
void BM_RenderTinyFrame(benchmark::State &state) {
  RenderFrames(state, {128, 80});
}
// The CPU half of a frame after a change: world-space geometry with lighting.
void BM_BuildFrameGeometry(benchmark::State &state) {
  TLoadedScene load(static_cast<int>(state.range(0)), TStandardView::Top);
  const TFrameInput frame = load.Frame({1280, 800});
  TFrameGeometry geometry;
  // The renderer rebuilds into the buffers of the build before; the very
  // first build of a large scene pays a page fault per fresh page on top.
  geometry.Build(frame);
  for (auto _ : state) {
    geometry.Build(frame);
    benchmark::DoNotOptimize(geometry.Vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(geometry.Vertices.size());
  state.counters["indices"] = static_cast<double>(geometry.Indices.size());
  state.counters["opaque_triangles"] = static_cast<double>(geometry.OpaqueCount / 3);
  state.counters["hidden_edges"] = static_cast<double>(geometry.EdgeCount / 2);
  state.counters["peak_MB"] = PeakMegabytes();
}
// The walk every frame makes to learn whether the scene changed.
void BM_SceneFingerprint(benchmark::State &state) {
  TLoadedScene load(static_cast<int>(state.range(0)), TStandardView::Top);
  TSceneFingerprint fingerprint;
  for (auto _ : state) {
    fingerprint.Take(&load.Scene.Root(), &load.Scene.Materials());
    benchmark::DoNotOptimize(fingerprint.Digest);
  }
}
BENCHMARK(BM_SceneFingerprint)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BuildFrameGeometry)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{5000, 20000, 100000}, {0, 1}, {CameraMoves, PackageTurns}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTinyFrame)
    ->ArgsProduct({{20000, 100000}, {1}, {CameraMoves}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int SavePictures(const char *dir) {
  for (int count : {60, 5000, 20000}) {
    for (const char *view : {"top", "angle", "front", "left"}) {
      TDocument doc;
      Generate(doc, count);
      const QString file =
          QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(dir)).arg(count).arg(view);
      QString error;
      if (RenderDocumentPicture(doc, view, {1280, 800}, file, &error) != 0) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
      }
    }
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0)
    return SavePictures(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
