/*
 * Computes what the two analysis views draw, the floor load as height samples and the free space
 * as boxes. InstallAnalysisViews stores both as lambdas in the scene's hooks. WeightSample turns
 * the ratio from RelativeCellLoad, which goes through all packages of the list for one floor cell,
 * into height and colour. Package and container sizes are in millimetres, sample points and scene
 * nodes in metres.
 */
#include "view3d/analysisviews.h"
#include "model/document.h"
#include "model/space.h"
#include "optimizer/freespace.h"
#include "view3d/loadscene.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double Cell = 50; // mm

// Share of the cell's span [c, c + 50) that [lo, lo + extent) covers.
double Cover(double c, double lo, double extent) {
  // With c = 100, lo = 120 and extent = 300 the overlap runs from 120 to 150, a share of 0.6.
  const double from = std::max(c, lo), to = std::min(c + Cell, lo + extent);
  return to > from ? (to - from) / Cell : 0;
}
} // namespace

double RelativeCellLoad(const TPackingList &list, const TContainer &container, float x, float y) {
  const double cx = 1000.0 * x, cz = 1000.0 * y;
  double load = 0;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items()) {
      float ex, ey, ez;
      // The negated tests also skip NaN extents; the load below divides by both.
      if (p->Container != &container || !item->Extents(p->Direction, ex, ey, ez) || !(ex > 0) || !(ez > 0))
        continue;
      const double fx = Cover(cx, p->X, ex), fz = Cover(cz, p->Z, ez);
      if (fx > 0 && fz > 0)
        load += double(p->Weight()) * Cell * Cell / (double(ex) * ez) * fx * fz;
    }
  load = std::max(0.0, load); // negative weights from a file carry nothing
  // 28800 kg over 2400 x 12000 mm gives 2.5 kg per cell.
  const double even = double(container.MaxLoad) / container.Width / container.Length * Cell * Cell;
  if (!(even > 0) || !std::isfinite(even))
    return load > 0 ? std::numeric_limits<double>::infinity() : 0;
  return load / even;
}

THeightFieldNode::TSample WeightSample(const TPackingList &list, const TContainer &container, float x,
                                       float y) {
  const double c = RelativeCellLoad(list, container, x, y);
  THeightFieldNode::TSample s;
  s.Color = c > 1 ? QVector4D(static_cast<float>(std::min(1.0, 5 * (c - 1))), 0, 0, 1)
                  : QVector4D(static_cast<float>(c), static_cast<float>(c), 1, 1);
  // Dividing by 2000 halves the height and converts it to metres.
  s.Height = static_cast<float>(-std::min(c, 2.0) * std::max(0.0f, container.Height) / 2000);
  return s;
}

void BuildXRayBoxes(TLoadScene &scene, TContainer &container) {
  TDocument *doc = scene.Document();
  TContainerScene *s = TLoadScene::ContainerScene(container);
  if (!doc || !s)
    return;
  ComputeFreeSpace(container, doc->PackingList);
  // Clearing before the test below removes the old boxes even when there is no free space result.
  scene.ClearXRay(container);
  if (!container.FreeSpace)
    return;
  for (const auto &free : container.FreeSpace->Boxes()) {
    const TBox &b = *free;
    auto box = std::make_unique<TBoxNode>(QStringLiteral("XRay"));
    box->Material = QStringLiteral("Xray");
    box->Position = QVector3D(b.X + b.DX / 2, b.Y + b.DY / 2, b.Z + b.DZ / 2) / 1000;
    // The clamp keeps a box thinner than the gap from getting a negative size.
    box->Size = QVector3D(std::max(0.0f, b.DX / 1000 - 0.000001f), std::max(0.0f, b.DY / 1000 - 0.0001f),
                          std::max(0.0f, b.DZ / 1000 - 0.0001f));
    s->XRayCubes.push_back(s->PackageFrame->AddChild(std::move(box)));
  }
}

void InstallAnalysisViews(TLoadScene &scene) {
  scene.BuildXRay = [&scene](TContainer &c) { BuildXRayBoxes(scene, c); };
  scene.LoadHeight = [&scene](TContainer &c, float x, float y) {
    return scene.Document() ? WeightSample(scene.Document()->PackingList, c, x, y)
                            : THeightFieldNode::TSample();
  };
}
