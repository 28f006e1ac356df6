#pragma once
#include <QKeySequence>

// One command of the main window: its design name, untranslated caption,
// translation Tag (0 = none), shortcut and menu (by menu Tag).
struct TActionSpec {
  const char *name;
  const char *caption;
  int tag;
  const char *shortcut;
  int menuTag;
  bool checkable;
};

// Every command of the main window, in menu order.
const TActionSpec *MainActions(int &count);

// The menus: File, Edit, View, Reports, Extra, Help with their Tags.
struct TMenuSpec {
  const char *caption;
  int tag;
};
const TMenuSpec *MainMenus(int &count);
