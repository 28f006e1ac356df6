/*
 * Runs the two optimizing commands of the main window on plans with many packages, to the end and
 * with Cancel, and checks the plan that is left. The commands block until they finish but keep the
 * event loop going, so a timer started beforehand can watch the progress window or cancel it from
 * inside the run. A cancelled standard run must leave the plan as it was, while a cancelled
 * thorough run keeps the best plan found. ThoroughSeconds, a global time limit, is changed by two
 * tests and put back at their end.
 */
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/planhistory.h"
#include "model/libraries.h"
#include "rules/plancheck.h"
#include "settings/settingsstore.h"
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QtTest>

class OptimizeThoroughTest : public QObject {
  Q_OBJECT

  static void AddItem(TForm1 &w, float w_, float h, float d, int quantity) {
    auto *item = new TPackingListItem(&w.Document().PackingList);
    item->Width = w_, item->Height = h, item->Depth = d;
    item->Weight = 10;
    item->SetQuantity(quantity);
  }

  static void VerifyPlan(TForm1 &w) {
    const TDocument &doc = w.Document();
    TPlanCheckOptions options;
    options.WeightDistribution = false; // guidance, not a rule
    const std::vector<TPlanProblem> problems = CheckPlan(doc.PackingList, doc.Containers, options).Problems;
    for (const TPlanProblem &p : problems)
      qWarning("%s", qPrintable(p.Text));
    // A failed check in here returns from this helper alone; the caller goes on, though the test
    // counts as failed.
    QVERIFY(problems.empty());
    for (const TPackingListItem *item : doc.PackingList.List())
      for (const TPackage *p : item->Items())
        QVERIFY(p->Container != nullptr); // loaded or parked
  }

private slots:
  void initTestCase() {
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
  }

  void commandIsInTheEditMenu() {
    TForm1 w;
    QAction *a = w.Action("EditOptimizeThoroughly");
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    QVERIFY(!a->isEnabled()); // nothing to plan yet
    AddItem(w, 500, 500, 500, 4);
    w.UpdateCommandStates(0, 0);
    QVERIFY(a->isEnabled());
  }

  // Runs to the end, keeps the window's event loop going, marks the plan modified.
  void runsAndShowsProgress() {
    TForm1 w;
    w.show();
    AddItem(w, 1200, 1000, 800, 30);
    AddItem(w, 600, 400, 400, 80);
    // Cleared so that the Modified check at the end shows the work of the run.
    w.SetModified(false);
    // A disabled action ignores trigger, so the states must be refreshed before the command is
    // started this way.
    w.UpdateCommandStates(0, 0);
    ::ThoroughSeconds = 1;
    int ticks = 0;
    QString label;
    QTimer tick;
    // The ticks come while trigger is still running, since the timer is stopped right after it.
    // Three ticks, 50 ms apart, are enough to show that events are handled during the run.
    connect(&tick, &QTimer::timeout, this, [&] {
      ++ticks;
      if (auto *d = w.findChild<QProgressDialog *>(QStringLiteral("ThoroughProgress")); d && d->isVisible())
        label = d->labelText();
    });
    tick.start(50);
    w.Action("EditOptimizeThoroughly")->trigger();
    tick.stop();
    QVERIFY2(ticks >= 3, "the window's event loop stood still");
    // The last text seen may be the second container's already.
    const QRegularExpression shown(QStringLiteral("Container [12], best utilisation so far: \\d+[.,]\\d %"));
    QVERIFY2(shown.match(label).hasMatch(), qPrintable(label));
    QVERIFY(w.Document().Modified);
    VerifyPlan(w);
    ::ThoroughSeconds = DefaultThoroughSeconds;
  }

  // A long standard Optimize shows its progress with Cancel; Cancel keeps the
  // plan as it was and records no step.
  void optimizeCancelKeepsThePlan() {
    TForm1 w;
    w.show();
    // 300 items of 200 make 60,000 packages, with widths from 100 to 399, so that the run is still
    // going when the timer below fires after 1.2 s.
    for (int i = 0; i < 300; ++i) // many short passes, each asking whether to stop
      AddItem(w, 100 + i, 120, 140, 200);
    w.SetModified(false);
    w.UpdateCommandStates(0, 0);
    const bool couldUndo = w.History().Stack().canUndo();
    bool seen = false;
    QTimer::singleShot(1200, this, [&] {
      auto *d = w.findChild<QProgressDialog *>(QStringLiteral("WorkProgress"));
      seen = d && d->isVisible();
      if (seen && !qEnvironmentVariableIsEmpty("QUOLT_SCREENSHOT_DIR"))
        d->grab().save(qEnvironmentVariable("QUOLT_SCREENSHOT_DIR") +
                       QStringLiteral("/optimize-progress.png"));
      // Cancelled even if the window is not visible, so the run ends and the check on seen can
      // report it.
      if (d)
        d->cancel();
    });
    QElapsedTimer clock;
    clock.start();
    w.Action("EditOptimize")->trigger();
    QVERIFY2(seen, "no progress window while optimizing");
    QVERIFY(clock.elapsed() < 60000);
    QVERIFY(w.Document().PackingList.AllUnplaced());
    QVERIFY(!w.Document().Modified);
    QCOMPARE(w.History().Stack().canUndo(), couldUndo);
  }

  void cancelKeepsTheBestPlanSoFar() {
    TForm1 w;
    w.show();
    const float sides[][3] = {{410, 330, 620}, {720, 510, 380}, {250, 260, 270}, {530, 190, 440}};
    for (const auto &s : sides)
      AddItem(w, s[0], s[1], s[2], 400);
    ::ThoroughSeconds = 600;
    QTimer::singleShot(1500, this, [&w] {
      auto *d = w.findChild<QProgressDialog *>(QStringLiteral("ThoroughProgress"));
      QVERIFY(d && d->isVisible());
      if (!qEnvironmentVariableIsEmpty("QUOLT_SCREENSHOT_DIR"))
        d->grab().save(qEnvironmentVariable("QUOLT_SCREENSHOT_DIR") +
                       QStringLiteral("/thorough-progress.png"));
      d->cancel();
    });
    QElapsedTimer clock;
    clock.start();
    EditOptimizeThoroughlyExecute(w);
    // Well below the 600 s limit set above, so a run that ignored Cancel and used up its time
    // would fail here.
    QVERIFY(clock.elapsed() < 120000);
    QVERIFY(w.Document().Modified);
    VerifyPlan(w);
    int loaded = 0;
    for (const TPackingListItem *item : w.Document().PackingList.List())
      for (const TPackage *p : item->Items())
        loaded += !p->IsUnplaced();
    // Parked packages have a container too and pass VerifyPlan, so this asks for at least one that
    // has a real place.
    QVERIFY(loaded > 0);
    ::ThoroughSeconds = DefaultThoroughSeconds;
  }
};

QTEST_MAIN(OptimizeThoroughTest)
#include "optimizethorough_test.moc"
