// Picking, selecting, dragging and turning by hand, driven with view pixels
// computed from the camera's projection; no OpenGL.
#include "fixture.h"
#include "view3d/analysisviews.h"
#include "view3d/placementcontroller.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewmath.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

struct PlacementFixture : ::testing::Test {
  TDocument doc;
  TContainer *c1 = AddContainer(doc);
  TLoadScene scene{&doc};
  TViewController camera{scene};
  TPlacementController placement{scene, camera};
  int modified = 0;

  void SetUp() override {
    camera.ViewWidth = 1000;
    camera.ViewHeight = 800;
    placement.Modified = [this] { ++modified; };
  }
  // Lays out, builds the scene and puts the camera at a standard view.
  void Show(TStandardView view = TStandardView::Top) {
    scene.LayOutContainers();
    scene.RefreshScene(true, true);
    scene.SetCurrentContainer(0);
    ASSERT_TRUE(camera.StartFlight(view));
    camera.FinishFlight();
  }
  // The view pixel where a world point is drawn.
  QPointF Pixel(const QVector3D &world) const {
    const QMatrix4x4 m =
        ProjectionMatrix(scene.Camera(), camera.FieldOfView, camera.ViewWidth, camera.ViewHeight) *
        scene.Camera().ViewMatrix();
    const QVector3D ndc = m.map(world);
    return {(ndc.x() + 1) / 2 * camera.ViewWidth, camera.ViewHeight - (ndc.y() + 1) / 2 * camera.ViewHeight};
  }
  // The pixel of a point in a container's frame (mm).
  QPointF PixelIn(const TContainer *c, float x, float y, float z) const {
    return Pixel(TLoadScene::ContainerScene(*c)->FrameObject->LocalToAbsolute(QVector3D(x, y, z) / 1000));
  }
  // The top centre of a package, where a click picks it.
  QPointF Top(const TPackage *p) const {
    return PixelIn(p->Container, p->X + p->ExtentX() / 2, p->Y + p->ExtentY(), p->Z + p->ExtentZ() / 2);
  }
  QVector3D Floor(QPointF pixel) const {
    QVector3D start, dir, hit;
    placement.Ray(pixel, &start, &dir);
    EXPECT_TRUE(IntersectRayPlane(start, dir, QVector3D(), QVector3D(0, 1, 0), &hit));
    return hit;
  }
  // Presses on p and moves the mouse so the floor under it shifts by dx, dz mm.
  void Drag(TPackage *p, double dx, double dz, bool release = true) {
    const QPointF press = Top(p);
    placement.Press(press, false);
    const QVector3D grab = Floor(press);
    placement.Move(press + QPointF(40, 40));
    placement.Move(Pixel(grab + QVector3D(float(dx / 1000), 0, float(dz / 1000))));
    if (release)
      placement.Release(false);
  }
  TPackage *Box(float x, float y, float z, float w = 1200, float h = 500, float d = 1000,
                TContainer *c = nullptr) {
    return Place(AddItem(doc, w, h, d), c ? c : c1, x, y, z);
  }
};

TEST_F(PlacementFixture, ThreePixelsAreAClickFourADrag) {
  TPackage *p = Box(500, 0, 1000);
  Show();
  for (const auto &[pixels, drags] : {std::pair{3.0, false}, std::pair{4.0, true}}) {
    const QPointF press = Top(p);
    placement.Press(press, false);
    placement.Move(press + QPointF(pixels, 0));
    EXPECT_EQ(placement.Dragging(), drags) << pixels;
    placement.Release(false);
  }
}

TEST_F(PlacementFixture, ClickRules) {
  TPackage *a = Box(0, 0, 0), *b = Box(0, 0, 2000), *c = Box(0, 0, 4000);
  Show();
  const auto click = [&](TPackage *p, bool ctrl) {
    const QPointF at = p ? Top(p) : QPointF(2, 2);
    placement.Press(at, ctrl);
    placement.Release(ctrl);
  };
  click(a, false);
  EXPECT_TRUE(a->Selected);
  click(b, true); // Ctrl adds
  EXPECT_TRUE(a->Selected && b->Selected);
  click(b, true); // Ctrl on a selected one leaves it selected
  EXPECT_TRUE(a->Selected && b->Selected);
  click(a, false); // a plain click on one of several keeps only that one
  EXPECT_TRUE(a->Selected && !b->Selected && !c->Selected);
  click(nullptr, false); // empty space deselects
  EXPECT_FALSE(a->Selected);
  EXPECT_EQ(modified, 0); // clicks change no plan
}

// A 20' container: the snap threshold is (2330 + 5918 + 2356) / 100 = 106.04 mm.
TEST_F(PlacementFixture, SnappingToWallsAndBoxes) {
  struct Case {
    const char *name;
    bool walls, boxes;
    float startX, startZ;
    double dx, dz;
    float x, z;     // expected
    bool neighbour; // a box whose right face is at X = 100
  } cases[] = {
      {"80 mm from the left wall snaps", true, true, 500, 1000, -420, 0, 0, 1000, false},
      {"120 mm from the left wall stays", true, true, 500, 1000, -380, 0, 120, 1000, false},
      {"50 mm past the door snaps back", true, true, 500, 4000, 0, 968, 500, 4918, false},
      {"both options off: exactly under the mouse", false, false, 500, 1000, -420, 37.5, 80, 1037.5, false},
      {"a box face nearer than the wall wins", true, true, 500, 3000, -445, 0, 100, 3000, true},
      {"boxes off: the wall", true, false, 500, 3000, -445, 0, 0, 3000, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    doc.PackingList.Clear();
    TPackage *p = Box(k.startX, 0, k.startZ);
    if (k.neighbour)
      Box(-900, 0, 0, 1000, 500, 500); // right face at X = 100, far from p along Z
    placement.Options = {k.walls, k.boxes, false};
    Show();
    Drag(p, k.dx, k.dz);
    EXPECT_NEAR(p->X, k.x, 0.5);
    EXPECT_NEAR(p->Z, k.z, 0.5);
    EXPECT_EQ(p->Y, 0);
  }
  EXPECT_GT(modified, 0);
}

// At exactly equal distance the box face wins: it is offered first.
TEST_F(PlacementFixture, ABoxFaceWinsATieWithAWall) {
  TPackage *p = Box(500, 0, 3000);
  Box(-900, 0, 0, 1000, 500, 500); // right face at X = 100
  Show();
  p->SetSelected(true);
  p->DragStartX = p->X, p->DragStartZ = p->Z;
  double dx = -450, dz = 0; // 50 mm from the wall and from the face
  placement.Snap(*c1, dx, dz);
  EXPECT_EQ(dx, -400);
  placement.Options.MagneticBoxes = false;
  dx = -450;
  placement.Snap(*c1, dx, dz);
  EXPECT_EQ(dx, -500);
}

TEST_F(PlacementFixture, TheSelectionMovesAsOneAndSnapsByItsBoundingBox) {
  TPackage *a = Box(500, 0, 1000), *b = Box(1700, 0, 1000, 500), *c = Box(500, 0, 2500);
  for (TPackage *p : {a, b, c})
    p->SetSelected(true);
  placement.Options = {true, true, false};
  Show();
  // b's right face (2200) comes to 2260 - 2330 = 70 mm from the right wall: the group snaps there.
  Drag(a, 60, 0);
  EXPECT_NEAR(b->X + b->ExtentX(), 2330, 0.5);
  EXPECT_NEAR(a->X, 630, 0.5);
  EXPECT_NEAR(c->X, 630, 0.5);
  EXPECT_TRUE(a->Selected && b->Selected && c->Selected);
}

TEST_F(PlacementFixture, AutomaticElevationRidesOverAStackAndDropsBeyond) {
  Box(1000, 0, 2000, 1000, 500, 1000);
  Box(1000, 500, 2000, 1000, 500, 1000);
  TPackage *p = Box(1000, 0, 0, 500, 500, 500);
  TPackage *floorOnly = Box(0, 0, 4000, 500, 500, 500);
  floorOnly->Item->Flags = BottomMost;
  placement.Options = {false, false, true};
  Show();
  Drag(p, 0, 2200, false);
  EXPECT_NEAR(p->Y, 1000, 0.01);                                // on top of the stack
  placement.Move(Pixel(Floor(Top(p)) + QVector3D(0, 0, 1.5f))); // on, beyond the stack
  placement.Release(false);
  EXPECT_GT(p->Z, 3000);
  EXPECT_EQ(p->Y, 0);
  Drag(floorOnly, 1000, -1800);
  EXPECT_EQ(floorOnly->Y, 0);
  EXPECT_FALSE(floorOnly->Collisions.IsEmpty());
}

TEST_F(PlacementFixture, DraggedNearerAnotherContainerItMovesThereUnderTheMouse) {
  TContainer *c2 = AddContainer(doc);
  TPackage *p = Box(500, 0, 2500);
  placement.Options = {false, false, false};
  int current = -1;
  placement.CurrentContainerChanged = [&](int index) {
    current = index;
    scene.SetCurrentContainer(index);
  };
  Show();
  const QPointF press = Top(p);
  placement.Press(press, false);
  const QVector3D grab = Floor(press);
  const QVector3D centreBefore = TLoadScene::ContainerScene(*c1)->FrameObject->LocalToAbsolute(
      QVector3D(p->X + 600, 0, p->Z + 500) / 1000);
  // The second container lies 1.2 widths along -X.
  const QVector3D shift(-2.8f, 0, 0);
  placement.Move(press + QPointF(40, 0));
  placement.Move(Pixel(grab + shift));
  placement.Release(false);
  EXPECT_EQ(p->Container, c2);
  EXPECT_EQ(current, 1);
  const QVector3D centreAfter = TLoadScene::ContainerScene(*c2)->FrameObject->LocalToAbsolute(
      QVector3D(p->X + 600, 0, p->Z + 500) / 1000);
  EXPECT_NEAR((centreAfter - centreBefore - shift).length(), 0, 0.002);
}

// Snapping looks at the faces of the container the selection lands in: a box
// of the container it leaves, 65 mm from the dragged box's old front, must not
// pull it off the mouse in the other one.
TEST_F(PlacementFixture, CrossingIntoAnotherContainerSnapsOnlyToItsFaces) {
  TContainer *c2 = AddContainer(doc);
  TPackage *p = Box(500, 0, 2500);
  Box(1100, 0, 1435); // its front face at Z = 2435
  placement.Options = {false, true, false};
  placement.CurrentContainerChanged = [&](int index) { scene.SetCurrentContainer(index); };
  Show();
  const QPointF press = Top(p);
  placement.Press(press, false);
  const QVector3D grab = Floor(press);
  placement.Move(press + QPointF(40, 0));
  placement.Move(Pixel(grab + QVector3D(-2.8f, 0, 0)));
  placement.Release(false);
  ASSERT_EQ(p->Container, c2);
  EXPECT_NEAR(p->Z, 2500, 2);
}

TEST_F(PlacementFixture, RubberBandSelectsWhatIsWhollyInsideAndShown) {
  TPackage *a = Box(0, 0, 0, 500, 500, 500), *b = Box(1000, 0, 0, 500, 500, 500);
  TPackage *x = Box(0, 0, 3000, 500, 500, 500), *y = Box(200, 0, 3200, 500, 500, 500); // overlapping pair
  TPackage *far = Box(0, 0, 5000, 500, 500, 500);
  Show();
  scene.UpdateAllCollisions();
  for (TPackage *p : {a, b, x, y, far})
    scene.ApplyPackageMaterial(*p, false);
  TLoadScene::PackageObject(*b)->Visible = false; // as the animation hides it
  const QPointF from = PixelIn(c1, -400, 0, -400), to = PixelIn(c1, 1700, 0, 3900);
  placement.Press(QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())), false);
  placement.Move(QPointF(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
  EXPECT_TRUE(placement.RubberBand());
  EXPECT_TRUE(scene.Lines().Visible);
  placement.Release(false);
  EXPECT_FALSE(scene.Lines().Visible);
  EXPECT_TRUE(a->Selected);
  EXPECT_FALSE(b->Selected);                // hidden
  EXPECT_FALSE(x->Selected || y->Selected); // colliding
  EXPECT_FALSE(far->Selected);              // outside
}

// The front view looks level: a press above the horizon meets no floor.
TEST_F(PlacementFixture, ARayAboveTheHorizonSelectsButMovesNothing) {
  TPackage *p = Box(500, 1800, 1000); // high up, above the eye
  Show(TStandardView::Front);
  const QPointF face = PixelIn(c1, 1100, 2050, 2000);
  placement.Press(face, false);
  EXPECT_TRUE(p->Selected);
  placement.Move(face + QPointF(50, 0));
  placement.Move(face + QPointF(80, 30));
  EXPECT_FALSE(placement.Dragging());
  placement.Release(false);
  EXPECT_EQ(p->X, 500);
  EXPECT_EQ(p->Z, 1000);
  EXPECT_EQ(modified, 0);
}

TEST_F(PlacementFixture, OnlyPackagesInAContainerAreDraggedAndTheAnchorIsTheModelPosition) {
  TPackage *loose = Place(AddItem(doc, 500, 500, 500), nullptr, 100, 0, 100);
  TPackage *out = Box(500, 0, 5418); // sticks 500 mm out of the door
  loose->SetSelected(true);
  placement.Options = {false, false, false};
  Show();
  const QPointF press = Top(out);
  placement.Press(press, true);
  EXPECT_TRUE(out->Selected && loose->Selected);
  placement.Move(press + QPointF(0, 4));
  placement.Move(press); // back where it started: nothing may have jumped
  placement.Release(true);
  EXPECT_NEAR(out->Z, 5418, 0.5);
  EXPECT_NEAR(out->X, 500, 0.5);
  EXPECT_EQ(loose->X, 100);
  EXPECT_EQ(loose->Container, nullptr);
}

TEST_F(PlacementFixture, TurnsAboutTheLowestCornerAndForbiddenOnesAreIgnored) {
  TPackage *p = Box(0, 0, 0, 1200, 500, 800);
  TPackage *fixed = Box(0, 0, 3000, 1200, 500, 800);
  fixed->Item->Flags = NoTurn;
  Show();
  p->SetSelected(true);
  fixed->SetSelected(true);
  EXPECT_TRUE(placement.Turn(TTurnKind::Turn));
  EXPECT_EQ(p->ExtentX(), 800);
  EXPECT_EQ(p->ExtentZ(), 1200);
  EXPECT_EQ(p->X, 0);
  EXPECT_EQ(p->Z, 0);
  EXPECT_EQ(fixed->Direction, 0);
  EXPECT_EQ(modified, 1);
  p->SetSelected(false);
  EXPECT_FALSE(placement.Turn(TTurnKind::Turn)); // only the forbidden one is selected
  EXPECT_EQ(modified, 1);
}

TEST_F(PlacementFixture, HoverHighlightsAndDescribes) {
  TPackage *p = Box(500, 0, 1000, 1200, 800, 1000);
  p->Item->Description = QStringLiteral("Crate");
  p->Item->Weight = 150;
  Show();
  const QString tip = placement.Hover(Top(p));
  EXPECT_EQ(tip, QStringLiteral("Crate\r\n1200 x 1000 x 800 mm\r\n150 kg"));
  EXPECT_EQ(TLoadScene::PackageObject(*p)->Material, QStringLiteral("PackagePick"));
  EXPECT_TRUE(placement.Hover(QPointF(1, 1)).isEmpty());
  EXPECT_NE(TLoadScene::PackageObject(*p)->Material, QStringLiteral("PackagePick"));
}

// A parallel top view: the package under a pixel is picked, a rubber band
// selects what lies inside it, and a drag moves by the floor under the mouse.
TEST_F(PlacementFixture, PickingBandAndDragInOrthographicProjection) {
  TPackage *p = Box(500, 0, 1000, 1200, 800, 1000), *q = Box(500, 0, 3500, 500, 500, 500);
  camera.SetOrthographic(true);
  Show();
  EXPECT_FALSE(placement.Hover(Top(p)).isEmpty());
  EXPECT_EQ(placement.CurrentPackage(), p);
  EXPECT_TRUE(placement.Hover(PixelIn(c1, 2100, 0, 2500)).isEmpty()); // beside it, on the floor
  placement.Hover(Top(q));
  EXPECT_EQ(placement.CurrentPackage(), q);

  const QPointF from = PixelIn(c1, 300, 0, 3300), to = PixelIn(c1, 1200, 0, 4200);
  placement.Press(QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())), false);
  placement.Move(QPointF(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
  placement.Release(false);
  EXPECT_TRUE(q->Selected);
  EXPECT_FALSE(p->Selected);

  Drag(p, 300, 0);
  EXPECT_NEAR(p->X, 800, 1);
  EXPECT_NEAR(p->Z, 1000, 1);
}

// The weight view's cell values against their worked figures.
TEST(AnalysisViews, WeightCells) {
  TDocument doc;
  TContainer *c = AddContainer(doc); // 2330 x 5918, 21687 kg
  TPackingListItem *item = AddItem(doc, 1000, 1000, 1000);
  item->Weight = 1000;
  Place(item, c, 0, 0, 0);
  const double even = 21687.0 / 2330 / 5918 * 2500;
  EXPECT_NEAR(RelativeCellLoad(doc.PackingList, *c, 0.1f, 0.1f), 1000.0 * 2500 / 1e6 / even, 1e-6);
  const THeightFieldNode::TSample under = WeightSample(doc.PackingList, *c, 0.1f, 0.1f);
  EXPECT_NEAR(under.Height, -(2.5 / even) * 2.356 / 2, 1e-4); // c about 0.64
  const THeightFieldNode::TSample beside = WeightSample(doc.PackingList, *c, 2.0f, 3.0f);
  EXPECT_EQ(beside.Height, 0);
  EXPECT_EQ(beside.Color, QVector4D(0, 0, 1, 1));

  // c = 1.1 and c = 3: dark red at 0.55 of the height, full red at full height.
  for (const auto &[factor, red, height] : {std::tuple{1.1, 0.5f, 0.55f}, std::tuple{3.0, 1.0f, 1.0f}}) {
    item->Weight = static_cast<float>(factor * even * 1e6 / 2500);
    const THeightFieldNode::TSample s = WeightSample(doc.PackingList, *c, 0.1f, 0.1f);
    EXPECT_NEAR(s.Color.x(), red, 1e-3);
    EXPECT_NEAR(s.Height, -height * 2.356f, 1e-3);
  }
  // Evenly at the maximum: white at half height.
  item->Weight = static_cast<float>(even * 1e6 / 2500);
  const THeightFieldNode::TSample full = WeightSample(doc.PackingList, *c, 0.1f, 0.1f);
  EXPECT_NEAR(full.Color.x(), 1, 1e-4);
  EXPECT_NEAR(full.Height, -2.356f / 2, 1e-4);
  // No payload: any load is full red at full height, never NaN.
  c->MaxLoad = 0;
  const THeightFieldNode::TSample none = WeightSample(doc.PackingList, *c, 0.1f, 0.1f);
  EXPECT_EQ(none.Color, QVector4D(1, 0, 0, 1));
  EXPECT_NEAR(none.Height, -2.356f, 1e-4);
  EXPECT_EQ(WeightSample(doc.PackingList, *c, 2.0f, 3.0f).Height, 0);
}

TEST(AnalysisViews, XRayShowsTheFreeSpace) {
  TDocument doc;
  TContainer *c = AddContainer(doc, 1000, 1000, 2000);
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  BuildXRayBoxes(scene, *c);
  ASSERT_EQ(TLoadScene::ContainerScene(*c)->XRayCubes.size(), 1u);
  EXPECT_NEAR(TLoadScene::ContainerScene(*c)->XRayCubes[0]->Size.z(), 2 - 0.0001f, 1e-5);
  Place(AddItem(doc, 1000, 1000, 2000), c, 0, 0, 0);
  BuildXRayBoxes(scene, *c);
  EXPECT_TRUE(TLoadScene::ContainerScene(*c)->XRayCubes.empty());
}

} // namespace
