// The Wizard command: the load wizard, from the menu or at start-up.
#include "app/mainwindow.h"
#include "settings/settingsstore.h"
#include "wizard/wizardform.h"
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

void TForm1::FileWizardExecute() {
  if (m_wizard) {
    m_wizard->raise();
    m_wizard->activateWindow();
    return;
  }
  TWizardHost host;
  host.Document = &m_doc;
  host.PackingListModel = m_grid->model();
  host.PackingListSelection = m_grid->selectionModel();
  host.AddItem = Action("EditAddBox");
  host.EditItem = Action("EditEditBox");
  host.RemoveItem = Action("EditRemoveBox");
  host.OpenFile = [this] { FileOpenExecute(); };
  host.MaySkipUnsavedChanges = [this] { return MaySkipUnsavedChanges(); };
  // One undoable step: the new containers (and list) with their stowage.
  host.ChangePlanAndOptimize = [this](const QString &stepText, const std::function<void()> &change) {
    ChangePlan(stepText, [&] {
      StopLoadAnimation();
      change();
      SetCurrentContainer(0);
      EditOptimizeExecute();
    });
  };
  host.ShowMessage = [this](const QString &text) { ReportError(text); };
  host.UnitsChanged = [this] { RefreshPanels(); };
  // A child window: it stays above the main window and closes with it.
  auto *wizard = new TWizardForm(host, this);
  m_wizard = wizard;
  if (PrepareWizard)
    PrepareWizard(*wizard);
  wizard->show();
}

TWizardForm *TForm1::Wizard() const {
  return static_cast<TWizardForm *>(m_wizard.data());
}

void TForm1::ScheduleStartupWizard() {
  // Files named at start-up are what the user came for: no wizard then.
  if (!ShowWizard || m_hadStartupFiles)
    return;
  WizardPending = true;
  QTimer::singleShot(200, this, [this] {
    WizardPending = false;
    FileWizardExecute();
  });
}
