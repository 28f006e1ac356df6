// The Optimize command: stows the whole packing list keeping every loading
// rule and shows the result.
// Large lists take a while, so the work runs on a copy in a worker thread
// behind a progress window with Cancel; Cancel keeps the plan as it was.
#include "app/actiontable.h"
#include "app/optimizecommands.h"
#include "app/windowservices.h"
#include "dialogs/workprogress.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include "optimizer/driver.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/plancopy.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QAction>
#include <QApplication>
#include <QWidget>
#include <atomic>

void EditOptimizeExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  if (IsWorkRunning())
    return; // a posted optimize arriving while a progress window runs
  w.ChangePlan(w.StepName("EditOptimize"), [&] {
    w.StopLoadAnimation();
    const int given = std::max(1, doc.Containers.Count());
    TDocument copy;
    CopyForPlanning(doc, copy);
    TWorkProgress progress;
    std::atomic<int> mending{-1}; // the container the mending search fills
    const auto work = [&copy, &progress, &mending] {
      if (copy.Containers.Count() == 0)
        AddContainer(copy.Containers, Libraries().ContainerTypes, QString());
      TRuleKeepingOptions keep;
      keep.Stop = [&progress] { return progress.Stopped(); };
      keep.Progress = [&progress, &mending](int container, int containers) {
        mending = container;
        progress.Total = containers;
        progress.Done = container;
      };
      OptimizeKeepingRules(
          copy.PackingList, copy.Containers,
          [&copy] { AddContainer(copy.Containers, Libraries().ContainerTypes, QString()); }, keep);
    };
    const auto label = [&] {
      return mending < 0 ? Text(9002) : Text(9035).arg(mending + 1).arg(progress.Total.load());
    };
    if (!RunWork(w, StripAllAmpersands(w.Action("EditOptimize")->text()), label, progress, work))
      return;
    TakePlan(copy, doc);
    w.SetModified();
    w.OfferThorough = true; // its breaks offer the search that keeps the rules
    ShowOptimizedPlan(w, given);
  });
}

bool RunWork(TWindowServices &w, const QString &title, const std::function<QString()> &label,
             TWorkProgress &progress, const std::function<void()> &work) {
  // Before the window shows (files named at start) there is nothing to keep drawing.
  if (!w.Widget()->isVisible()) {
    work();
    return true;
  }
  return RunWithProgress(w.Widget(), title, label, progress, work);
}

void ShowOptimizedPlan(TWindowServices &w, int givenContainers) {
  TDocument &doc = w.Document();
  if (!w.Widget()->isVisible()) {
    // Started with files before the window shows: it builds the views then.
    RemoveEmptyExtraContainers(doc.PackingList, doc.Containers, givenContainers);
    w.HideProgress();
    return;
  }
  w.ShowProgress(Text(9003));
  w.RefreshPanels();
  w.ShowProgress(Text(9004));
  w.RefreshScene(true, true);
  RemoveEmptyExtraContainers(doc.PackingList, doc.Containers, givenContainers);
  if (w.CurrentContainer >= doc.Containers.Count())
    w.CurrentContainer = 0;
  w.LayOutContainers();
  w.HideProgress();
}

const std::vector<TCommand> &OptimizeCommands() {
  using W = TWindowServices;
  static const std::vector<TCommand> rows = {
      {"EditOptimize", "Optimize", 1140, "Ctrl+P", 1100, 0, [](W &w, bool) { EditOptimizeExecute(w); },
       CommandEnabled::PlanInView},
      {"EditOptimizeThoroughly", "Optimize thoroughly", 1142, "Ctrl+Shift+P", 1100, 0,
       [](W &w, bool) { EditOptimizeThoroughlyExecute(w); }, CommandEnabled::PlanInView},
  };
  return rows;
}
