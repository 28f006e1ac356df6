// The Optimize command: stows the whole packing list keeping every loading
// rule and shows the result.
// Large lists take a while, so the work runs on a copy in a worker thread
// behind a progress window with Cancel; Cancel keeps the plan as it was.
#include "app/mainwindow.h"
#include "dialogs/workprogress.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "optimizer/driver.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/plancopy.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QApplication>

void TForm1::EditOptimizeExecute() {
  if (IsWorkRunning())
    return; // a posted optimize arriving while a progress window runs
  ChangePlan(StepName("EditOptimize"), [&] {
    StopLoadAnimation();
    const int given = std::max(1, m_doc.Containers.Count());
    TDocument copy;
    CopyForPlanning(m_doc, copy);
    TWorkProgress progress;
    const auto work = [&copy, &progress] {
      if (copy.Containers.Count() == 0)
        AddContainer(copy.Containers, Libraries().ContainerTypes, QString());
      TRuleKeepingOptions keep;
      keep.Stop = [&progress] { return progress.Stopped(); };
      OptimizeKeepingRules(
          copy.PackingList, copy.Containers,
          [&copy] { AddContainer(copy.Containers, Libraries().ContainerTypes, QString()); }, keep);
    };
    if (!RunWork(
            StripAllAmpersands(Action("EditOptimize")->text()), [] { return Text(9002); }, progress, work))
      return;
    TakePlan(copy, m_doc);
    SetModified();
    m_offerThorough = true; // its breaks offer the search that keeps the rules
    ShowOptimizedPlan(given);
  });
}

bool TForm1::RunWork(const QString &title, const std::function<QString()> &label, TWorkProgress &progress,
                     const std::function<void()> &work) {
  // Before the window shows (files named at start) there is nothing to keep drawing.
  if (!isVisible()) {
    work();
    return true;
  }
  return RunWithProgress(this, title, label, progress, work);
}

void TForm1::ShowOptimizedPlan(int givenContainers) {
  if (!isVisible()) {
    // Started with files before the window shows: it builds the views then.
    RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers, givenContainers);
    HideProgress();
    return;
  }
  ShowProgress(Text(9003));
  RefreshPanels();
  ShowProgress(Text(9004));
  RefreshScene(true, true);
  RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers, givenContainers);
  if (CurrentContainer >= m_doc.Containers.Count())
    CurrentContainer = 0;
  LayOutContainers();
  HideProgress();
}
