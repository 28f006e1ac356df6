// The Optimize thoroughly command: the block-building search runs on a copy
// of the document in a worker thread, so the window keeps drawing while a
// progress window shows the best utilisation so far.
#include "app/mainwindow.h"
#include "dialogs/workprogress.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "optimizer/plancopy.h"
#include "optimizer/thoroughoptimizer.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <atomic>

namespace {

QString ProgressText(int container, int perMille) {
  return QStringLiteral("%1\n%2 %3, %4 %5 %")
      .arg(Text(9030), Text(9031))
      .arg(container + 1)
      .arg(Text(9032), QLocale().toString(perMille / 10.0, 'f', 1));
}

} // namespace

void TForm1::EditOptimizeThoroughlyExecute() {
  if (IsWorkRunning())
    return;
  ChangePlan(StepName("EditOptimizeThoroughly"), [&] {
    StopLoadAnimation();
    if (m_doc.Containers.Count() == 0)
      AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString());
    // Further containers take the type the standard command would take; the
    // worker gets its own copy of it and of the document.
    TContainers probe;
    const TContainer &type = *AddContainer(probe, Libraries().ContainerTypes, QString());
    const TContainerType more(QString(), type.TypeName, type.Width, type.Height, type.Length, type.MaxLoad);
    const int given = m_doc.Containers.Count();
    TDocument copy;
    CopyForPlanning(m_doc, copy);
    TWorkProgress progress;
    std::atomic<int> filling{0}, bestPerMille{0};
    TThoroughOptions options;
    options.Seconds = ::ThoroughSeconds;
    options.Progress = [&](int container, double percent) {
      filling = container;
      bestPerMille = static_cast<int>(percent * 10 + 0.5);
      return !progress.Stopped();
    };
    const auto work = [&copy, &options, more] {
      OptimizeThoroughly(
          copy.PackingList, copy.Containers,
          [&copy, more] {
            TContainer *c = copy.Containers.AddNew();
            ApplyType(*c, more);
            c->Description = QStringLiteral("Container #%1").arg(copy.Containers.Count());
          },
          options);
    };
    // Cancel keeps the best plan found so far.
    RunWithProgress(
        this, StripAllAmpersands(Text(1142)), [&] { return ProgressText(filling, bestPerMille); }, progress,
        work, QStringLiteral("ThoroughProgress"));
    ShowProgress(Text(9030));
    TakePlan(copy, m_doc);
    SetModified();
    m_offerThorough = false;
    ShowOptimizedPlan(given);
  });
}
