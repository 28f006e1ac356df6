/*
 * Checks that the length and weight menus hold one checkable action per unit in the order of the
 * unit codes, tick the current unit and pass the chosen code to the handler.
 */
#include "settings/translation.h"
#include "settings/ui/unitmenus.h"
#include "settings/units.h"
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
TEST(UnitMenus, LengthMenuListsNineUnitsAndReportsTheChoice) {
  SetLanguage(LanguageEnglish);
  LengthUnit = 6;
  QMenu menu;
  // Building must replace what the menu held; with this entry left in, there would be ten actions.
  menu.addAction(QStringLiteral("stale"));
  int chosen = -1;
  BuildLengthUnitMenu(&menu, [&chosen](int code) { chosen = code; });
  const auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 9);
  for (int code = 0; code < 9; ++code) {
    EXPECT_EQ(actions[code]->text(), Text(8000 + code));
    EXPECT_EQ(actions[code]->data().toInt(), code);
    EXPECT_TRUE(actions[code]->isCheckable());
    // Position, stored data and unit code are one number, so only action 6 is ticked.
    EXPECT_EQ(actions[code]->isChecked(), code == 6);
  }
  actions[2]->trigger();
  EXPECT_EQ(chosen, 2);
  // The unit is a global, so it is set to 1 again.
  LengthUnit = 1;
}

TEST(UnitMenus, WeightMenuListsFourUnits) {
  SetLanguage(LanguageEnglish);
  WeightUnit = 3;
  QMenu menu;
  BuildWeightUnitMenu(&menu, nullptr);
  const auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[3]->text(), QStringLiteral("Pound (lbs)"));
  EXPECT_TRUE(actions[3]->isChecked());
  EXPECT_FALSE(actions[1]->isChecked());
  actions[0]->trigger(); // no handler: nothing happens
  WeightUnit = 1;
}
} // namespace
