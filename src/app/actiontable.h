#pragma once
#include <vector>

class TWindowServices;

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
// does and when it is enabled (null: always). Each feature keeps its rows
// beside its handlers, in the file that owns it.
struct TCommand {
  const char *Name;
  const char *Caption;
  int Tag;
  const char *Shortcuts;
  int MenuTag;
  int Flags;
  void (*Run)(TWindowServices &window, bool checked);
  bool (*Enabled)(const TCommandState &state);
};

// The menus: File, Edit, View, Reports, Extra, Help with their Tags.
struct TMenuSpec {
  const char *caption;
  int tag;
};
const std::vector<TMenuSpec> &MainMenus();

// The enable rules the features share.
namespace CommandEnabled {
inline bool HasPackages(const TCommandState &s) {
  return s.HasPackages;
}
// The view commands and the turns need the 3D view (none without OpenGL).
inline bool HasLoadView(const TCommandState &s) {
  return s.HasLoadView;
}
inline bool InView(const TCommandState &s) {
  return s.Mode == 0;
}
inline bool SelectedInView(const TCommandState &s) {
  return s.AnySelected && s.Mode == 0;
}
inline bool PlanInView(const TCommandState &s) {
  return s.HasPackages && s.Mode == 0;
}
inline bool ReportShown(const TCommandState &s) {
  return s.Mode == 1 && s.HasReport;
}
} // namespace CommandEnabled

// The features' rows. A feature's rows appear in each menu in the order of
// this list, then of its own table.
const std::vector<TCommand> &DocumentCommands();    // documentcommands.cpp
const std::vector<TCommand> &WizardCommands();      // wizardcommand.cpp
const std::vector<TCommand> &ApplicationCommands(); // applicationcommands.cpp
const std::vector<TCommand> &UndoCommands();        // undocommands.cpp
const std::vector<TCommand> &ContainerCommands();   // containercommands.cpp
const std::vector<TCommand> &OptimizeCommands();    // optimizecommand.cpp
const std::vector<TCommand> &ItemCommands();        // itemcommands.cpp
const std::vector<TCommand> &ViewCommands();        // viewcommands.cpp
const std::vector<TCommand> &PreferencesCommands(); // preferencescommand.cpp
const std::vector<TCommand> &ReportCommandRows();   // reportcommands.cpp

// Every command of the main window, one row each.
const std::vector<TCommand> &WindowCommands();
