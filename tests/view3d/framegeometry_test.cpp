// What the frame geometry leaves out of a packed load: faces packages hide
// from each other, edges two packages share, and faces turned away from the
// camera. None of it may be anything a camera outside the boxes could see.
#include "fixture.h"
#include "view3d/boxoverlaps.h"
#include "view3d/framegeometry.h"
#include "view3d/viewcontroller.h"
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

TAlignedBox Box(std::array<float, 3> lo, std::array<float, 3> hi, bool edges = true) {
  return {lo, hi, edges};
}

std::uint16_t EdgesOfLoFace(int axis) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  std::uint16_t bits = 0;
  for (int k = 0; k < 2; ++k)
    bits |= std::uint16_t(1u << TBoxOverlaps::EdgeBit(u, k, 0) | 1u << TBoxOverlaps::EdgeBit(v, 0, k));
  return bits;
}

TEST(BoxOverlaps, BoxesSideBySideHideTheFacesBetweenThemAndShareTheirEdges) {
  constexpr float Tolerance = 0.0005f, Gap = 0.0003f;
  for (int axis = 0; axis < 3; ++axis) {
    const auto shifted = [axis](std::array<float, 3> p, float by) {
      p[static_cast<std::size_t>(axis)] += by;
      return p;
    };
    const TAlignedBox a = Box({0, 0, 0}, {1, 1, 1});
    const TAlignedBox b = Box(shifted({0, 0, 0}, 1 + Gap), shifted({1, 1, 1}, 1 + Gap));
    const std::uint8_t hiFace = 1u << TBoxOverlaps::FaceBit(axis, 1),
                       loFace = 1u << TBoxOverlaps::FaceBit(axis, 0);

    TBoxOverlaps o = TBoxOverlapFinder().Find({b, a}, Tolerance); // order does not matter
    EXPECT_EQ(o.HiddenFaces, (std::vector<std::uint8_t>{loFace, hiFace})) << axis;
    EXPECT_EQ(o.DuplicateEdges, (std::vector<std::uint16_t>{EdgesOfLoFace(axis), 0})) << axis;

    // A row of three: the middle one hides both faces and keeps the edges it
    // shares with the first.
    const TAlignedBox c = Box(shifted({0, 0, 0}, 2 + 2 * Gap), shifted({1, 1, 1}, 2 + 2 * Gap));
    o = TBoxOverlapFinder().Find({a, b, c}, Tolerance);
    EXPECT_EQ(o.HiddenFaces, (std::vector<std::uint8_t>{hiFace, std::uint8_t(hiFace | loFace), loFace}));
    EXPECT_EQ(o.DuplicateEdges, (std::vector<std::uint16_t>{0, EdgesOfLoFace(axis), EdgesOfLoFace(axis)}));

    // Nothing is hidden when the faces differ, lie too far apart or the boxes
    // overlap; a box without edges leaves the other its own.
    std::array<float, 3> narrow{1, 1, 1};
    narrow[static_cast<std::size_t>((axis + 1) % 3)] = 0.9f;
    for (const TAlignedBox &second : {Box(shifted({0, 0, 0}, 1 + Gap), shifted(narrow, 1 + Gap)),
                                      Box(shifted({0, 0, 0}, 1.002f), shifted({1, 1, 1}, 1.002f)),
                                      Box(shifted({0, 0, 0}, 0.5f), shifted({1, 1, 1}, 0.5f))}) {
      o = TBoxOverlapFinder().Find({a, second}, Tolerance);
      EXPECT_EQ(o.HiddenFaces, (std::vector<std::uint8_t>{0, 0})) << axis;
      EXPECT_EQ(o.DuplicateEdges, (std::vector<std::uint16_t>{0, 0})) << axis;
    }
    TAlignedBox plain = a;
    plain.Edges = false;
    o = TBoxOverlapFinder().Find({plain, b}, Tolerance);
    EXPECT_EQ(o.HiddenFaces, (std::vector<std::uint8_t>{hiFace, loFace}));
    EXPECT_EQ(o.DuplicateEdges, (std::vector<std::uint16_t>{0, 0}));
  }
}

// A 20' container, alone or with a 3 x 3 x 3 block of 700 mm cubes in a
// corner, and a drum.
struct TLoad {
  TDocument Doc;
  TContainer *Container = AddContainer(Doc);
  TLoadScene Scene{&Doc};
  TViewController Controller{Scene};
  explicit TLoad(bool cubes, bool drum = false) {
    if (drum) // upright, beside the cubes
      Place(AddItem(Doc, 200, 600, 200, ShapeCylinder), Container, 2110, 0, 0);
    if (cubes) {
      TPackingListItem *item = AddItem(Doc, 700, 700, 700);
      for (int i = 0; i < 27; ++i)
        Place(item, Container, 700.0f * (i % 3), 700.0f * (i / 3 % 3), 700.0f * (i / 9));
    }
    Scene.LayOutContainers();
    Scene.RefreshScene(true, true);
    Controller.StartFlight(TStandardView::Angle);
    Controller.FinishFlight();
  }
  TFrameGeometry Geometry() const {
    TFrameInput f;
    f.Root = &Scene.Root();
    f.Camera = &Scene.Camera();
    f.Materials = &Scene.Materials();
    TFrameGeometry g;
    g.Build(f);
    return g;
  }
};

TEST(FrameGeometry, APackedBlockDrawsItsOuterFacesAndEachEdgeOnce) {
  const TFrameGeometry empty = TLoad(false).Geometry(), block = TLoad(true).Geometry();
  // 6 sides of 3 x 3 faces, two triangles each; 4 x 4 lines of 3 edges along each axis.
  EXPECT_EQ(block.OpaqueCount - empty.OpaqueCount, 6u * 9 * 2 * 3);
  EXPECT_EQ(block.EdgeCount - empty.EdgeCount, 3u * 16 * 3 * 2);
}

// Every opaque triangle turned towards the eye is among those drawn; of
// those along the axes, none turned away is.
TEST(FrameGeometry, FrontRangesHoldEveryFaceTurnedTowardsTheCamera) {
  TLoad load(true, true);
  const TFrameGeometry g = load.Geometry();
  const struct {
    QVector3D Eye, View;
    bool Parallel;
  } cameras[] = {{{-5, 8, -6}, {1, -1, 1}, false},
                 {{1.5f, 20, 1.5f}, {0, -1, 0}, false},
                 {{1.5f, 1.5f, 1.5f}, {1, 0, 0}, false},
                 {{0, 0, 0}, QVector3D(1, -2, 3).normalized(), true},
                 {{0, 0, 0}, {0, 0, -1}, true}};
  for (const auto &c : cameras) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    g.FrontRanges(c.Eye, c.View, c.Parallel, ranges);
    std::vector<char> drawn(g.Indices.size(), 0);
    for (const auto &[first, count] : ranges) {
      ASSERT_LE(first + count, g.OpaqueFirst + g.OpaqueCount);
      std::fill(drawn.begin() + static_cast<std::ptrdiff_t>(first),
                drawn.begin() + static_cast<std::ptrdiff_t>(first + count), 1);
    }
    for (std::size_t t = g.OpaqueFirst; t < g.OpaqueFirst + g.OpaqueCount; t += 3) {
      const auto at = [&](std::size_t k) {
        const auto &v = g.Vertices[g.Indices[t + k]];
        return QVector3D(v.X, v.Y, v.Z);
      };
      const QVector3D normal = QVector3D::crossProduct(at(1) - at(0), at(2) - at(0));
      const float towards = QVector3D::dotProduct(normal, c.Parallel ? -c.View : c.Eye - at(0));
      if (towards > 1e-6f)
        EXPECT_TRUE(drawn[t]) << "a face turned towards the camera is missing";
      else if (towards < -1e-6f && t >= g.FacingFirst)
        EXPECT_FALSE(drawn[t]) << "a face turned away along the axes is drawn";
    }
  }
}

// Hidden edges are drawn while the packages show a few pixels wide, in
// perspective and in parallel projection, and left out far away and out of
// view.
TEST(FrameGeometry, HiddenEdgesOfPackagesTooSmallOnScreenOrOutOfViewAreLeftOut) {
  const TFrameGeometry g = TLoad(true).Geometry();
  ASSERT_FALSE(g.EdgeRuns.empty());
  const auto drawn = [&g](float distance, bool parallel, float lookingAt = 0) {
    QMatrix4x4 view, projection;
    view.lookAt(QVector3D(1, 1, 1) * distance, QVector3D(1, 1, 1) * lookingAt, QVector3D(0, 1, 0));
    if (parallel)
      projection.ortho(-distance, distance, -distance, distance, 0.1f, 100000);
    else
      projection.perspective(45, 1.6f, 0.1f, 100000);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    g.EdgeRanges(view, projection, 800, 3, ranges);
    std::size_t count = 0;
    for (const auto &[first, n] : ranges) {
      EXPECT_GE(first, g.EdgeFirst);
      EXPECT_LE(first + n, g.EdgeFirst + g.EdgeCount);
      count += n;
    }
    return count;
  };
  for (bool parallel : {false, true}) {
    // 700 mm cubes 10 m away span dozens of pixels; 2 km away a fraction of one.
    EXPECT_EQ(drawn(10, parallel), g.EdgeCount) << parallel;
    EXPECT_EQ(drawn(2000, parallel), 0u) << parallel;
    EXPECT_EQ(drawn(10, parallel, 20), 0u) << parallel; // looking away
  }
}

} // namespace
