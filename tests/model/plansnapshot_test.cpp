/*
 * Checks that a TPlanSnapshot taken from a document can put that document back, judged mainly by
 * comparing the XML written before and after. A fresh sample plan is loaded for each change in a
 * table, so one change never builds on another. Snapshots of the plan before and after the change
 * are then restored in turn. Further tests cover the package selection, which is restored without
 * counting as a change, and the growth of ByteSize.
 */
#include "model/document.h"
#include "model/libraries.h"
#include "model/plansnapshot.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// The changes below index items 0 and 1 and containers 0 and 1, so the sample must hold at least
// that much. ASSERT needs a void function and leaves only this helper, not the calling test.
void LoadSample(TDocument &doc) {
  TLibraries libraries;
  ReadFile(QStringLiteral(QUOLT_TEST_DATA "/sample.quolt"), doc, libraries);
  ASSERT_GT(doc.PackingList.PackageCount(), 2);
  ASSERT_EQ(doc.Containers.Count(), 2);
}

// The name goes into the failure trace; apply edits the loaded document in place.
struct TChange {
  const char *name;
  std::function<void(TDocument &)> apply;
};

// Each changes what a plan file holds in another way.
const TChange Changes[] = {
    {"move a package", [](TDocument &d) { d.PackingList[0]->Package(0)->X += 100; }},
    {"turn a package", [](TDocument &d) { d.PackingList[0]->Package(0)->Direction ^= 1; }},
    {"into the other container",
     [](TDocument &d) { d.PackingList[0]->Package(0)->Container = d.Containers[1]; }},
    {"unplace", [](TDocument &d) { d.PackingList[1]->Package(0)->Container = nullptr; }},
    {"more packages", [](TDocument &d) { d.PackingList[0]->SetQuantity(d.PackingList[0]->Quantity() + 3); }},
    {"fewer packages", [](TDocument &d) { d.PackingList[0]->SetQuantity(1); }},
    {"remove an item", [](TDocument &d) { delete d.PackingList[0]; }},
    {"add an item",
     [](TDocument &d) {
       // The constructor enters the item in the list it is given, so the pointer is not kept or
       // deleted here.
       auto *item = new TPackingListItem(&d.PackingList);
       item->Width = item->Height = item->Depth = 300;
       item->SetQuantity(4);
     }},
    {"edit an item", [](TDocument &d) { d.PackingList[1]->Description = QStringLiteral("Crates"); }},
    {"dangerous goods", [](TDocument &d) { d.PackingList[1]->UNNumber = QStringLiteral("1090"); }},
    {"add a container", [](TDocument &d) { d.Containers.AddNew()->Width = 1000; }},
    {"remove a container with packages",
     [](TDocument &d) {
       // Packages are moved over first, so that none still points to the container when it is
       // removed.
       for (TPackingListItem *item : d.PackingList.List())
         for (TPackage *p : item->Items())
           if (p->Container == d.Containers[1])
             p->Container = d.Containers[0];
       d.Containers.Remove(d.Containers[1]);
     }},
    {"rename a container", [](TDocument &d) { d.Containers[0]->Description = QStringLiteral("Front"); }},
    {"empty it all",
     [](TDocument &d) {
       d.PackingList.Clear();
       d.Containers.Clear();
     }},
};

} // namespace

// Restoring gives the plan back byte for byte, whichever way it changed, and
// the snapshot of the changed plan takes it forward again.
TEST(PlanSnapshot, RestoresExactlyBothWays) {
  for (const TChange &change : Changes) {
    SCOPED_TRACE(change.name);
    TDocument doc;
    LoadSample(doc);
    const QByteArray before = DocumentToXml(doc);
    const TPlanSnapshot original(doc);
    change.apply(doc);
    const QByteArray changed = DocumentToXml(doc);
    // A change that left the XML as it was would make the comparisons below pass without proving
    // anything.
    ASSERT_NE(changed, before);
    const TPlanSnapshot after(doc);
    EXPECT_FALSE(after.SamePlan(original));
    original.Restore(doc);
    EXPECT_EQ(DocumentToXml(doc), before);
    // A new snapshot of the restored document must equal the first one too, not only the XML.
    EXPECT_TRUE(TPlanSnapshot(doc).SamePlan(original));
    after.Restore(doc);
    EXPECT_EQ(DocumentToXml(doc), changed);
  }
}

// The selection is restored but is no change of the plan.
TEST(PlanSnapshot, SelectionIsKeptButNoChange) {
  TDocument doc;
  LoadSample(doc);
  // Used only before the first Restore; afterwards the package is looked up again by its position.
  TPackage *p = doc.PackingList[0]->Package(0);
  const TPlanSnapshot unselected(doc);
  p->Selected = true;
  const TPlanSnapshot selected(doc);
  EXPECT_TRUE(selected.SamePlan(unselected));
  unselected.Restore(doc);
  EXPECT_FALSE(doc.PackingList[0]->Package(0)->Selected);
  selected.Restore(doc);
  EXPECT_TRUE(doc.PackingList[0]->Package(0)->Selected);
  EXPECT_TRUE(selected.SameContainers(unselected));
}

TEST(PlanSnapshot, SizeGrowsWithThePackages) {
  TDocument doc;
  LoadSample(doc);
  const std::size_t small = TPlanSnapshot(doc).ByteSize();
  doc.PackingList[0]->SetQuantity(5000);
  const TPlanSnapshot large(doc);
  EXPECT_EQ(large.PackageCount(), doc.PackingList.PackageCount());
  // At least 20 bytes are expected for each of the 5000 packages, so 100000 bytes more than the
  // sample.
  EXPECT_GT(large.ByteSize(), small + 5000 * 20);
}
