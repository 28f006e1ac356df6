// Correcting a plan by hand in the main window's 3D view with real mouse
// events: click, Ctrl-click, drag, then save; the statistics follow.
#include "app/containerpanel.h"
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "view3d/loadview.h"
#include "view3d/offscreen.h"
#include "view3d/viewmath.h"
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class InteractionTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  static TPackage *Put(TDocument &doc, TContainer *c, float x, float z, float weight) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = 1200, item->Height = 500, item->Depth = 1000, item->Weight = weight;
    auto *p = new TPackage(item, c);
    p->X = x, p->Y = 0, p->Z = z;
    return p;
  }
  // Where the top of a package is drawn in the view.
  static QPoint TopOf(TLoadView *view, const TPackage *p) {
    const TContainerScene *s = TLoadScene::ContainerScene(*p->Container);
    const QVector3D world = s->FrameObject->LocalToAbsolute(
        QVector3D(p->X + p->ExtentX() / 2, p->Y + p->ExtentY(), p->Z + p->ExtentZ() / 2) / 1000);
    const QMatrix4x4 m =
        ProjectionMatrix(view->Scene().Camera(), view->FieldOfView(), view->width(), view->height()) *
        view->Scene().Camera().ViewMatrix();
    const QVector3D ndc = m.map(world);
    return QPointF((ndc.x() + 1) / 2 * view->width(), view->height() - (ndc.y() + 1) / 2 * view->height())
        .toPoint();
  }

  // Shows the window active with the camera settled on its containers, errors
  // going to the log; null where the window could not be shown.
  static TLoadView *Show(TForm1 &w) {
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.resize(1100, 760);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
      return nullptr;
    w.activateWindow(); // for the keyboard
    (void)QTest::qWaitForWindowActive(&w);
    w.LayOutContainers();
    w.RefreshScene(true, true);
    w.LoadView()->Controller().FinishFlight();
    w.RefreshPanels();
    return w.LoadView();
  }
  // Two packages along a 20' container, one behind the other, shown.
  static TLoadView *ShowTwoPackages(TForm1 &w, TPackage **a, TPackage **b) {
    TDocument &doc = w.Document();
    TContainer *c1 = AddContainer(doc.Containers, Libraries().ContainerTypes, "20' Standard Container");
    *a = Put(doc, c1, 500, 1000, 100);
    *b = Put(doc, c1, 500, 3500, 100);
    return Show(w);
  }
  // Drags a with real mouse events halfway towards b.
  static void DragHalfWay(TLoadView *view, const TPackage *a, const TPackage *b) {
    const QPoint from = TopOf(view, a), to = TopOf(view, b);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(0, 10));
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseRelease(view, Qt::LeftButton, {}, (from + to) / 2);
  }

private slots:
  void initTestCase() {
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
  }

  void clickDragSaveAndStatistics() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    TDocument &doc = w.Document();
    TContainer *c1 = AddContainer(doc.Containers, Libraries().ContainerTypes, "20' Standard Container");
    TContainer *c2 = AddContainer(doc.Containers, Libraries().ContainerTypes, "40' Standard Container");
    TPackage *a = Put(doc, c1, 500, 1000, 22000);
    TPackage *b = Put(doc, c1, 500, 3500, 0);
    TPackage *c = Put(doc, c2, 500, 1000, 10);
    TLoadView *view = Show(w);
    QVERIFY(view);

    auto *panel = w.findChild<TContainerPanel *>();
    QVERIFY(panel);
    QCOMPARE(panel->Label("LabelEffWeight")->text(), QStringLiteral("101.4 %"));
    QVERIFY(panel->Label("LabelEffWeight")->property("overLimit").toBool());
    QVERIFY(!panel->Label("LabelEffVol")->property("overLimit").toBool());

    QTest::mouseClick(view, Qt::LeftButton, {}, TopOf(view, a));
    QVERIFY(a->Selected && !b->Selected);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, TopOf(view, b));
    QVERIFY(a->Selected && b->Selected);
    QTest::mouseClick(view, Qt::LeftButton, {}, TopOf(view, a));
    QVERIFY(a->Selected && !b->Selected);
    QVERIFY(!doc.Modified);

    // While the right button pans, the highlight follows the mouse.
    QTest::mouseMove(view, TopOf(view, b));
    QCOMPARE(view->Scene().CurrentPackage, b);
    const QPoint onA = TopOf(view, a);
    QTest::mousePress(view, Qt::RightButton, {}, onA);
    QMouseEvent pan(QEvent::MouseMove, onA + QPointF(2, 2), view->mapToGlobal(onA + QPointF(2, 2)),
                    Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view, &pan);
    QCOMPARE(view->Scene().CurrentPackage, a);
    QTest::mouseRelease(view, Qt::RightButton, {}, onA + QPoint(2, 2));

    // Drag a towards the door by about a metre.
    DragHalfWay(view, a, b);
    QVERIFY2(a->Z > 1500, qPrintable(QString::number(a->Z)));
    QVERIFY(doc.Modified);
    const float x = a->X, z = a->Z;

    const QString file = m_dir.filePath("moved.quolt");
    w.ChooseSaveFile = [&](const QString &) { return file; };
    QVERIFY(FileSaveAsExecute(w));
    TDocument saved;
    TLibraries libs;
    ReadFile(file, saved, libs);
    QCOMPARE(saved.PackingList[0]->Package(0)->Z, z);
    QCOMPARE(saved.PackingList[0]->Package(0)->X, x);

    // A package in the second container makes it the panel's container.
    QTest::mouseClick(view, Qt::LeftButton, {}, TopOf(view, c));
    QVERIFY(c->Selected);
    QCOMPARE(w.CurrentContainer, 1);
    QCOMPARE(panel->Label("ContainerHeader")->text(),
             QStringLiteral("Container #2 – 40' Standard Container"));

    // The x-ray and weight views show no packages to turn: the turns are off there.
    for (const char *mode : {"ViewXRay", "ViewWeightDistribution"}) {
      w.Action(mode)->trigger();
      QVERIFY2(!w.Action("EditTurnAlongYAxis")->isEnabled(), mode);
    }
    w.Action("ViewNormal")->trigger();
    // A turn changes the plan: closing asks.
    w.UpdateCommandStates(0, 0);
    QVERIFY(w.Action("EditTurnAlongYAxis")->isEnabled());
    w.Action("EditTurnAlongYAxis")->trigger();
    QVERIFY(doc.Modified);
    int asked = 0;
    w.AskSaveChanges = [&] {
      ++asked;
      return TForm1::TSaveAnswer::Discard;
    };
    QVERIFY(w.close());
    QCOMPARE(asked, 1);
  }

  // A drag with the mouse is one step: Ctrl+Z puts the package back, Ctrl+Y
  // moves it again; a turn after it is undone alone.
  void ctrlZUndoesADrag() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    TDocument &doc = w.Document();
    TPackage *a, *b;
    TLoadView *view = ShowTwoPackages(w, &a, &b);
    QVERIFY(view);

    DragHalfWay(view, a, b);
    const float movedZ = doc.PackingList[0]->Package(0)->Z;
    QVERIFY2(movedZ > 1500, qPrintable(QString::number(movedZ)));
    QVERIFY(doc.Modified);

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    const TPackage *back = doc.PackingList[0]->Package(0);
    QCOMPARE(back->Z, 1000.0f);
    QCOMPARE(back->X, 500.0f);
    QVERIFY(!doc.Modified);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(doc.PackingList[0]->Package(0)->Z, movedZ);

    // A turn of the selection is a step of its own.
    const TPackage *turned = doc.PackingList[0]->Package(0);
    QVERIFY(turned->Selected);
    const int direction = turned->Direction;
    w.UpdateCommandStates(0, 0);
    w.Action("EditTurnAlongYAxis")->trigger();
    QVERIFY(turned->Direction != direction);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(int(turned->Direction), direction);
    QCOMPARE(turned->Z, movedZ);
  }
  // For a touchpad: with View ▸ Orbit with the Left Button, a left drag turns
  // the view and moves nothing; switched off, the same drag moves the package.
  void leftButtonOrbitsWhenAsked() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    TDocument &doc = w.Document();
    TPackage *a, *b;
    TLoadView *view = ShowTwoPackages(w, &a, &b);
    QVERIFY(view);
    w.UpdateCommandStates(0, 0);
    w.Action("ViewOrbit")->trigger();
    QVERIFY(w.Action("ViewOrbit")->isChecked());
    DragHalfWay(view, a, b);
    QCOMPARE(a->Z, 1000.0f);
    QVERIFY(!doc.Modified);
    QVERIFY(view->Controller().Orbited());
    QVERIFY(!w.Action("ViewTop")->isChecked()); // the view stands at no standard view now

    w.Action("ViewOrbit")->trigger();
    w.Action("ViewTop")->trigger();
    view->Controller().FinishFlight();
    DragHalfWay(view, a, b);
    QVERIFY2(a->Z > 1500, qPrintable(QString::number(a->Z)));
  }

  // The live plan check: a 200 kg drum on a carton that bears 50 kg breaks a
  // rule; the rules line counts it, its entry selects both, and once the drum
  // is dragged to the floor every rule is kept again.
  void rulesLineFollowsAFixByHand() {
    if (!OpenGLAvailable(nullptr))
      QSKIP("no OpenGL here");
    TForm1 w;
    TDocument &doc = w.Document();
    TContainer *c1 = AddContainer(doc.Containers, Libraries().ContainerTypes, "20' Standard Container");
    TPackage *carton = Put(doc, c1, 500, 1000, 25);
    carton->Item->MaxLoadOnTop = 50;
    TPackage *drum = Put(doc, c1, 500, 1000, 200);
    drum->Y = carton->ExtentY();
    TPackage *far = Put(doc, c1, 500, 4000, 10);
    TLoadView *view = Show(w);
    QVERIFY(view);
    w.CheckRulesNow();
    auto *panel = w.findChild<TContainerPanel *>();
    QCOMPARE(panel->RulesLine()->text(), QStringLiteral("1 package breaks loading rules"));
    QVERIFY(panel->RulesLine()->property("overLimit").toBool());
    QVERIFY(view->Scene().BreaksRule(*carton));
    QVERIFY(!view->Scene().BreaksRule(*far));
    QCOMPARE(panel->Label("ContainerHeader")->text(),
             QStringLiteral("Container #1 – 20' Standard Container"));
    QCOMPARE(panel->Label("LabelLoadTotals")->text(),
             QStringLiteral("Containers used: 1, packages loaded: 3, not loaded: 0"));
    if (!qEnvironmentVariableIsEmpty("QUOLT_SCREENSHOT_DIR")) {
      // From an angle the marked carton shows beside the drum on it.
      w.Action("ViewN")->trigger();
      view->Controller().FinishFlight();
      w.grab().save(qEnvironmentVariable("QUOLT_SCREENSHOT_DIR") + QStringLiteral("/rules-broken.png"));
      w.Action("ViewTop")->trigger();
      view->Controller().FinishFlight();
    }

    // Choosing the rule selects the carton and what rests on it.
    QStringList offered;
    int chosen = -1;
    w.ChooseRuleEntry = [&](const QStringList &lines) {
      offered = lines;
      chosen = offered.indexOf(QRegularExpression(QStringLiteral("^broken rule: .*carries.*")));
      return chosen;
    };
    panel->RulesLine()->click();
    QVERIFY2(chosen >= 0, qPrintable(offered.join(QLatin1Char('\n'))));
    QVERIFY2(offered[chosen].contains(QStringLiteral("50")), qPrintable(offered[chosen]));
    QVERIFY(carton->Selected && drum->Selected && !far->Selected);

    // Drag the drum off the carton to the floor, halfway towards the far box.
    QTest::mouseClick(view, Qt::LeftButton, {}, TopOf(view, far)); // only the far box selected
    DragHalfWay(view, drum, far);
    QCOMPARE(drum->Y, 0.0f);
    w.CheckRulesNow();
    // (the load now lies off the middle: a weight distribution warning may follow)
    QVERIFY2(panel->RulesLine()->text().startsWith(QStringLiteral("All loading rules kept")),
             qPrintable(panel->RulesLine()->text()));
    QVERIFY(!panel->RulesLine()->property("overLimit").toBool());
    QVERIFY(!view->Scene().BreaksRule(*carton));
  }
};

QTEST_MAIN(InteractionTest)
#include "interaction_test.moc"
