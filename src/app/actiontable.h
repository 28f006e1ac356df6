#pragma once
#include <vector>

class TForm1;

// What the enable rules of the main window's commands look at, gathered
// once per update.
struct TCommandState {
  int Mode = 0; // 0: the 3D view, 1: a report's preview
  bool HasPackages = false;
  bool AnySelected = false;
  bool PackagesShown = false; // the view draws packages (not x-ray or weight blocks)
  bool CanUndo = false;
  bool CanRedo = false;
  bool HasReport = false;
  bool HasLoadView = false;
};

enum TCommandFlag {
  kCheckable = 1,
  kChecked = 2,        // checked at start
  kOnToggle = 4,       // runs when toggled, also from code, not only when chosen
  kSeparatorAfter = 8, // a line after it in its menu
  kRecentAfter = 16,   // the Recent Files menu follows it
  kHidden = 32,        // not shown in its menu
  kExclusive = 64,     // one of the kExclusive commands is checked at a time
  kStandardView = 128, // shows whether the view stands at its standard view (at most one)
};

// One command of the main window, all of it in one row: its design name
// (the action's objectName), untranslated caption, translation Tag (0 =
// none), shortcuts (";" between two), menu (by menu Tag), flags, what it
// does and when it is enabled (null: always).
struct TCommand {
  const char *Name;
  const char *Caption;
  int Tag;
  const char *Shortcuts;
  int MenuTag;
  int Flags;
  void (*Run)(TForm1 &window, bool checked);
  bool (*Enabled)(const TCommandState &state);
};

// The menus: File, Edit, View, Reports, Extra, Help with their Tags.
struct TMenuSpec {
  const char *caption;
  int tag;
};
const std::vector<TMenuSpec> &MainMenus();
