// The Optimize thoroughly command: the block-building search runs on a copy
// of the document in a worker thread, so the window keeps drawing while a
// progress dialog shows the best utilisation so far.
#include "app/mainwindow.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "optimizer/plancopy.h"
#include "optimizer/thoroughoptimizer.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

// What the worker tells the dialog.
struct TShared {
  std::atomic<bool> Cancel{false};
  std::atomic<int> Container{0};
  std::atomic<int> PerMille{0};
};

QString ProgressText(int container, int perMille) {
  return QStringLiteral("%1\n%2 %3, %4 %5 %")
      .arg(Text(9030), Text(9031))
      .arg(container + 1)
      .arg(Text(9032), QLocale().toString(perMille / 10.0, 'f', 1));
}

} // namespace

void TForm1::EditOptimizeThoroughlyExecute() {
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
    TShared shared;
    TThoroughOptions options;
    options.Seconds = ::ThoroughSeconds;
    options.Progress = [&shared](int container, double percent) {
      shared.Container = container;
      shared.PerMille = static_cast<int>(percent * 10 + 0.5);
      return !shared.Cancel.load();
    };

    QProgressDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ThoroughProgress"));
    dialog.setWindowTitle(StripAllAmpersands(Text(1142)));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setRange(0, 0);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setLabelText(ProgressText(0, 0));
    connect(&dialog, &QProgressDialog::canceled, &dialog, [&shared] { shared.Cancel = true; });

    QThread *worker = QThread::create([&copy, &options, more] {
      OptimizeThoroughly(
          copy.PackingList, copy.Containers,
          [&copy, more] {
            TContainer *c = copy.Containers.AddNew();
            ApplyType(*c, more);
            c->Description = QStringLiteral("Container #%1").arg(copy.Containers.Count());
          },
          options);
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &dialog, [&] {
      if (dialog.wasCanceled())
        shared.Cancel = true; // cancel() resets without the signal
      dialog.setLabelText(ProgressText(shared.Container, shared.PerMille));
    });
    tick.start(100);
    worker->start();
    dialog.show();
    loop.exec();
    worker->wait();
    delete worker;
    tick.stop();
    dialog.hide();

    ShowProgress(Text(9030));
    TakePlan(copy, m_doc);
    SetModified();
    ShowOptimizedPlan(given);
  });
}
