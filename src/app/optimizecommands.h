#pragma once
#include <QString>
#include <functional>

class TWindowServices;
struct TWorkProgress;

// Edit > Optimize: stows the whole packing list keeping every loading rule.
void EditOptimizeExecute(TWindowServices &w);
// Edit > Optimize thoroughly: the search in a worker thread behind a progress
// dialog (objectName "ThoroughProgress"); Cancel keeps the best plan found so far.
void EditOptimizeThoroughlyExecute(TWindowServices &w);

// Runs long work in a worker thread behind a progress window with Cancel
// (directly while the window is not shown yet); false when cancelled.
bool RunWork(TWindowServices &w, const QString &title, const std::function<QString()> &label,
             TWorkProgress &progress, const std::function<void()> &work);
// Shows the plan just optimized; empty containers beyond the first
// givenContainers (those the user had) are removed.
void ShowOptimizedPlan(TWindowServices &w, int givenContainers);
