// The Preferences command: language, start-up wizard, learning, recovery copies
// and units.
#include "app/preferencescommand.h"
#include "app/actiontable.h"
#include "app/windowservices.h"
#include "dialogs/preferencesform.h"

void EditPreferencesExecute(TWindowServices &w) {
  w.Widget()->repaint();
  TPreferencesForm form(w.Widget());
  form.SwitchLanguage = [&w](int index, const QString &file) { w.SwitchLanguage(index, file); };
  if (w.RunPreferencesDialog)
    w.RunPreferencesDialog(form);
  else
    form.exec();
  // New units show at once in the grid and the statistics.
  w.RefreshPanels();
  w.UpdateRecoveryInterval();
  w.KeepSettings();
}

const std::vector<TCommand> &PreferencesCommands() {
  static const std::vector<TCommand> rows = {
      {"EditPreferences", "Preferences", 1199, "", 1100, kSeparatorAfter,
       [](TWindowServices &w, bool) { EditPreferencesExecute(w); }, nullptr},
  };
  return rows;
}
