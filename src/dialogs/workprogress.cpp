#include "dialogs/workprogress.h"
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <limits>
#include <memory>

namespace {
int g_running = 0; // nested runs counted; the main thread only
} // namespace

bool IsWorkRunning() {
  return g_running > 0;
}

bool RunWithProgress(QWidget *parent, const QString &title, const std::function<QString()> &label,
                     TWorkProgress &progress, const std::function<void()> &work, const QString &objectName) {
  QProgressDialog dialog(parent);
  dialog.setObjectName(objectName);
  dialog.setWindowTitle(title);
  // Wide enough for the title as well as the label: a cut title hides what runs.
  dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + 200);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setRange(0, 0);
  dialog.setMinimumDuration(std::numeric_limits<int>::max()); // shown below, when the work lasts
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setLabelText(label());
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress] { progress.Cancel = true; });

  std::unique_ptr<QThread> worker(QThread::create(work));
  QEventLoop loop;
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
    if (dialog.wasCanceled())
      progress.Cancel = true; // cancel() resets without the signal
    const int total = progress.Total.load();
    if (total > 0) {
      dialog.setMaximum(total);
      dialog.setValue(std::min(progress.Done.load(), total));
    }
    dialog.setLabelText(label());
  });
  tick.start(100);
  ++g_running;
  worker->start();
  // Short work shows no window at all; until the window shows, input waits,
  // so nothing changes the document under the work.
  QTimer::singleShot(400, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!worker->isFinished()) {
    dialog.show();
    loop.exec();
  }
  worker->wait();
  --g_running;
  tick.stop();
  dialog.hide();
  return !progress.Cancel.load();
}
