/*
 * Checks that a digest taken over a scene tree and its materials changes with whatever alters the
 * built geometry, and stays the same when only the camera or the points of a line loop move. Each
 * case builds a small scene, takes a digest, makes its change and compares it with a second
 * digest. Line loops are gathered in a separate list, which the last test reads directly.
 */
#include "view3d/materials.h"
#include "view3d/scenefingerprint.h"
#include "view3d/scenenode.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// A root with a box, a line loop and a camera; each case changes one thing.
struct Scene {
  TSceneNode root;
  TBoxNode *box = root.AddChild(std::make_unique<TBoxNode>());
  TLinesNode *band = root.AddChild(std::make_unique<TLinesNode>());
  TCameraNode *camera = root.AddChild(std::make_unique<TCameraNode>());
  TMaterialLibrary materials;
  Scene() {
    AddLoadViewMaterials(materials);
    box->Material = QStringLiteral("Package-0");
    band->Nodes = {{0, 0, 0}, {1, 0, 0}};
  }
  std::uint64_t Digest() {
    TSceneFingerprint f;
    f.Take(&root, &materials);
    return f.Digest;
  }
};

TEST(SceneFingerprint, EveryChangeToTheBuiltGeometryShows) {
  const std::pair<const char *, std::function<void(Scene &)>> changes[] = {
      {"position", [](Scene &s) { s.box->Position.setX(0.001f); }},
      {"turn", [](Scene &s) { s.box->Turn(90); }},
      {"size", [](Scene &s) { s.box->Size[2] = 2; }},
      {"hidden", [](Scene &s) { s.box->Visible = false; }},
      {"material", [](Scene &s) { s.box->Material = QStringLiteral("Package-1"); }},
      {"material colour", [](Scene &s) { s.materials.Add(QStringLiteral("Package-0"), TMaterial()); }},
      {"new child", [](Scene &s) { s.box->AddChild(std::make_unique<TBoxNode>()); }},
      {"child gone", [](Scene &s) { s.root.DeleteChild(0); }},
  };
  for (const auto &[name, change] : changes) {
    Scene s;
    const std::uint64_t before = s.Digest();
    // An untouched scene must give the same digest twice, or the inequality below would prove
    // nothing about the change.
    EXPECT_EQ(s.Digest(), before) << name;
    change(s);
    EXPECT_NE(s.Digest(), before) << name;
  }
}

TEST(SceneFingerprint, CameraAndLineLoopsLeaveItAlone) {
  Scene s;
  const std::uint64_t before = s.Digest();
  s.camera->Position = {5, 5, 5};
  s.camera->PointTo({0, 0, 0}, {0, 1, 0});
  s.band->Nodes[1] = {2, 3, 4};
  EXPECT_EQ(s.Digest(), before);
  TSceneFingerprint f;
  f.Take(&s.root, &s.materials);
  ASSERT_EQ(f.LineLoops.size(), 1u);
  s.band->Visible = false;
  // Taking again with the same object must drop the loop gathered before, so a hidden loop leaves
  // the list empty.
  f.Take(&s.root, &s.materials);
  EXPECT_TRUE(f.LineLoops.empty());
}

} // namespace
