// The main window with and without a usable OpenGL: it always works, and it
// shows the 3D view only where it can be drawn.
#include "app/mainwindow.h"
#include "model/libraries.h"
#include "view3d/loadview.h"
#include "view3d/offscreen.h"
#include <QAction>
#include <QLabel>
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
    w.EditOptimizeExecute();
    QVERIFY(!w.Document().PackingList[0]->Package(2)->IsUnplaced());
    if (gl) {
      // After the view's flight the window shows the load, not only background.
      w.resize(1000, 700);
      QTest::qWait(1500);
      QVERIFY(ShowsMoreThanBackground(w));
      w.Action("ViewLoadAnimation")->trigger();
      QVERIFY(w.AnimationRunning());
      w.FileNewExecute(); // every file command stops the animation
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
};

QTEST_MAIN(ViewAreaTest)
#include "viewarea_test.moc"
