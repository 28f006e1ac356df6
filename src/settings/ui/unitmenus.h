#pragma once
#include <functional>

class QMenu;

// Pop-up menus that switch a unit in place. Each empties menu and adds one checkable
// entry per unit code, in code order, titled with the unit's translated name
// (Text(8000 + code) / Text(8020 + code)), data() = the code, the current unit checked.
// Choosing an entry calls onChosen(code); the caller sets LengthUnit / WeightUnit
// and redisplays its values.
void BuildLengthUnitMenu(QMenu *menu, std::function<void(int code)> onChosen);
void BuildWeightUnitMenu(QMenu *menu, std::function<void(int code)> onChosen);

class QPoint;
class QWidget;

// Asks for a length (length true) or weight unit below label: through hook
// when it is set (tests), else with the pop-up menu. A chosen code in range
// becomes the current unit; true when one was chosen.
bool SwitchUnitAt(QWidget *label, bool length, const std::function<int(const QPoint &at)> &hook);
