// The main window with and without a usable OpenGL: it always works, and it
// shows the 3D view only where it can be drawn.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "model/libraries.h"
#include "view3d/loadview.h"
#include "view3d/offscreen.h"
#include "view3d/viewlegend.h"
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>
#include <dlfcn.h>

class ViewAreaTest : public QObject {
  Q_OBJECT
  // Whether the 3D view draws something besides its background.
  static bool ShowsMoreThanBackground(TForm1 &w) {
    const QImage shown = w.LoadView()->grabFramebuffer();
    const QRgb background = shown.pixel(2, 2);
    int other = 0;
    for (int y = 0; y < shown.height(); y += 4)
      for (int x = 0; x < shown.width(); x += 4)
        other += shown.pixel(x, y) != background ? 1 : 0;
    return other > 200;
  }

private slots:
  void initTestCase() {
    // Keep Mesa's software driver loaded to the end, so that LeakSanitizer can
    // still name (and the suppressions catch) the driver's own leaks.
    for (const char *driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"})
      if (dlopen(driver, RTLD_LAZY | RTLD_NODELETE))
        break;
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
  }

  void viewOrExplanation() {
    TForm1 w;
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.show();
    QString reason;
    const bool gl = OpenGLAvailable(&reason);
    qInfo("OpenGL available: %d %s", gl, qPrintable(reason));
    QCOMPARE(w.LoadView() != nullptr, gl);
    QCOMPARE(w.ViewUnavailableReason().isEmpty(), gl);
    if (!gl)
      QVERIFY(w.findChild<QLabel *>(QStringLiteral("ViewUnavailableLabel"))->isVisible());
    w.OpenDroppedFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt")});
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.Action("ViewTop")->isEnabled(), gl);
    QCOMPARE(w.Action("ViewLoadAnimation")->isEnabled(), gl);
    w.Action("ViewN")->trigger();
    EditOptimizeExecute(w);
    QVERIFY(!w.Document().PackingList[0]->Package(2)->IsUnplaced());
    if (gl) {
      // After the view's flight the window shows the load, not only background.
      w.resize(1000, 700);
      QTest::qWait(1500);
      QVERIFY(ShowsMoreThanBackground(w));
      w.Action("ViewLoadAnimation")->trigger();
      QVERIFY(w.AnimationRunning());
      FileNewExecute(w); // every file command stops the animation
      QVERIFY(!w.AnimationRunning());
    }
  }

  void startUpWithAFileShowsTheLoad() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.OpenStartupFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt")});
    w.resize(1000, 700);
    w.show();
    QTest::qWait(1500);
    QVERIFY(ShowsMoreThanBackground(w));
  }

  // The view buttons show the view that is shown; the switches, the legend
  // and the animation bar follow their commands.
  void viewButtonsLegendAndAnimationBar() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.OpenStartupFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt")});
    w.show();
    const char *const buttons[] = {"ViewTop", "ViewLeft", "ViewFront", "ViewRight", "ViewN"};
    const auto checked = [&] {
      QStringList names;
      for (const char *b : buttons)
        if (w.Action(b)->isChecked())
          names << QLatin1String(b);
      return names;
    };
    w.Action("ViewN")->trigger();
    w.resize(1000, 700); // a resize shows the top view again
    QTest::qWait(50);
    QCOMPARE(checked(), QStringList{"ViewTop"});
    for (const char *b : buttons) {
      w.Action(b)->trigger();
      QCOMPARE(checked(), QStringList{QLatin1String(b)});
      w.Action(b)->trigger(); // choosing it again keeps it shown
      QCOMPARE(checked(), QStringList{QLatin1String(b)});
    }
    // An orbit with the middle button leaves every standard view.
    TLoadView *view = w.LoadView();
    const auto send = [view](QEvent::Type type, QPointF at, Qt::MouseButton button,
                             Qt::MouseButtons buttons) {
      QMouseEvent e(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(view, &e);
    };
    const QVector3D eye = view->Scene().Camera().AbsolutePosition();
    send(QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, {300, 300}, Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(view->Scene().Camera().AbsolutePosition(), eye); // a click does nothing
    QCOMPARE(checked(), QStringList{"ViewN"});
    send(QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {360, 320}, Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, {360, 320}, Qt::MiddleButton, Qt::NoButton);
    QVERIFY(view->Scene().Camera().AbsolutePosition() != eye);
    QCOMPARE(checked(), QStringList{});

    w.Action("ViewOrthographic")->setChecked(true);
    QVERIFY(view->Controller().Orthographic());
    w.Action("ViewOrthographic")->setChecked(false);
    QVERIFY(!view->Controller().Orthographic());

    w.Action("ViewByDangerousGoods")->trigger();
    auto *legend = w.findChild<QLabel *>(QStringLiteral("ViewLegend"));
    QVERIFY(legend && legend->isVisible());
    QCOMPARE(ViewLegendContent(TViewMode::ByDangerousGoods, w.Document(), 0).Title,
             QStringLiteral("Dangerous Goods"));
    if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES"))
      w.grab().save(QStringLiteral("dangerous-goods-legend.png"));
    w.Action("ViewLegend")->setChecked(false);
    QVERIFY(!legend->isVisible());
    w.Action("ViewLegend")->setChecked(true);
    w.Action("ViewNormal")->trigger();
    QVERIFY(!legend->isVisible()); // the item colours need no legend

    w.Action("ViewLoadAnimation")->trigger();
    auto *bar = w.findChild<QWidget *>(QStringLiteral("AnimationBar"));
    QVERIFY(bar && bar->isVisible());
    w.findChild<QToolButton *>(QStringLiteral("AnimationStepForward"))->click();
    QVERIFY(view->Controller().AnimationPaused());
    // Paused, the button offers to go on, and the bar says where it stands.
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("AnimationPause"))->text(), QStringLiteral("Resume"));
    const int packages = w.Document().PackingList.PackageCount();
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("AnimationStep"))->text(),
             QStringLiteral("Step 2 of %1").arg(packages));
    w.findChild<QToolButton *>(QStringLiteral("AnimationPause"))->click();
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("AnimationPause"))->text(), QStringLiteral("Pause"));
    w.findChild<QToolButton *>(QStringLiteral("AnimationEnd"))->click();
    QVERIFY(!w.AnimationRunning());
    QVERIFY(!bar->isVisible());
    w.Action("ViewLoadAnimation")->trigger();
    QVERIFY(bar->isVisible());
    w.Action("ViewXRay")->trigger(); // another view stops it
    QVERIFY(!bar->isVisible());
  }
};

QTEST_MAIN(ViewAreaTest)
#include "viewarea_test.moc"
