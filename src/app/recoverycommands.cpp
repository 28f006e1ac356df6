// Recovery copies of the main window: the copy of a program that did not
// close properly is offered at start, and unsaved changes are copied every
// few minutes. What to write, offer and remove is decided by TRecovery.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "app/planhistory.h"
#include "app/recovery.h"
#include "model/errors.h"
#include "model/xmlwriter.h"
#include <QStatusBar>
#include <QTimer>

void TForm1::StartRecovery(const QString &folder) {
  m_recovery = std::make_unique<TRecovery>(folder, RecoveryInterval());
  if (const auto copy = m_recovery->TakeAbandoned()) {
    const QString question = RestoreQuestion(*copy);
    if (!(AskRestorePlan ? AskRestorePlan(question) : Ask(QStringLiteral("Quolt!"), question)))
      m_recovery->Dismiss(*copy);
    else if (RestorePlan(copy->Path, copy->FileName))
      m_recovery->Adopt(*copy);
    // A copy that could not be read stays where it is for another try.
  }
  m_recoveryTimer = new QTimer(this);
  connect(m_recoveryTimer, &QTimer::timeout, this, &TForm1::KeepRecoveryCopy);
  // Saved, or closed by New or Open: the copy goes at once, not at the next
  // tick.
  connect(&m_history->Stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean && !m_doc.Modified)
      m_recovery->Remove();
  });
  UpdateRecoveryInterval();
}

bool TForm1::RestorePlan(const QString &copyPath, const QString &fileName) {
  OpenIntoNewDocument(*this, copyPath);
  // Opening names the plan after the file only when all of it was read; a
  // plan read in part must never be saved over the user's file by Save.
  const bool whole = m_doc.DocumentFileName == copyPath;
  m_doc.DocumentFileName = whole ? fileName : QString();
  m_doc.Modified = true;
  HadStartupFiles = true; // shown as files from the command line are, without the wizard
  EnsureContainer(*this);
  RefreshPanels();
  LayOutContainers();
  RefreshScene(true, true);
  ResetHistory();
  return whole;
}

void TForm1::UpdateRecoveryInterval() {
  if (!m_recovery)
    return;
  m_recovery->SetInterval(RecoveryInterval());
  if (m_recovery->Interval() > 0)
    m_recoveryTimer->start(m_recovery->Interval());
  else
    m_recoveryTimer->stop();
}

void TForm1::KeepRecoveryCopy() {
  if (!m_recovery)
    return;
  try {
    m_recovery->Keep(m_doc.Modified, m_doc.DocumentFileName, [this] { return DocumentToXml(m_doc); });
  } catch (const EQuoltError &e) {
    // Not a message box: it would come back every few minutes.
    statusBar()->showMessage(e.Message());
  }
}
