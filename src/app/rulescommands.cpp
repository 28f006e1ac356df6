// The live plan check of the main window: after every change the checker
// runs once the window is idle again (so a drag never waits for it), the
// statistics panel shows its rules line, the 3D view marks the packages that
// break a rule, and the weight view names a weight distribution warning.
#include "app/containerpanel.h"
#include "app/loadplanchart.h"
#include "app/mainwindow.h"
#include "dialogs/ruleslistform.h"
#include "model/containerstats.h"
#include "rules/notloaded.h"
#include "rules/rulessummary.h"
#include "settings/translation.h"
#include "view3d/loadscene.h"
#include "view3d/loadview.h"
#include <QLabel>
#include <QPixmap>

void TForm1::ConnectRules() {
  connect(m_containerPanel, &TContainerPanel::RulesClicked, this, &TForm1::ShowRulesList);
  connect(m_containerPanel, &TContainerPanel::ThoroughClicked, this,
          [this] { Action("EditOptimizeThoroughly")->trigger(); });
  m_weightWarning = new QLabel(m_viewArea);
  m_weightWarning->setObjectName(QStringLiteral("WeightWarning"));
  m_weightWarning->setStyleSheet(
      QStringLiteral("color: white; background-color: rgb(128, 0, 0); padding: 3px 6px;"));
  m_weightWarning->hide();
}

void TForm1::ScheduleRulesCheck() {
  if (m_rulesCheckPending)
    return;
  m_rulesCheckPending = true;
  QMetaObject::invokeMethod(this, &TForm1::CheckRulesNow, Qt::QueuedConnection);
}

void TForm1::CheckRulesNow() {
  m_rulesCheckPending = false;
  m_rules = std::make_unique<TRulesSummary>(SummarizeRules(
      CheckPlanForWindow(m_doc), NotLoadedLine(NotLoaded(m_doc.PackingList, m_doc.Containers))));
  m_containerPanel->ShowTotals(ComputeLoadTotals(m_doc.PackingList));
  m_containerPanel->ShowRules(m_rules->Line, m_rules->Bad, OfferThorough && m_rules->Breaking > 0);
  if (m_loadView)
    m_loadView->Scene().SetRuleBreakers(m_rules->Breakers);
  ShowWeightWarning();
  if (m_rulesList)
    m_rulesList->ShowEntries(m_rules->Entries);
}

void TForm1::ShowWeightWarning() {
  QString text;
  if (m_rules && m_loadView && m_loadView->Mode() == TViewMode::WeightDistribution)
    for (const TRuleEntry &e : m_rules->Entries)
      if (e.Severity == TPlanSeverity::Warning && e.Container == CurrentContainer)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + Text(5129).arg(e.Text);
  m_weightWarning->setText(text);
  m_weightWarning->adjustSize();
  m_weightWarning->move(8, 8);
  m_weightWarning->setVisible(!text.isEmpty());
  m_weightWarning->raise();
  ShowLoadPlan();
}

void TForm1::ShowLoadPlan() {
  // The weight view of a road vehicle shows its load distribution plan with
  // the plan's own load on it.
  const TContainer *c = CurrentContainer >= 0 && CurrentContainer < m_doc.Containers.Count()
                            ? m_doc.Containers[CurrentContainer]
                            : nullptr;
  const bool shown = c && m_loadView && m_loadView->Mode() == TViewMode::WeightDistribution &&
                     c->Vehicle.IsVehicle() && VehicleProblem(c->Vehicle).isEmpty();
  if (!shown) {
    if (m_loadPlan)
      m_loadPlan->hide();
    return;
  }
  if (!m_loadPlan) {
    m_loadPlan = new QLabel(m_viewArea);
    m_loadPlan->setObjectName(QStringLiteral("LoadDistributionPlan"));
  }
  const TContainerStats s = ComputeContainerStats(m_doc.PackingList, c);
  const double centre = s.HasCentreOfGravity ? c->Length / 2 + s.CentreAlong : c->Length / 2;
  m_loadPlan->setPixmap(
      QPixmap::fromImage(LoadPlanChart(LoadDistributionPlan(c->Vehicle, c->Length, c->MaxLoad, 100, false),
                                       c->Length, c->MaxLoad, centre, s.Weight, Text(5191))));
  m_loadPlan->adjustSize();
  m_loadPlan->move(8, m_viewArea->height() - m_loadPlan->height() - 8);
  m_loadPlan->show();
  m_loadPlan->raise();
}

void TForm1::ShowRulesList() {
  if (!m_rules || m_rules->Entries.empty())
    return;
  const auto choose = [this](int chosen) {
    if (m_rules && chosen >= 0 && chosen < static_cast<int>(m_rules->Entries.size()))
      SelectRuleEntry(m_rules->Entries[static_cast<std::size_t>(chosen)]);
  };
  if (ChooseRuleEntry) {
    QStringList lines;
    for (const TRuleEntry &e : m_rules->Entries)
      lines << SeverityLabel(e.Severity) + QStringLiteral(": ") + e.Text;
    choose(ChooseRuleEntry(lines));
    return;
  }
  if (!m_rulesList) {
    m_rulesList = new TRulesListForm(this);
    m_rulesList->setAttribute(Qt::WA_DeleteOnClose);
    m_rulesList->EntryChosen = choose;
  }
  m_rulesList->ShowEntries(m_rules->Entries);
  m_rulesList->show();
  m_rulesList->raise();
  m_rulesList->activateWindow();
}

void TForm1::SelectRuleEntry(const TRuleEntry &entry) {
  // The entry's packages become the selection, shown in their container.
  const TRuleEntry chosen = entry; // the check below replaces the list
  const std::unordered_set<const TPackage *> wanted(chosen.Packages.begin(), chosen.Packages.end());
  for (TPackingListItem *item : m_doc.PackingList.List())
    for (TPackage *p : item->Items())
      p->SetSelected(wanted.count(p) > 0);
  if (chosen.Container >= 0 && chosen.Container < m_doc.Containers.Count())
    SetCurrentContainer(chosen.Container);
  RefreshPanels();
  if (m_loadView)
    m_loadView->Placement().OutlineSelection();
}
