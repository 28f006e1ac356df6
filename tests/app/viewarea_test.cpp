// The main window with and without a usable OpenGL: it always works, and it
// shows the 3D view only where it can be drawn.
#include "libraries.h"
#include "loadview.h"
#include "mainwindow.h"
#include "offscreen.h"
#include <QAction>
#include <QLabel>
#include <QtTest>

class ViewAreaTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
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
      w.Action("ViewLoadAnimation")->trigger();
      QVERIFY(w.AnimationRunning());
      w.FileNewExecute(); // every file command stops the animation
      QVERIFY(!w.AnimationRunning());
    }
  }
};

QTEST_MAIN(ViewAreaTest)
#include "viewarea_test.moc"
