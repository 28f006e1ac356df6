// The Wizard command: the load wizard, from the menu or at start-up.
#include "app/wizardcommand.h"
#include "app/actiontable.h"
#include "app/documentcommands.h"
#include "app/optimizecommands.h"
#include "app/windowservices.h"
#include "settings/settingsstore.h"
#include "wizard/wizardform.h"
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

void FileWizardExecute(TWindowServices &w) {
  if (w.WizardWindow) {
    w.WizardWindow->raise();
    w.WizardWindow->activateWindow();
    return;
  }
  TWizardHost host;
  host.Document = &w.Document();
  host.PackingListModel = w.Grid()->model();
  host.PackingListSelection = w.Grid()->selectionModel();
  host.AddItem = w.Action("EditAddBox");
  host.EditItem = w.Action("EditEditBox");
  host.RemoveItem = w.Action("EditRemoveBox");
  host.OpenFile = [&w] { FileOpenExecute(w); };
  host.MaySkipUnsavedChanges = [&w] { return MaySkipUnsavedChanges(w); };
  // One undoable step: the new containers (and list) with their stowage.
  host.ChangePlanAndOptimize = [&w](const QString &stepText, const std::function<void()> &change) {
    w.ChangePlan(stepText, [&] {
      w.StopLoadAnimation();
      change();
      w.SetCurrentContainer(0);
      EditOptimizeExecute(w);
    });
  };
  host.ShowMessage = [&w](const QString &text) { w.ReportError(text); };
  host.UnitsChanged = [&w] { w.RefreshPanels(); };
  // A child window: it stays above the main window and closes with it.
  auto *wizard = new TWizardForm(host, w.Widget());
  w.WizardWindow = wizard;
  if (w.PrepareWizard)
    w.PrepareWizard(*wizard);
  wizard->show();
}

void ScheduleStartupWizard(TWindowServices &w) {
  // Files named at start-up are what the user came for: no wizard then.
  if (!ShowWizard || w.HadStartupFiles)
    return;
  w.WizardPending = true;
  QTimer::singleShot(200, w.Widget(), [&w] {
    w.WizardPending = false;
    FileWizardExecute(w);
  });
}

const std::vector<TCommand> &WizardCommands() {
  static const std::vector<TCommand> rows = {
      {"FileWizard", "&Wizard", 1010, "Alt+W;Ctrl+W", 1000, kSeparatorAfter,
       [](TWindowServices &w, bool) { FileWizardExecute(w); }, nullptr},
  };
  return rows;
}
