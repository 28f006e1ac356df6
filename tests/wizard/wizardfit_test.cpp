// The wizard's counting, container comparison, costs and plans, headless.
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packagecap.h"
#include "settings/units.h"
#include "wizard/wizardfit.h"
#include "wizard/wizardplan.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Fills the shared library with the factory container types and sets the C locale before each
// test. Both are global to the process: the cost tests switch the locale to German, and the next
// SetUp is what puts it back.
class WizardFit : public ::testing::Test {
protected:
  void SetUp() override {
    Libraries().ContainerTypes.CreateFactoryTypes();
    QLocale::setDefault(QLocale::c());
  }
  // The constructor enters the item in the list it is given, which is why nothing here adds or
  // deletes it.
  static TPackingListItem *AddItem(TPackingList &list, float w, float h, float d, float kg, int quantity) {
    auto *item = new TPackingListItem(&list);
    item->Width = w, item->Height = h, item->Depth = d, item->Weight = kg;
    item->SetQuantity(quantity);
    return item;
  }
};

TEST_F(WizardFit, SingleItemRowsForEveryTypeOfTheGroupInLibraryOrder) {
  // Width, height, depth, weight and restriction flags; a weight of 0 means none was given.
  const TWizardItem pallet{1200, 1000, 800, 0, 0};
  const auto rows = FitPerType(pallet, Libraries().ContainerTypes, QStringLiteral("Containers"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Description, QStringLiteral("20' Standard Container"));
  EXPECT_EQ(rows[1].Description, QStringLiteral("40' Standard Container"));
  EXPECT_EQ(rows[2].Description, QStringLiteral("40' High Cube Container"));
  for (const TWizardRow &r : rows) {
    EXPECT_GT(r.Count, 10) << r.Description.toStdString();
    EXPECT_GT(r.VolumePercent, 50);
    EXPECT_LE(r.VolumePercent, 100);
    EXPECT_EQ(WizardWeightText(r), QStringLiteral("Weight efficiency: no weight specified"));
  }
  EXPECT_LT(rows[0].Count, rows[1].Count);
  EXPECT_EQ(WizardCountText(rows[0].Count, false), QString::number(rows[0].Count) + " items");

  const auto reefers = FitPerType(pallet, Libraries().ContainerTypes, QStringLiteral("Reefer Containers"));
  ASSERT_EQ(reefers.size(), 2u);
  EXPECT_EQ(reefers[0].Description, QStringLiteral("20' Insulated Reefer Container"));
  EXPECT_EQ(reefers[1].Description, QStringLiteral("20' Non-Insulated Reefer Container"));
  EXPECT_EQ(ContainerGroups(Libraries().ContainerTypes),
            QStringList({"Containers", "Flat Rack Containers", "Open Top Containers", "Reefer Containers",
                         "Road vehicles"}));
}

TEST_F(WizardFit, WeightAndRestrictionsBoundTheCount) {
  const auto free =
      FitPerType({1200, 1000, 800, 0, 0}, Libraries().ContainerTypes, QStringLiteral("Containers"));
  const auto upright = FitPerType({1200, 1000, 800, 0, NoTilt | NoTurn}, Libraries().ContainerTypes,
                                  QStringLiteral("Containers"));
  const auto heavy =
      FitPerType({1200, 1000, 800, 5000, 0}, Libraries().ContainerTypes, QStringLiteral("Containers"));
  // The three runs list the same types in the same order, so index i is one container type
  // throughout.
  for (std::size_t i = 0; i < free.size(); ++i) {
    EXPECT_LE(upright[i].Count, free[i].Count);
    const float payload = Libraries().ContainerTypes.FindByDescription(heavy[i].Description)->MaxLoad;
    // At 5000 kg an item the payload runs out before the space. The quotient is rounded down: a
    // payload of 21000 kg would allow 4 items and a WeightPercent of 20000 / 21000, about 95.2.
    EXPECT_EQ(heavy[i].Count, int(payload / 5000));
    EXPECT_NEAR(heavy[i].WeightPercent, heavy[i].Count * 5000.0 / payload * 100, 1e-6);
  }
}

TEST_F(WizardFit, TypesWithoutSizeOrPayloadAndUncountableItemsShowADash) {
  TContainerTypes types;
  types.Add(std::make_unique<TContainerType>("G", "No payload", 2000, 2000, 6000, 0));
  types.Add(std::make_unique<TContainerType>("G", "No size", 0, 2000, 6000, 1000));
  auto rows = FitPerType({500, 500, 500, 10, 0}, types, QStringLiteral("G"));
  // Types that can hold nothing still get a row each, with a count of 0, instead of being left
  // out.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Count, 0); // a weight above 0 and no payload: nothing may be loaded
  EXPECT_EQ(WizardWeightText(rows[0]), QStringLiteral("Weight efficiency: –"));
  EXPECT_EQ(rows[1].Count, 0);
  EXPECT_EQ(WizardVolumeText(rows[1]), QStringLiteral("Volume efficiency: –"));

  // Cubes of 0.01 mm: a space of only 2 m each way would take 200000 to the third power, 8e15, far
  // beyond a 32-bit int. The count becomes the marker kTooManyToCount, which the texts turn into
  // words and a dash.
  rows = FitPerType({0.01f, 0.01f, 0.01f, 0, 0}, Libraries().ContainerTypes, QStringLiteral("Containers"));
  EXPECT_EQ(rows[0].Count, kTooManyToCount);
  EXPECT_EQ(WizardCountText(rows[0].Count, false), QStringLiteral("too many to count"));
  EXPECT_EQ(WizardVolumeText(rows[0]), QStringLiteral("Volume efficiency: –"));
}

TEST_F(WizardFit, ContainerComparisonWorksOnACopyAndCountsWhatFitsNowhere) {
  TDocument doc;
  AddContainer(doc.Containers, Libraries().ContainerTypes, QStringLiteral("20' Standard Container"));
  // 30 crates of 1.2 x 1.0 x 0.8 m come to 28.8 cubic metres and 12000 kg.
  AddItem(doc.PackingList, 1200, 1000, 800, 400, 30);
  AddItem(doc.PackingList, 3000, 3000, 3000, 10, 1); // fits in no standard container
  const auto rows =
      ContainersPerType(doc.PackingList, Libraries().ContainerTypes, QStringLiteral("Containers"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Description, QStringLiteral("20' Standard Container"));
  EXPECT_EQ(rows[0].Count, 2); // 30 crates need two; the empty trial container is not counted
  EXPECT_EQ(rows[1].Count, 1);
  EXPECT_EQ(rows[2].Count, 1);
  for (const TWizardRow &r : rows) {
    // The 3 m cube is counted apart in every row and does not raise the number of containers.
    EXPECT_EQ(r.NotLoaded, 1);
    EXPECT_TRUE(r.HasWeight);
    EXPECT_GT(r.VolumePercent, 0);
    EXPECT_LE(r.VolumePercent, 100);
  }
  EXPECT_EQ(WizardCountText(1, true), QStringLiteral("1 container"));
  EXPECT_EQ(WizardCountText(2, true), QStringLiteral("2 containers"));
  // The plan is untouched: one container, every package as it was.
  EXPECT_EQ(doc.Containers.Count(), 1);
  for (const TPackingListItem *item : doc.PackingList.List())
    for (const TPackage *p : item->Items())
      EXPECT_TRUE(p->Container == nullptr && p->IsUnplaced());
}

TEST_F(WizardFit, CostsAreDecimalAndNeverOverflow) {
  EXPECT_EQ(FormatCost(CostTotal(*ParseCost("1000"), *ParseCost("2500"))), QStringLiteral("3500.00"));
  EXPECT_EQ(FormatCost(CostPerItem(3500, 20)), QStringLiteral("175.00"));
  // The sum, 6e9, is above the largest unsigned 32-bit number, 4294967295, so integers of that
  // width would wrap.
  EXPECT_EQ(FormatCost(CostTotal(*ParseCost("3000000000"), *ParseCost("3000000000"))),
            QStringLiteral("6000000000.00"));
  // A cost of 0 gives no finite price per item, so a type without a cost cannot pass for the
  // cheapest.
  EXPECT_FALSE(std::isfinite(CostPerItem(0, 20)));
  EXPECT_EQ(FormatCost(CostPerItem(100, 0)), QStringLiteral("?"));
  // FormatCost follows the default locale: a decimal comma here, and no dot between the thousands.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatCost(1500.5), QStringLiteral("1500,50"));
}

// The user's notation, the C one and a decimal comma are read; text that
// cannot be read is no cost at all (never 0, which would make a type look free).
TEST_F(WizardFit, CostsAreReadInTheUsersAndTheCNotation) {
  const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
  // An empty optional stands for text that cannot be read, while an empty field is a real 0. In
  // English 1,500.50 has its comma before three digits and groups thousands, but 2200,75 can only
  // be a decimal comma; 1.500 is 1.5 there, while in German 1.500,50 the dot groups thousands.
  // 1e999 is too large for a double.
  const struct {
    QLocale locale;
    const char *text;
    std::optional<double> cost;
  } cases[] = {
      {english, "", 0},
      {english, " 2500 ", 2500},
      {english, "1500.50", 1500.5},
      {english, "2200,75", 2200.75},
      {english, "1,500.50", 1500.5},
      {english, "1.500", 1.5},
      {english, "abc", {}},
      {english, "12abc", {}},
      {english, "1e999", {}},
      {german, "1500,50", 1500.5},
      {german, "1.500,50", 1500.5},
      {german, "1500.50", 1500.5},
      {german, "2200,75", 2200.75},
      {german, "abc", {}},
      {german, "1,2,3", {}},
  };
  for (const auto &c : cases) {
    QLocale::setDefault(c.locale);
    // Comparing the optionals themselves tells a missing cost from a cost of 0.
    EXPECT_EQ(ParseCost(QString::fromLatin1(c.text)), c.cost)
        << c.locale.name().toStdString() << " " << c.text;
  }
}

TEST_F(WizardFit, GroupOrFirstFallsBackToAGroupTheLibraryHas) {
  // A group the library has comes back unchanged; otherwise its first group does, or an empty
  // string if there are no types at all.
  EXPECT_EQ(GroupOrFirst(Libraries().ContainerTypes, "Reefer Containers"),
            QStringLiteral("Reefer Containers"));
  TContainerTypes own;
  own.Add(std::make_unique<TContainerType>("Rail & Road", "Wagon", 2400, 2500, 12000, 25000));
  EXPECT_EQ(GroupOrFirst(own, "Containers"), QStringLiteral("Rail & Road"));
  EXPECT_EQ(GroupOrFirst(TContainerTypes(), "Containers"), QString());
}

TEST_F(WizardFit, PlansForView3D) {
  TDocument doc;
  doc.DocumentFileName = QStringLiteral("/tmp/mine.quolt");
  AddContainer(doc.Containers, Libraries().ContainerTypes, QString());
  AddItem(doc.PackingList, 100, 100, 100, 1, 3);
  const TWizardItem item{1200, 1000, 800, 0, NoTilt};
  // One below and one above the accepted range of 1 to kPackageCap.
  for (int count : {0, kPackageCap + 1}) {
    EXPECT_THROW(BuildSingleItemPlan(doc, Libraries().ContainerTypes, "40' Standard Container", item, count),
                 EQuoltError);
    EXPECT_EQ(doc.PackingList.Count(), 1); // refused: the plan stays
    EXPECT_EQ(doc.DocumentFileName, QStringLiteral("/tmp/mine.quolt"));
  }
  // Replaces the whole plan: the old container and the old item with its three packages give way
  // to one container and 55 packages of the wizard's item.
  BuildSingleItemPlan(doc, Libraries().ContainerTypes, "40' Standard Container", item, 55);
  ASSERT_EQ(doc.Containers.Count(), 1);
  EXPECT_EQ(doc.Containers[0]->TypeName, QStringLiteral("40' Standard Container"));
  ASSERT_EQ(doc.PackingList.Count(), 1);
  EXPECT_EQ(doc.PackingList[0]->Quantity(), 55);
  EXPECT_EQ(doc.PackingList[0]->Flags, NoTilt);
  EXPECT_TRUE(doc.DocumentFileName.isEmpty()); // a new plan: Save must not go over the old file

  // Swaps only the containers: the packing list keeps its 55 packages, and none of them is
  // assigned to a container, so loading them is a separate step.
  UseContainersOfType(doc, Libraries().ContainerTypes, "20' Standard Container", 3);
  EXPECT_EQ(doc.Containers.Count(), 3);
  EXPECT_EQ(doc.PackingList[0]->Quantity(), 55);
  for (const TPackage *p : doc.PackingList[0]->Items())
    EXPECT_EQ(p->Container, nullptr);
}

} // namespace
