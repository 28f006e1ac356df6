// The main window's plan history: every change to the plan becomes one step,
// and undo or redo puts the plan back and shows it.
#include "app/mainwindow.h"
#include "app/planhistory.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "view3d/loadview.h"
#include <QAction>

void TForm1::CreateHistory() {
  m_history = new TPlanHistory([this](const TPlanSnapshot &plan) { ApplyPlan(plan); }, this);
  m_history->SetLimits(UndoSteps, static_cast<std::size_t>(UndoMegabytes) << 20);
  // The modified flag follows the history: back at the saved plan it clears.
  const auto follow = [this] { m_doc.Modified = !m_history->IsSaved(); };
  connect(&m_history->Stack(), &QUndoStack::indexChanged, this, follow);
  connect(&m_history->Stack(), &QUndoStack::cleanChanged, this, follow);
  // Undo and Redo are ready at once, not only when the window is next idle.
  connect(&m_history->Stack(), &QUndoStack::canUndoChanged, this, &TForm1::OnIdle);
  connect(&m_history->Stack(), &QUndoStack::canRedoChanged, this, &TForm1::OnIdle);
}

QString TForm1::StepName(const char *action) const {
  return StripAllAmpersands(Action(action)->text());
}

void TForm1::ChangePlan(const QString &stepText, const std::function<void()> &change) {
  if (m_history->ChangeUnderWay()) {
    change();
    return;
  }
  auto before = std::make_shared<const TPlanSnapshot>(m_doc);
  try {
    TPlanHistory::TChange guard(*m_history);
    change();
  } catch (...) {
    RecordPlanChange(stepText, std::move(before));
    throw;
  }
  RecordPlanChange(stepText, std::move(before));
}

void TForm1::ContinuePlanChange(const std::function<void()> &work) {
  TPlanHistory::TChange guard(*m_history);
  work();
}

void TForm1::StartPlanChange() {
  if (!m_history->ChangeUnderWay())
    m_pendingPlan = std::make_shared<const TPlanSnapshot>(m_doc);
}

void TForm1::FinishPlanChange(const QString &stepText) {
  if (m_history->ChangeUnderWay() || !m_pendingPlan)
    return;
  RecordPlanChange(stepText, std::move(m_pendingPlan));
}

void TForm1::RecordPlanChange(const QString &stepText, std::shared_ptr<const TPlanSnapshot> before) {
  // A recorded step ends whatever change was started around it.
  m_pendingPlan.reset();
  auto after = std::make_shared<const TPlanSnapshot>(m_doc);
  if (after->SamePlan(*before))
    return;
  m_history->Record(stepText, std::move(before), std::move(after));
  m_doc.Modified = !m_history->IsSaved();
}

void TForm1::ResetHistory() {
  m_pendingPlan.reset();
  m_history->Clear(!m_doc.Modified);
}

void TForm1::ApplyPlan(const TPlanSnapshot &plan) {
  StopLoadAnimation();
  m_pendingPlan.reset();
  if (m_loadView)
    m_loadView->ClearSelectionOutline();
  const bool layout = plan.Restore(m_doc);
  if (CurrentContainer >= m_doc.Containers.Count())
    CurrentContainer = 0;
  // The scene first: it drops its references to packages restoring replaced.
  RefreshScene(true, true);
  if (layout)
    LayOutContainers();
  SetCurrentContainer(CurrentContainer);
  RefreshPanels();
}
