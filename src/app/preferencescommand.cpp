// The Preferences command: language, start-up wizard, learning, recovery copies
// and units.
#include "app/mainwindow.h"
#include "dialogs/preferencesform.h"

void TForm1::EditPreferencesExecute() {
  repaint();
  TPreferencesForm form(this);
  form.SwitchLanguage = [this](int index, const QString &file) { SwitchLanguage(index, file); };
  if (RunPreferencesDialog)
    RunPreferencesDialog(form);
  else
    form.exec();
  // New units show at once in the grid and the statistics.
  RefreshPanels();
  UpdateRecoveryInterval();
}
