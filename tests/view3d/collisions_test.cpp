#include "fixture.h"
#include "model/libraries.h"
#include "view3d/collisions.h"
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>

using namespace view3dtest;

namespace {

using TPairSet = std::set<std::pair<const TPackage *, const TPackage *>>;

TPairSet Normalised(const std::vector<std::pair<TPackage *, TPackage *>> &pairs) {
  TPairSet s;
  for (auto [a, b] : pairs)
    s.insert({std::min<const TPackage *>(a, b), std::max<const TPackage *>(a, b)});
  return s;
}

TPairSet AllPairs(const TPackingList &list) {
  std::vector<TPackage *> all;
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items())
      all.push_back(p);
  std::vector<std::pair<TPackage *, TPackage *>> pairs;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (all[i]->Collides(*all[j], false))
        pairs.emplace_back(all[i], all[j]);
  return Normalised(pairs);
}

// Crowded random loads: touching and overlapping boxes and cylinders on a
// 100 mm grid, two containers, some dangerous goods and unplaced packages.
void Generate(TDocument &doc, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TContainer *containers[] = {AddContainer(doc), AddContainer(doc)};
  const char *classes[] = {"", "", "", "1.1", "3", "8"};
  for (int i = 0; i < 12; ++i) {
    TPackingListItem *item = AddItem(doc, 100.0f * pick(2, 8), 100.0f * pick(2, 8), 100.0f * pick(2, 8),
                                     pick(0, 5) == 0 ? ShapeCylinder : ShapeBox);
    if (item->Shape == ShapeCylinder)
      item->Depth = item->Width;
    item->IMDGClass = classes[pick(0, 5)];
    for (int k = 0; k < 15; ++k) {
      TContainer *c = pick(0, 9) == 0 ? nullptr : containers[pick(0, 1)];
      Place(item, c, 100.0f * pick(0, 20), 100.0f * pick(0, 20), 100.0f * pick(0, 55), pick(0, 5));
    }
  }
  // Far larger and far smaller than the rest: they span many cells of a
  // grid sized by the usual package, or share one with many others.
  TPackingListItem *beam = AddItem(doc, 200, 200, 6000, ShapeBox);
  TPackingListItem *tiny = AddItem(doc, 10, 10, 10, ShapeBox);
  for (int k = 0; k < 4; ++k) {
    Place(beam, containers[k % 2], 100.0f * pick(0, 20), 100.0f * pick(0, 20), 100.0f * pick(0, 20),
          pick(0, 1));
    for (int t = 0; t < 10; ++t)
      Place(tiny, containers[k % 2], 10.0f * pick(0, 200), 10.0f * pick(0, 200), 10.0f * pick(0, 550), 0);
  }
}

TEST(Collisions, SweepFindsExactlyTheAllPairsCollisions) {
  Libraries().Segregation.Add("1.1", "3", "4");
  Libraries().Segregation.Add("3", "1.1", "4");
  Libraries().Segregation.Add("8", "3", "X");
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    TDocument doc;
    Generate(doc, seed);
    // Positions that are not numbers, or endless, must neither crash nor differ.
    doc.PackingList[0]->Package(1)->X = std::numeric_limits<float>::quiet_NaN();
    doc.PackingList[1]->Package(2)->Z = std::numeric_limits<float>::infinity();
    doc.PackingList[2]->Package(3)->Y = -std::numeric_limits<float>::infinity();
    const TPairSet expected = AllPairs(doc.PackingList);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Normalised(FindCollidingPairs(doc.PackingList)), expected);
  }
  Libraries().Segregation.Clear();
}

// A few small packages in the corners of a long container leave most of the
// grid empty, so the cells are sorted another way than in a full container.
TEST(Collisions, SparseLoadFindsExactlyTheAllPairsCollisions) {
  TDocument doc;
  TContainer *c = AddContainer(doc, 2330, 2389, 12015);
  TPackingListItem *item = AddItem(doc, 100, 100, 100);
  for (int k = 0; k < 12; ++k) {
    const float x = k % 2 ? 2200 : 0, y = k % 3 ? 2200 : 0, z = 1000.0f * k;
    Place(item, c, x, y, z);
    if (k % 4 == 0)
      Place(item, c, x + 50, y, z + 50); // overlaps the one before
    if (k % 4 == 1)
      Place(item, c, x, y, z + 100); // only touches
  }
  const TPairSet expected = AllPairs(doc.PackingList);
  EXPECT_EQ(expected.size(), 3u);
  EXPECT_EQ(Normalised(FindCollidingPairs(doc.PackingList)), expected);
}

TEST(Collisions, RefreshGivesTheSameSymmetricListsAsOneUpdateAtATime) {
  TDocument batch, single;
  Generate(batch, 42);
  Generate(single, 42);
  // Stale entries from before must go as well.
  batch.PackingList[0]->Package(0)->AddCollision(batch.PackingList[1]->Package(0));
  single.PackingList[0]->Package(0)->AddCollision(single.PackingList[1]->Package(0));
  TLoadScene a(&batch), b(&single);
  a.LayOutContainers();
  b.LayOutContainers();
  a.RefreshScene(true, true);
  b.RefreshScene(true, false);
  for (TPackingListItem *item : single.PackingList.List())
    for (TPackage *p : item->Items())
      b.UpdateSceneObject(*p, true);
  for (int i = 0; i < batch.PackingList.Count(); ++i)
    for (int k = 0; k < batch.PackingList[i]->Quantity(); ++k) {
      TPackage *p = batch.PackingList[i]->Package(k);
      TPackage *q = single.PackingList[i]->Package(k);
      std::set<std::pair<int, int>> lp, lq;
      for (TPackage *o : p->Collisions.Items()) {
        EXPECT_GE(o->Collisions.IndexOf(p), 0); // symmetric
        lp.insert({batch.PackingList.IndexOf(o->Item), o->Item->IndexOf(o)});
      }
      for (TPackage *o : q->Collisions.Items())
        lq.insert({single.PackingList.IndexOf(o->Item), o->Item->IndexOf(o)});
      EXPECT_EQ(lp, lq);
      if (p->SceneObject) {
        EXPECT_EQ(TLoadScene::PackageObject(*p)->Material, TLoadScene::PackageObject(*q)->Material);
      }
    }
}

// Cancelling an optimization parks every package not yet loaded on one spot
// in front of the first container; comparing them all with each other froze
// the window. Parked packages, dangerous goods too, collide with nothing.
TEST(Collisions, ParkedPackagesCollideWithNothing) {
  Libraries().Segregation.Add("1.1", "3", "X");
  TDocument doc;
  TContainer *c = AddContainer(doc);
  TPackingListItem *explosive = AddItem(doc, 500, 500, 500), *flammable = AddItem(doc, 500, 500, 500);
  explosive->IMDGClass = "1.1";
  flammable->IMDGClass = "3";
  TPackage *loaded = Place(explosive, c, 0, 0, 0);
  TPackage *overlapping = Place(explosive, c, 100, 0, 100);
  for (int i = 0; i < 20000; ++i)
    Place(i % 2 ? explosive : flammable, c, 0, 0, UnplacedMarker - 500);
  TLoadScene scene(&doc);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  EXPECT_EQ(loaded->Collisions.Count(), 1);
  EXPECT_EQ(overlapping->Collisions.Count(), 1);
  int parkedWithCollisions = 0;
  for (TPackingListItem *item : doc.PackingList.List())
    for (TPackage *p : item->Items())
      parkedWithCollisions += !p->IsLoaded() && !p->Collisions.IsEmpty();
  EXPECT_EQ(parkedWithCollisions, 0);
  // Moving one package updates its collisions alone: a parked one finds none.
  TPackage *parked = flammable->Package(0);
  scene.UpdateSceneObject(*parked, true);
  EXPECT_TRUE(parked->Collisions.IsEmpty());
  EXPECT_EQ(loaded->Collisions.Count(), 1);
  Libraries().Segregation.Clear();
}

} // namespace
