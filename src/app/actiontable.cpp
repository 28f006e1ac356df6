// The main window's menus and its commands gathered from the features that
// own them.
#include "app/actiontable.h"

const std::vector<TMenuSpec> &MainMenus() {
  static const std::vector<TMenuSpec> menus = {{"&File", 1000},   {"&Edit", 1100}, {"View", 1200},
                                               {"Reports", 1300}, {"Extra", 1600}, {"Help", 1800}};
  return menus;
}

const std::vector<TCommand> &WindowCommands() {
  // The lambda runs once, on the first call, and later calls return the same vector, so references
  // to its rows stay valid.
  static const std::vector<TCommand> commands = [] {
    using TFeature = const std::vector<TCommand> &(*)();
    // These are function pointers, so a feature's table is first asked for inside the loop, not
    // while the program's static data is being set up.
    const TFeature features[] = {DocumentCommands,    WizardCommands,   ApplicationCommands, UndoCommands,
                                 ContainerCommands,   OptimizeCommands, ItemCommands,        ViewCommands,
                                 PreferencesCommands, ReportCommandRows};
    std::vector<TCommand> all;
    for (TFeature feature : features) {
      const std::vector<TCommand> &rows = feature();
      // The rows are copied, but their name and caption pointers still lead to the feature's own
      // strings.
      all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
  }();
  return commands;
}
