/*
 * Builds small documents of containers and packages, has a TLoadScene turn them into a tree of
 * nodes, and compares positions, sizes, materials and parents with values worked out by hand.
 * Documents count in millimetres, the scene in metres. LayOutContainers comes first because it
 * makes the container frames; RefreshScene then hangs the package objects under them. The checks
 * reach container and package nodes through the document, by TLoadScene::ContainerScene and BoxOf.
 * The segregation table is shared by the whole process, so a test that fills it has to empty it
 * again.
 */
#include "fixture.h"
#include "model/itemcolours.h"
#include "model/libraries.h"
#include "view3d/materials.h"
#include "view3d/offscreen.h"
#include "view3d/viewmath.h"
#include <gtest/gtest.h>
#include <limits>

using namespace view3dtest;

namespace {

// In metres, so 0.1 mm: wide enough for float rounding, yet narrower than the 0.3 mm by which
// package boxes are drawn smaller.
constexpr float Eps = 1e-4f;

void ExpectNear(const QVector3D &a, const QVector3D &b, float eps = Eps) {
  EXPECT_NEAR(a.x(), b.x(), eps);
  EXPECT_NEAR(a.y(), b.y(), eps);
  EXPECT_NEAR(a.z(), b.z(), eps);
}

// A scene on one 20' container, laid out.
struct SceneFixture : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the container needs the document,
  // and the scene must go before the document it points to.
  TDocument doc;
  TContainer *c = AddContainer(doc);
  TLoadScene scene{&doc};
  void SetUp() override { scene.LayOutContainers(); }
  // Gives the node's centre in metres from the container's inner corner at the end wall, so it
  // compares directly with package millimetres / 1000, wherever the container stands in the row.
  QVector3D InFrame(const TSceneNode *n) {
    return TLoadScene::ContainerScene(*c)->FrameObject->AbsoluteToLocal(n->AbsolutePosition());
  }
};

TEST(SceneGraph, OwnedChildrenDieWithTheParentForeignOnesAreDetached) {
  auto foreign = std::make_unique<TSceneNode>("foreign");
  TSceneNode *owned = nullptr;
  {
    TSceneNode parent("parent");
    owned = parent.AddChild(std::make_unique<TBoxNode>("owned"));
    parent.Attach(foreign.get());
    ASSERT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(parent.FindChild("owned"), owned);
  }
  EXPECT_EQ(foreign->Parent(), nullptr); // survived its parent

  TSceneNode a("a"), b("b");
  TSceneNode *child = a.AddChild(std::make_unique<TSceneNode>("child"));
  // Moving to another parent passes ownership from a to b, and the result is dropped here; were
  // the node returned in it, the child would be destroyed on this line.
  child->Reparent(&b);
  EXPECT_EQ(a.ChildCount(), 0);
  EXPECT_EQ(child->Parent(), &b);
  EXPECT_EQ(b.Reparent(child), nullptr); // a node never goes under its own child
  EXPECT_EQ(b.Parent(), nullptr);
  std::unique_ptr<TSceneNode> taken = child->Reparent(nullptr);
  EXPECT_EQ(taken.get(), child); // out of the tree, handed to the caller
  EXPECT_EQ(b.ChildCount(), 0);
}

TEST(SceneGraph, FramesConvertBothWaysAndTurnAboutUp) {
  TSceneNode root;
  TSceneNode *outer = root.AddChild(std::make_unique<TSceneNode>());
  outer->SetPosition(1, 2, 3);
  outer->SetUp({1, 0, 0}); // lies on its side
  TSceneNode *inner = outer->AddChild(std::make_unique<TSceneNode>());
  inner->SetPosition(0, 1, 0); // one step along outer's up, i.e. world +X
  ExpectNear(inner->AbsolutePosition(), {2, 2, 3});
  const QVector3D p(0.3f, -2, 5);
  ExpectNear(inner->AbsoluteToLocal(inner->LocalToAbsolute(p)), p);

  TSceneNode n;
  n.Turn(90); // direction +Z turns about +Y to +X
  ExpectNear(n.Direction(), {1, 0, 0});
  ExpectNear(n.Up(), {0, 1, 0});
}

TEST(SceneLayout, ContainersStandInARowAndTheFocusSitsBetween) {
  TDocument doc;
  TContainer *a = AddContainer(doc, 2330, 2356, 5918);
  TContainer *b = AddContainer(doc, 2350, 2393, 12032);
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  const TContainerScene *sa = TLoadScene::ContainerScene(*a), *sb = TLoadScene::ContainerScene(*b);
  ASSERT_TRUE(sa && sb);
  EXPECT_NEAR(sa->Floor->Position.x(), 0, Eps);
  // The row grows towards negative x. Centres 2.796 m apart leave 2.796 - 1.165 - 1.175 = 0.456 m
  // between the inner sides.
  EXPECT_NEAR(sb->Floor->Position.x(), -2.796f, Eps);
  // The focus lies between the floors at 0 and -2.796 but not at their exact middle, -1.398; the
  // tolerance of 0.1 mm tells the two apart.
  EXPECT_NEAR(scene.FocusCenter().Position.x(), -1.41f, Eps);
  EXPECT_NEAR(b->SceneLeft, -2.796f - 1.175f, Eps);
  EXPECT_NEAR(b->SceneRight, -2.796f + 1.175f, Eps);
  // The floor's top is Y = 0; the frame's origin is the inner corner at the end wall.
  EXPECT_NEAR(sb->Floor->Position.y() + sb->Floor->Size.y() / 2, 0, Eps);
  ExpectNear(sb->FrameObject->Position, {-2.796f - 1.175f, 0, -6.016f});
  ExpectNear(sb->CentreMarker->AbsolutePosition(), {-2.796f, 2.393f / 2, 0});
  // Walls are 0.02 m thick and stand outside the load space: the centre at -6.026 puts the inner
  // face at -6.016, level with the frame's origin.
  ExpectNear(sb->EndWall->Position, {-2.796f, 2.393f / 2, -(12.032f + 0.02f) / 2});
  ExpectNear(sb->RightWall->Position, {-2.796f + (2.35f + 0.02f) / 2, 2.393f / 2, 0});
  EXPECT_EQ(sb->Floor->TagObject, b);
  EXPECT_EQ(sb->Floor->Material, "Container");

  // A second layout keeps the same objects.
  const TBoxNode *floor = sa->Floor.get();
  scene.LayOutContainers();
  EXPECT_EQ(TLoadScene::ContainerScene(*a)->Floor.get(), floor);

  TDocument empty;
  TLoadScene emptyScene(&empty);
  emptyScene.FocusCenter().Position = {5, 0, 0};
  emptyScene.LayOutContainers();
  EXPECT_EQ(emptyScene.FocusCenter().Position.x(), 0);
}

TEST_F(SceneFixture, PackageBoxIsDrawnSlightlySmallerAroundItsCentre) {
  TPackage *p = Place(AddItem(doc, 1000, 500, 800, ShapeBox, 7), c, 0, 0, 0);
  scene.RefreshScene(true, true);
  TBoxNode *box = BoxOf(p);
  ASSERT_NE(box, nullptr);
  // Each size loses 0.3 mm while the centre stays exact, so 0.15 mm goes on every side and
  // packages placed face to face still show a gap.
  ExpectNear(box->Size, {0.9997f, 0.4997f, 0.7997f}, 1e-6f);
  ExpectNear(box->Position, {0.5f, 0.25f, 0.4f}, 1e-6f);
  EXPECT_EQ(box->Parent(), TLoadScene::ContainerScene(*c)->PackageFrame);
  EXPECT_EQ(box->TagObject, p);
  EXPECT_EQ(box->Material, "Package-2"); // colour 7 mod 5
  EXPECT_EQ(box->ChildCount(), 0);

  // Without rebuild the object stays; a package without container gets none.
  TPackage *loose = Place(AddItem(doc, 100, 100, 100), nullptr, 0, 0, 0);
  scene.RefreshScene(false, false);
  EXPECT_EQ(BoxOf(p), box);
  EXPECT_EQ(loose->SceneObject, nullptr);
  scene.RefreshScene(true, true);
  // The old address is not compared: after a rebuild the new box may well be allocated at the same
  // place.
  EXPECT_NE(BoxOf(p), nullptr);
}

TEST_F(SceneFixture, PalletBaseLiesUnderTheGoodsAlongOrAcross) {
  struct Case {
    int direction;
    bool runnersAlong; // along Z (direction 0) or across
  } cases[] = {{0, true}, {1, false}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.direction);
    TPackingListItem *item = AddItem(doc, 1200, 1000, 800, ShapePallet);
    item->BaseHeight = 150;
    TPackage *p = Place(item, c, 0, 0, 0, k.direction);
    scene.RefreshScene(true, true);
    TBoxNode *goods = BoxOf(p);
    ASSERT_NE(goods, nullptr);
    ASSERT_EQ(goods->ChildCount(), 4);
    const float gx = goods->Size.x(), gz = goods->Size.z();
    // 1000 mm in all less the 150 mm base is 850 mm of goods, less the 0.3 mm gap.
    EXPECT_NEAR(goods->Size.y(), 0.8497f, 1e-6f);
    EXPECT_NEAR(goods->Position.y(), 0.150f + 0.8497f / 2 + 0.00015f, 1e-5f);
    const float bottom = -0.8497f / 2;
    auto *deck = static_cast<TBoxNode *>(goods->Child(0));
    ExpectNear(deck->Size, {gx, 0.045f, gz}, 1e-6f);
    EXPECT_NEAR(deck->Position.y(), bottom - 0.0225f, 1e-6f);
    const float side[] = {0, -1, 1};
    for (int i = 1; i <= 3; ++i) {
      auto *runner = static_cast<TBoxNode *>(goods->Child(i));
      // Tag 1 marks a part of the pallet base; the slice of a cut box has Tag 0.
      EXPECT_EQ(runner->Tag, 1);
      EXPECT_EQ(runner->Material, "Palette");
      EXPECT_NEAR(runner->Size.y(), 0.105f, 1e-6f);
      // The 45 mm deck and the 105 mm runners make up the base height of 150 mm, so a runner's
      // centre is 45 + 52.5 mm below the goods.
      EXPECT_NEAR(runner->Position.y(), bottom - 0.045f - 0.0525f, 1e-6f);
      if (k.runnersAlong) {
        ExpectNear(runner->Size, {0.16f * gx, 0.105f, gz}, 1e-6f);
        // 0.42 is half the width, 0.5, less half a runner, 0.08, which sets the outer runners
        // level with the goods' sides.
        EXPECT_NEAR(runner->Position.x(), side[i - 1] * 0.42f * gx, 1e-4f);
        EXPECT_NEAR(runner->Position.z(), 0, 1e-6f);
      } else {
        ExpectNear(runner->Size, {gx, 0.105f, 0.16f * gz}, 1e-6f);
        // Here the runner's half width comes from the full 1.2 m, not from the drawn 1.1997 m:
        // 0.59985 - 0.096 = 0.50385. Using 0.42 * gz would give 0.503874, more than the allowed
        // 1e-5 away.
        EXPECT_NEAR(runner->Position.z(), side[i - 1] * (gz / 2 - 0.16f * 1.2f / 2), 1e-5f);
        EXPECT_NEAR(runner->Position.x(), 0, 1e-6f);
      }
    }
    delete p;
  }
}

TEST_F(SceneFixture, PalletUnderTheRoofIsNotCut) {
  // The goods box sits above the base: its top is the package's top, not
  // half a base height higher.
  TPackingListItem *item = AddItem(doc, 1200, 1000, 800, ShapePallet);
  item->BaseHeight = 150;
  TPackage *p = Place(item, c, 0, c->Height - 1000, 0);
  scene.RefreshScene(true, true);
  // The deck and three runners; a cut would have added a slice as a fifth child.
  EXPECT_EQ(BoxOf(p)->ChildCount(), 4);
  EXPECT_NEAR(BoxOf(p)->Size.y(), 0.8497f, 1e-6f);
}

TEST_F(SceneFixture, BoxIsCutAtTheDoorAndTheOutsideSliceShowsRed) {
  struct Case {
    float over; // mm beyond the door
    int slices;
  } cases[] = {{100, 1}, {0.2f, 0}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.over);
    // The package starts one metre before the door, shifted by the excess: 100 mm over is cut,
    // while 0.2 mm is let pass although the drawn face, 0.15 mm shorter, still ends 0.05 mm
    // outside.
    TPackage *p = Place(AddItem(doc, 1000, 500, 1000), c, 0, 0, c->Length - 1000 + k.over);
    scene.RefreshScene(true, true);
    TBoxNode *box = BoxOf(p);
    ASSERT_EQ(box->ChildCount(), k.slices);
    if (k.slices == 0) {
      EXPECT_NEAR(box->Size.z(), 0.9997f, 1e-6f);
      EXPECT_EQ(box->Material, "Package-0");
    } else {
      auto *slice = static_cast<TBoxNode *>(box->Child(0));
      // The slice takes the full 0.1 m and the inside part bears the whole gap: 0.8997 + 0.1 =
      // 0.9997, the uncut size.
      EXPECT_NEAR(box->Size.z(), 0.8997f, 1e-5f);
      EXPECT_NEAR(slice->Size.z(), 0.1f, 1e-5f);
      EXPECT_NEAR(InFrame(slice).z(), c->Length / 1000 + 0.05f, 1e-3f);
      EXPECT_EQ(slice->Tag, 0);
      EXPECT_EQ(slice->Material, "Collision");
      EXPECT_EQ(box->Material, "Package-0"); // the part inside keeps its colour
    }
    // The next case uses the same spot; left in place, this package would overlap it and turn it
    // to Collision.
    delete p;
  }
}

TEST_F(SceneFixture, BoxLongerThanTheContainerIsCutAtBothEndsExactly) {
  TPackage *p = Place(AddItem(doc, 1000, 500, c->Length + 200), c, 0, 0, -100);
  scene.RefreshScene(true, true);
  TBoxNode *box = BoxOf(p);
  ASSERT_EQ(box->ChildCount(), 2);
  EXPECT_NEAR(box->Size.z(), c->Length / 1000, 1e-3f); // less the 0.3 mm gap
  // Equal cuts at both ends leave the middle at half the length; length / 2000 is that half in
  // metres.
  EXPECT_NEAR(InFrame(box).z(), c->Length / 2000, 1e-5f);
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(static_cast<TBoxNode *>(box->Child(i))->Size.z(), 0.1f, 1e-4f);
}

TEST_F(SceneFixture, CylinderPassingAFaceIsPaintedColliding) {
  TPackage *inside = Place(AddItem(doc, 600, 1000, 600, ShapeCylinder, 1), c, 0, 0, 0);
  TPackage *out = Place(AddItem(doc, 600, 1000, 600, ShapeCylinder, 1), c, -50, 0, 2000, 3);
  scene.RefreshScene(true, true);
  auto *cyl = dynamic_cast<TCylinderNode *>(inside->SceneObject.get());
  ASSERT_NE(cyl, nullptr);
  EXPECT_NEAR(cyl->BottomRadius, 0.29985f, 1e-6f);
  EXPECT_NEAR(cyl->Height, 0.9997f, 1e-6f);
  EXPECT_EQ(cyl->Material, "Package-1");
  auto *lying = dynamic_cast<TCylinderNode *>(out->SceneObject.get());
  ExpectNear(lying->Up(), {1, 0, 0}); // direction 3 lies along X
  EXPECT_EQ(lying->ChildCount(), 1);
  // A cylinder turns red as a whole, whereas a box cut at a face keeps its colour on the part
  // inside.
  EXPECT_EQ(lying->Material, "Collision");
}

TEST_F(SceneFixture, BoxesOfAtMostATenThousandthCubicMetreAreInvisible) {
  // 40 mm cubed is 0.000064 cubic metres, below the limit of 0.0001; 50 mm cubed is 0.000125,
  // above it.
  TPackage *small = Place(AddItem(doc, 40, 40, 40), c, 0, 0, 0);
  TPackage *larger = Place(AddItem(doc, 50, 50, 50), c, 100, 0, 0);
  TPackage *outside = Place(AddItem(doc, 500, 500, 500), c, 0, 0, c->Length + 1000);
  scene.RefreshScene(true, true);
  EXPECT_EQ(BoxOf(small)->Material, "Invisible");
  EXPECT_EQ(BoxOf(larger)->Material, "Package-0");
  // Nothing of this box is left inside the door, so the box itself falls under the limit and only
  // its red slice shows.
  EXPECT_EQ(BoxOf(outside)->Material, "Invisible");
  ASSERT_EQ(BoxOf(outside)->ChildCount(), 1);
  EXPECT_EQ(BoxOf(outside)->Child(0)->Material, "Collision");
}

TEST_F(SceneFixture, CollisionColoursFollowSelectionAndClearWhenMovedApart) {
  TPackage *a = Place(AddItem(doc, 1000, 1000, 1000, ShapeBox, 0), c, 0, 0, 0);
  TPackage *b = Place(AddItem(doc, 1000, 1000, 1000, ShapeBox, 1), c, 500, 0, 0);
  scene.RefreshScene(true, true);
  EXPECT_EQ(BoxOf(a)->Material, "Collision");
  EXPECT_EQ(BoxOf(b)->Material, "Collision");
  a->SetSelected(true);
  EXPECT_EQ(BoxOf(a)->Material, "CollisionSelected");
  scene.ApplyPackageMaterial(*b, true);
  EXPECT_EQ(BoxOf(b)->Material, "Collision"); // colliding shows even under the mouse

  a->X = 1500;
  // Writing X alone leaves the box where it was until this call. a now begins at 1500, exactly
  // where b ends: faces that touch are no collision, and the entry goes from b's list too.
  scene.UpdateSceneObject(*a, true);
  EXPECT_TRUE(a->Collisions.IsEmpty());
  EXPECT_TRUE(b->Collisions.IsEmpty());
  EXPECT_EQ(BoxOf(a)->Material, "PackageSelected");
  EXPECT_EQ(BoxOf(b)->Material, "Package-1");

  a->X = 600; // back into b: both turn red again through a's update alone
  scene.UpdateSceneObject(*a, true);
  EXPECT_EQ(b->Collisions.IndexOf(a), 0);
  EXPECT_EQ(BoxOf(b)->Material, "Collision");
}

TEST_F(SceneFixture, IncompatibleDangerousGoodsCollideWithoutTouching) {
  Libraries().Segregation.Add("1.1", "3", "4");
  Libraries().Segregation.Add("3", "1.1", "4");
  TPackingListItem *explosive = AddItem(doc, 500, 500, 500);
  explosive->IMDGClass = "1.1";
  TPackingListItem *flammable = AddItem(doc, 500, 500, 500);
  flammable->IMDGClass = "3";
  TPackage *a = Place(explosive, c, 0, 0, 0);
  // One metre away from a in x and 3.5 m in z, so only the classes can make them collide.
  TPackage *b = Place(flammable, c, 1500, 0, 4000);
  TContainer *other = AddContainer(doc);
  TPackage *elsewhere = Place(flammable, other, 0, 0, 0);
  // The second container came after SetUp, so the row has to be laid out again before its package
  // can be drawn.
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  // The refresh has already stored its findings in the packages, so the shared table can be
  // emptied before the checks; later tests would otherwise inherit these rules.
  Libraries().Segregation.Clear();
  EXPECT_EQ(BoxOf(a)->Material, "Collision");
  EXPECT_EQ(BoxOf(b)->Material, "Collision");
  EXPECT_EQ(a->Collisions.Count(), 1);
  EXPECT_TRUE(elsewhere->Collisions.IsEmpty());
  EXPECT_EQ(BoxOf(elsewhere)->Material, "Package-0");
}

TEST_F(SceneFixture, PickFindsTheNearestPackageAndCountsPalletBases) {
  TPackage *near = Place(AddItem(doc, 500, 500, 500), c, 0, 0, 3000);
  TPackage *far = Place(AddItem(doc, 500, 500, 500), c, 0, 0, 1000);
  TPackingListItem *pallet = AddItem(doc, 1200, 1000, 800, ShapePallet);
  pallet->BaseHeight = 150;
  TPackage *onPallet = Place(pallet, c, 1000, 0, 0);
  scene.RefreshScene(true, true);
  const TSceneNode &frame = *TLoadScene::ContainerScene(*c)->FrameObject;

  // Along -Z from beyond the door through both boxes.
  const QVector3D start = frame.LocalToAbsolute({0.25f, 0.25f, 10});
  // The door is at high z, so looking towards -Z the box at z = 3000 comes before the one at 1000.
  EXPECT_EQ(scene.PickPackage(start, {0, 0, -1}), near);
  near->SceneObject->SelectionChanged(near);         // harmless call back
  TLoadScene::PackageObject(*near)->Visible = false; // hidden by the animation: not pickable
  EXPECT_EQ(scene.PickPackage(start, {0, 0, -1}), far);
  EXPECT_EQ(scene.PickPackage(start, {0, 0, 1}), nullptr);

  // Low through the pallet's runners: the base part counts for its package.
  const QVector3D low = frame.LocalToAbsolute({1.6f, 0.05f, 10});
  // At 50 mm the ray runs below the goods, which begin at 150 mm, and x = 1.6 is the middle of a
  // pallet from 1.0 to 2.2, so it meets the middle runner.
  EXPECT_EQ(scene.PickPackage(low, {0, 0, -1}), onPallet);
}

TEST_F(SceneFixture, SelectionCubeHangsUnderTheCurrentContainer) {
  AddContainer(doc);
  scene.LayOutContainers();
  ASSERT_EQ(scene.SelectionCube().ChildCount(), 12);
  EXPECT_EQ(scene.SelectionCube().FindChild("SelectionOutlineZ4")->Up(), QVector3D(1, 0, 0));
  scene.SetCurrentContainer(1);
  EXPECT_EQ(scene.SelectionCube().Parent(),
            TLoadScene::ContainerScene(*doc.Containers[1])->FrameObject.get());
  // A refresh takes the cube off its container; here it hangs again only after the next
  // SetCurrentContainer.
  scene.RefreshScene(false, false);
  EXPECT_EQ(scene.SelectionCube().Parent(), nullptr);
  scene.SetCurrentContainer(7); // out of range: stored, nothing hangs
  EXPECT_EQ(scene.CurrentContainer(), 7);
  EXPECT_EQ(scene.SelectionCube().Parent(), nullptr);
  // Removing a container frees its objects; the cube survives.
  scene.SetCurrentContainer(1);
  // The cube is merely attached to the container's frame, so it must be let go and not deleted
  // with the frame's own children.
  doc.Containers.Remove(doc.Containers[1]);
  EXPECT_EQ(scene.SelectionCube().Parent(), nullptr);
}

TEST(SceneMaterials, LibraryAndSwatchesAgree) {
  const TMaterialLibrary &lib = LoadViewMaterials();
  EXPECT_EQ(lib.Count(), 41); // with the colours of stops, dangerous goods classes and weights
  const TMaterial *container = lib.Find("Container");
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(container->Blended);
  EXPECT_FALSE(container->HiddenLine);
  EXPECT_FLOAT_EQ(container->Diffuse.w(), 0.25f);
  EXPECT_TRUE(lib.Find("Package-3")->HiddenLine);
  EXPECT_FLOAT_EQ(lib.Find("Package-4")->Emission.x(), 0);   // default emission
  EXPECT_FLOAT_EQ(lib.Find("Package-4")->Ambient.x(), 0.2f); // default ambient
  EXPECT_EQ(lib.Find("Nope"), nullptr);
  // The shared table (the web page draws with it) and the materials agree.
  QColor expected[kItemColourCount];
  for (int i = 0; i < kItemColourCount; ++i)
    expected[i] = QColor(ItemColours()[i].Red, ItemColours()[i].Green, ItemColours()[i].Blue);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(PackageSwatchColor(i).rgb(), expected[i].rgb()) << i;
    EXPECT_EQ(PackageSwatchColor(i + 10).rgb(), expected[i].rgb());
  }
  // The remainder of -1 by 5 is -1 in C++, so a plain % would not do; the index has to wrap to 4.
  EXPECT_EQ(PackageMaterialName(-1), "Package-4"); // never "Package--1"
}

TEST_F(SceneFixture, BadInputDrawsNothingWithoutCrashing) {
  TPackage *p = Place(AddItem(doc, 1000, 500, 800), c, 0, 0, 0, 9); // invalid direction
  TPackingListItem *flat = AddItem(doc, 0, -5, 100);
  TPackage *q = Place(flat, c, 0, 0, 0);
  // Every ordered comparison with NaN is false, so an overlap test that only rejects separated
  // boxes would count this one as touching all others.
  TPackage *lost = Place(AddItem(doc, 500, 500, 500), c, std::numeric_limits<float>::quiet_NaN(), 0, 0);
  scene.RefreshScene(true, true);
  EXPECT_TRUE(lost->Collisions.IsEmpty());
  EXPECT_EQ(scene.PickPackage({0.1f, 0.1f, 10}, {0, 0, -1}), nullptr);
  EXPECT_EQ(BoxOf(p)->Material, "Invisible");
  EXPECT_EQ(BoxOf(q)->Material, "Invisible");
  TLoadScene nothing(nullptr);
  nothing.LayOutContainers();
  nothing.RefreshScene(true, true);
  EXPECT_EQ(nothing.PickPackage({0, 0, 0}, {0, 0, 1}), nullptr);
}

TEST(SceneLifetime, ObjectsOfAGoneSceneAreReplacedByTheNextScene) {
  TDocument doc;
  TContainer *c = AddContainer(doc);
  TPackage *p = Place(AddItem(doc, 500, 500, 500), c, 0, 0, 0);
  {
    TLoadScene first(&doc);
    first.LayOutContainers();
    first.RefreshScene(true, true);
  }
  p->SetSelected(true); // the old object no longer calls its scene
  TLoadScene second(&doc);
  second.LayOutContainers();
  // No rebuild is asked for, yet the package must get a box of the second scene, since the first
  // scene is gone.
  second.RefreshScene(false, false);
  ASSERT_NE(BoxOf(p), nullptr);
  EXPECT_TRUE(second.Owns(BoxOf(p)));
  EXPECT_EQ(BoxOf(p)->Material, "PackageSelected");
}

// A second scene of a living one (a report's picture beside the window)
// takes over the packages of every container at once.
TEST(SceneLifetime, ANewSceneTakesOverThePackagesOfEveryContainer) {
  TDocument doc;
  std::vector<TPackage *> packages;
  for (int i = 0; i < 3; ++i) {
    TContainer *c = AddContainer(doc);
    packages.push_back(Place(AddItem(doc, 500, 500, 500), c, 0, 0, 0));
  }
  packages.push_back(new TPackage(AddItem(doc, 400, 400, 400), nullptr)); // parked: never drawn
  TLoadScene first(&doc);
  first.LayOutContainers();
  first.RefreshScene(true, true);
  TLoadScene second(&doc);
  second.LayOutContainers();
  // The takeover happens in the layout, before the second scene's refresh: the first scene's
  // objects are gone from all packages by now.
  for (TPackage *p : packages)
    EXPECT_EQ(BoxOf(p), nullptr) << "the first scene's object stays in the second scene's container";
  second.RefreshScene(false, false);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(BoxOf(packages[i]), nullptr);
    EXPECT_TRUE(second.Owns(BoxOf(packages[i])));
    EXPECT_EQ(BoxOf(packages[i])->Parent(), TLoadScene::ContainerScene(*doc.Containers[i])->PackageFrame);
  }
  EXPECT_EQ(BoxOf(packages[3]), nullptr);
}

} // namespace

namespace {

TEST(SceneHeightField, SamplesTheGridOnceEachAndRefusesBadSteps) {
  THeightFieldNode f;
  f.XMax = 0.1f;
  f.YMax = 0.2f;
  int calls = 0;
  f.Sampler = [&](float x, float y) {
    ++calls;
    return THeightFieldNode::TSample{-(x + y), {1, 1, 1, 1}};
  };
  f.Resample();
  // Both ends are sampled: 0, 0.05 and 0.1 make three columns, and 0.2 in the same step makes five
  // rows.
  EXPECT_EQ(f.Columns, 3);
  EXPECT_EQ(f.Rows, 5);
  EXPECT_EQ(calls, 15);
  EXPECT_NEAR(f.Samples.back().Height, -0.3f, 1e-6f);
  for (float step : {0.0f, -1.0f, 1e-9f}) { // none, backwards, or far too many samples
    f.XStep = step;
    f.Resample();
    // A refused step must also drop the 15 samples of the run before, or old heights would remain.
    EXPECT_EQ(f.Samples.size(), 0u);
  }
}

TEST(SceneOffscreen, NoPictureWithoutAGuiApplication) {
  QString reason;
  EXPECT_FALSE(OpenGLAvailable(&reason));
  EXPECT_FALSE(reason.isEmpty());
  TDocument doc;
  AddContainer(doc);
  QString error;
  EXPECT_EQ(RenderDocumentPicture(doc, "top", {64, 64}, "/nonexistent/x.png", &error), 1);
  EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

TEST(SceneRefresh, ObjectsFollowPackagesMovedOrUnassignedBehindTheirBack) {
  TDocument doc;
  TContainer *a = AddContainer(doc);
  TContainer *b = AddContainer(doc);
  TPackage *moved = Place(AddItem(doc, 500, 500, 500), a, 0, 0, 0);
  TPackage *dropped = Place(AddItem(doc, 500, 500, 500), a, 1000, 0, 0);
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  moved->Container = b;
  dropped->Container = nullptr;
  scene.RefreshScene(false, true);
  ASSERT_NE(BoxOf(moved), nullptr);
  // No rebuild was asked for, yet the box hangs under the other container: the refresh has to
  // notice the change from the package alone.
  EXPECT_EQ(BoxOf(moved)->Parent(), TLoadScene::ContainerScene(*b)->PackageFrame);
  EXPECT_EQ(dropped->SceneObject, nullptr);
}

} // namespace
