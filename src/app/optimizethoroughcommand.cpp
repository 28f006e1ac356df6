// The Optimize thoroughly command: the block-building search runs on a copy
// of the document in a worker thread, so the window keeps drawing while a
// progress window shows the best utilisation so far.
#include "app/optimizecommands.h"
#include "app/windowservices.h"
#include "dialogs/workprogress.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include "optimizer/plancopy.h"
#include "optimizer/thoroughoptimizer.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>

namespace {

QString ProgressText(int container, int perMille) {
  return QStringLiteral("%1\n%2 %3, %4 %5 %")
      .arg(Text(9030), Text(9031))
      .arg(container + 1)
      .arg(Text(9032), QLocale().toString(perMille / 10.0, 'f', 1));
}

} // namespace

void EditOptimizeThoroughlyExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  if (IsWorkRunning())
    return;
  w.ChangePlan(w.StepName("EditOptimizeThoroughly"), [&] {
    w.StopLoadAnimation();
    if (doc.Containers.Count() == 0)
      AddContainer(doc.Containers, Libraries().ContainerTypes, QString());
    // Further containers are more of the load's last one, the type the user
    // chose; the worker gets its own copy of it and of the document.
    const int given = doc.Containers.Count();
    const TContainerType more = TypeOf(*doc.Containers[given - 1]);
    TDocument copy;
    CopyForPlanning(doc, copy);
    TWorkProgress progress;
    std::atomic<int> filling{0}, bestPerMille{0};
    TThoroughOptions options;
    options.Seconds = ::ThoroughSeconds;
    options.Threads = 0; // every core: the window waits for this search alone
    options.Progress = [&](int container, double percent) {
      filling = container;
      bestPerMille = static_cast<int>(percent * 10 + 0.5);
      return !progress.Stopped();
    };
    const auto work = [&copy, &options, more] {
      OptimizeThoroughly(
          copy.PackingList, copy.Containers, [&copy, more] { AddContainerOfType(copy.Containers, more); },
          options);
    };
    // Cancel keeps the best plan found so far.
    // The time left for the container being filled: each has the same limit.
    QElapsedTimer sinceContainer;
    sinceContainer.start();
    int shownContainer = 0;
    const auto label = [&] {
      if (filling != shownContainer) {
        shownContainer = filling;
        sinceContainer.restart();
      }
      const qint64 left =
          std::max<qint64>(0, static_cast<qint64>(options.Seconds) - sinceContainer.elapsed() / 1000);
      return ProgressText(filling, bestPerMille) + QLatin1Char('\n') + Text(9034).arg(left);
    };
    RunWithProgress(w.Widget(), StripAllAmpersands(Text(1142)), label, progress, work,
                    QStringLiteral("ThoroughProgress"));
    w.ShowProgress(Text(9030));
    TakePlan(copy, doc);
    w.SetModified();
    w.OfferThorough = false;
    ShowOptimizedPlan(w, given);
  });
}
