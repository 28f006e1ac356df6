#include "fixture.h"
#include "settings/units.h"
#include "view3d/colourscales.h"
#include "view3d/packagelabels.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewlegend.h"
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

// Three items in one container: a class 3 drum of 10 kg, a class 5.1 box of
// 100 kg at stop 2 and a plain box of 200 kg.
struct ColourFixture : ::testing::Test {
  TDocument doc;
  TContainer *c = AddContainer(doc, 2000, 2400, 5000);
  TLoadScene scene{&doc};
  TPackingListItem *items[3] = {AddItem(doc, 1000, 500, 1000), AddItem(doc, 1000, 500, 1000),
                                AddItem(doc, 800, 800, 800)};
  TPackage *packages[3] = {Place(items[0], c, 0, 0, 0), Place(items[1], c, 0, 500, 0),
                           Place(items[2], c, 1100, 0, 0)};
  void SetUp() override {
    c->MaxLoad = 2000;
    items[0]->IMDGClass = "3";
    items[1]->IMDGClass = "5.1";
    items[1]->Stop = 2;
    const float weights[3] = {10, 100, 200};
    for (int i = 0; i < 3; ++i)
      items[i]->Weight = weights[i];
    scene.LayOutContainers();
  }
  std::vector<QString> Materials(TViewMode mode) {
    scene.Mode = mode;
    scene.RefreshScene(true, true);
    std::vector<QString> names;
    for (TPackage *p : packages)
      names.push_back(TLoadScene::PackageObject(*p)->Material);
    return names;
  }
  static std::vector<QString> Texts(const std::vector<TLegendRow> &rows) {
    std::vector<QString> texts;
    for (const TLegendRow &r : rows)
      texts.push_back(r.Text);
    return texts;
  }
};

TEST_F(ColourFixture, EachModeColoursByItsTrait) {
  using V = std::vector<QString>;
  EXPECT_EQ(Materials(TViewMode::Normal), (V{"Package-0", "Package-0", "Package-0"}));
  EXPECT_EQ(Materials(TViewMode::ByStop), (V{"Stop-0", "Stop-1", "Stop-0"}));
  EXPECT_EQ(Materials(TViewMode::ByDangerousGoods), (V{"DG-3", "DG-5", "DG-0"}));
  // 10 ... 200 kg in eight bands: 100 kg falls in the fourth.
  EXPECT_EQ(Materials(TViewMode::ByWeight), (V{"Weight-0", "Weight-3", "Weight-7"}));
  for (const QString &name : Materials(TViewMode::ByWeight))
    EXPECT_NE(scene.Materials().Find(name), nullptr) << name.toStdString();
  // A selected package still shows as selected.
  packages[0]->Selected = true;
  EXPECT_EQ(Materials(TViewMode::ByDangerousGoods)[0], "PackageSelected");
}

TEST(DangerousGoodsClass, MainClassOfTheCode) {
  TPackingList list;
  auto *item = new TPackingListItem(&list);
  const struct {
    const char *code;
    int expected;
  } cases[] = {{"", 0}, {"3", 3}, {"5.1", 5}, {" 2.3 ", 2}, {"x", 0}, {"0", 0}, {"9", 9}};
  for (const auto &k : cases) {
    item->IMDGClass = k.code;
    EXPECT_EQ(DangerousGoodsClass(*item), k.expected) << k.code;
  }
}

TEST_F(ColourFixture, LegendsListWhatIsLoadedInTheUsersUnits) {
  const int savedWeight = WeightUnit, savedLength = LengthUnit;
  WeightUnit = 1; // kg
  LengthUnit = 0; // mm
  using V = std::vector<QString>;
  EXPECT_EQ(Texts(DangerousGoodsLegendRows(doc.PackingList)),
            (V{"No dangerous goods", "Class 3", "Class 5"}));
  EXPECT_EQ(Texts(StopLegendRows(doc.PackingList)), (V{"Stop 1", "Stop 2"}));
  const auto weights = Texts(WeightLegendRows(doc.PackingList));
  ASSERT_EQ(weights.size(), std::size_t(kWeightBands));
  EXPECT_TRUE(weights.front().startsWith("10")) << weights.front().toStdString();
  EXPECT_TRUE(weights.back().endsWith("200 kg")) << weights.back().toStdString();
  // 2000 kg over 2 m x 5 m: 200 kg per square metre at the even load.
  const auto load = Texts(LoadLegendRows(*c));
  ASSERT_EQ(load.size(), 4u);
  EXPECT_TRUE(load[2].startsWith("200 kg/m²")) << load[2].toStdString();
  LengthUnit = 5; // feet: per square foot, 200 * 0.0929 kg
  EXPECT_TRUE(Texts(LoadLegendRows(*c))[2].startsWith("18.58 kg/ft²"))
      << Texts(LoadLegendRows(*c))[2].toStdString();
  // Nothing loaded, or no floor: no legend.
  for (TPackage *p : packages)
    p->Container = nullptr;
  EXPECT_TRUE(WeightLegendRows(doc.PackingList).empty());
  EXPECT_TRUE(DangerousGoodsLegendRows(doc.PackingList).empty());
  c->Width = 0;
  EXPECT_TRUE(LoadLegendRows(*c).empty());
  WeightUnit = savedWeight;
  LengthUnit = savedLength;
}

TEST_F(ColourFixture, ItemNumbersOnlyOnFacesTheCameraSees) {
  scene.RefreshScene(true, true);
  TViewController controller(scene);
  controller.ViewWidth = 1000;
  controller.ViewHeight = 600;
  controller.SetOrthographic(true);
  ASSERT_TRUE(controller.StartFlight(TStandardView::Top));
  controller.FinishFlight();
  // From above in a true plan: the top faces of item 2 (on item 1, which is
  // hidden) and of item 3.
  std::vector<QString> texts;
  for (const TPackageLabel &l : PackageLabels(scene, controller.FieldOfView, 1000, 600))
    texts.push_back(l.Text);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<QString>{"2", "3"}));
  // Too small to read: none.
  EXPECT_TRUE(PackageLabels(scene, controller.FieldOfView, 80, 50).empty());
  // At an angle in perspective the sides facing the camera are labelled too.
  controller.SetOrthographic(false);
  ASSERT_TRUE(controller.StartFlight(TStandardView::Angle));
  controller.FinishFlight();
  EXPECT_GT(PackageLabels(scene, controller.FieldOfView, 1000, 600).size(), 2u);
}

} // namespace
