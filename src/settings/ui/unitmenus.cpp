/*
 * Offers the length or weight units as a pop-up menu and, in SwitchUnitAt, makes the chosen one
 * current; redisplaying values is left to the caller.
 */
#include "settings/ui/unitmenus.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {
void BuildUnitMenu(QMenu *menu, int count, int firstTextId, int current,
                   const std::function<void(int)> &onChosen) {
  if (!menu)
    return;
  // Without this, refilling a menu would add the units a second time.
  menu->clear();
  for (int code = 0; code < count; ++code) {
    QAction *action = menu->addAction(Text(firstTextId + code));
    action->setData(code);
    action->setCheckable(true);
    action->setChecked(code == current);
    if (onChosen)
      QObject::connect(action, &QAction::triggered, menu, [onChosen, code] { onChosen(code); });
  }
}
} // namespace

void BuildLengthUnitMenu(QMenu *menu, std::function<void(int)> onChosen) {
  BuildUnitMenu(menu, LengthUnitCount, 8000, LengthUnit, onChosen);
}

void BuildWeightUnitMenu(QMenu *menu, std::function<void(int)> onChosen) {
  BuildUnitMenu(menu, WeightUnitCount, 8020, WeightUnit, onChosen);
}

bool SwitchUnitAt(QWidget *label, bool length, const std::function<int(const QPoint &at)> &hook) {
  const QPoint at = label->mapToGlobal(QPoint(0, label->height()));
  // Stays -1 when the menu is closed without a choice, which the range test below turns into
  // false.
  int code = -1;
  if (hook) {
    code = hook(at);
  } else {
    QMenu menu(label);
    (length ? BuildLengthUnitMenu : BuildWeightUnitMenu)(&menu, [&code](int c) { code = c; });
    // exec returns only once the menu has closed, so the lambda's reference to code is valid
    // whenever it runs.
    menu.exec(at);
  }
  if (code < 0 || code >= (length ? LengthUnitCount : WeightUnitCount))
    return false;
  (length ? LengthUnit : WeightUnit) = code;
  return true;
}
