// The load wizard driven through its widgets, offscreen, on a real main window.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/undocommands.h"
#include "app/wizardcommand.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include "wizard/wizardform.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardresultlist.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// Checks page changes, result lists, costs and the effect on the open plan by clicking, typing and
// reading widgets found by object name. QtTest calls the private slots in order: initTestCase
// once, init before each test. Apart from the start-up test, each test builds its own TFixture,
// whose hooks take the place of the save question and error messages. The container library,
// units, language and ShowWizard are global to the process, so a test that changes one has to set
// it back for those after it.
class WizardFormTest : public QObject {
  Q_OBJECT

  // A shown main window with its wizard open on the start page.
  struct TFixture {
    TForm1 w;
    TWizardForm *wizard = nullptr;
    int saveQuestions = 0;
    QStringList messages;
    TFixture() {
      // Both hooks capture this, so a fixture must stay where it was built. Error texts are
      // collected, and save questions are counted and answered with Discard, which lets a test
      // check that each came up as often as expected.
      w.ShowError = [this](const QString &text) { messages << text; };
      w.AskSaveChanges = [this] {
        ++saveQuestions;
        return TForm1::TSaveAnswer::Discard;
      };
      // The hooks are in place before anything is shown. Wizard() is null until the wizard has
      // been opened, so the pointer is fetched last.
      w.show();
      FileWizardExecute(w);
      wizard = w.Wizard();
    }
    // Looks a child up by type and object name. A missing one ends the whole run, because QVERIFY
    // cannot be used in a function that returns a value. Tests that expect a widget to be absent
    // call findChild themselves.
    template <typename T> T *Find(const char *name) const {
      T *child = wizard->findChild<T *>(QLatin1String(name));
      if (!child)
        qFatal("no %s", name);
      return child;
    }
    void Click(const char *link) { Find<TWizardLink>(link)->Trigger(); }
    // Replaces the field's content through real key events, as a user would, so whatever the form
    // does on each edit also runs. An empty text sends only Delete and so leaves the field
    // cleared.
    void Type(const char *edit, const QString &text) {
      QLineEdit *e = Find<QLineEdit>(edit);
      e->setFocus();
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Delete);
      QTest::keyClicks(e, text);
    }
    TWizardResultList *List(const char *name) { return Find<TWizardResultList>(name); }
    // The single item path up to its result list, for 1200 × 800 × 1000 mm.
    void CountSingleItem() {
      // The wizard must be on its start page here. All three sizes have to be in before
      // LinkCalculate is enabled.
      Click("LinkSingleItem");
      Type("EditWidth", "1200");
      Type("EditDepth", "800");
      Type("EditHeight", "1000");
      Click("LinkCalculate");
    }
  };

  // Events are processed whether or not a picture is wanted, so a test runs the same way in both
  // cases. Pictures are written only when QUOLT_SCREENSHOT_DIR is set.
  static void Shoot(QWidget *w, const QString &name) {
    QCoreApplication::processEvents(); // let the layouts follow the translated texts
    if (!qEnvironmentVariableIsEmpty("QUOLT_SCREENSHOT_DIR"))
      w->grab().save(qEnvironmentVariable("QUOLT_SCREENSHOT_DIR") + "/wizard-" + name + ".png");
  }

  // Returns the plan as the bytes a save produces, so that two states can be compared as a whole.
  // The bytes are read into memory, so a later call may overwrite the same file.
  static QByteArray Saved(TForm1 &w, const QString &file) {
    SaveByKind(w, file);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

private slots:
  // With LengthUnit 0 a typed number is stored unchanged: "1234" gives a Width of 1234. The sizes
  // and texts expected below rely on this.
  void initTestCase() {
    Libraries().ContainerTypes.CreateFactoryTypes();
    LengthUnit = 0;
    WeightUnit = 1;
  }
  // The start-up test switches the setting off through the check box, so it is put back before
  // each test.
  void init() { ShowWizard = true; }

  void opensAtStartUpOnlyWhenAskedAndWithoutFiles() {
    {
      TForm1 w;
      w.show();
      w.ScheduleStartupWizard();
      QVERIFY(!w.Wizard());
      QTest::qWait(120);
      QVERIFY(!w.Wizard()); // not at once: the main window paints first
      // Polls with the event loop running, so the test goes on as soon as the wizard shows and
      // fails only after two seconds.
      QTRY_VERIFY_WITH_TIMEOUT(w.Wizard() && w.Wizard()->isVisible(), 2000);
      QCOMPARE(w.Wizard()->CurrentPage(), TWizardForm::WizardStart);
      QVERIFY(w.Wizard()->findChild<QCheckBox *>("DontShow")->isVisible());
      QVERIFY(!w.Wizard()->findChild<QPushButton *>("BackButton")->isVisible());
      w.Wizard()->findChild<QCheckBox *>("DontShow")->setChecked(true);
      QVERIFY(!ShowWizard); // at once
    }
    {
      TForm1 w;
      w.show();
      w.ScheduleStartupWizard(); // the setting is off now
      // Absence has no event to wait for, so a fixed time passes with the event loop running
      // before the check.
      QTest::qWait(400);
      QVERIFY(!w.Wizard());
    }
    // With the setting on again, only the opened file can keep the wizard away. The file has to be
    // opened before the wizard is scheduled.
    ShowWizard = true;
    QTemporaryDir dir;
    TForm1 plan;
    QVERIFY(QFile::copy(QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt"),
                        dir.filePath("a.quolt")));
    plan.OpenStartupFiles({dir.filePath("a.quolt")});
    plan.show();
    plan.ScheduleStartupWizard();
    QTest::qWait(400);
    QVERIFY(!plan.Wizard());
  }

  void singleItemCountsEveryTypeOfTheGroup() {
    TFixture f;
    Shoot(f.wizard, "start");
    f.Click("LinkSingleItem");
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem1);
    QVERIFY(f.Find<QCheckBox>("DontShow")->isHidden());
    auto *calculate = f.Find<TWizardLink>("LinkCalculate");
    f.Type("EditWidth", "1200");
    f.Type("EditDepth", "800");
    QVERIFY(!calculate->isEnabled());
    f.Type("EditHeight", "1000");
    QVERIFY(calculate->isEnabled()); // no weight needed
    Shoot(f.wizard, "single-1");
    // Clearing a size disables the link; Enter then does nothing.
    f.Type("EditDepth", "");
    QVERIFY(!calculate->isEnabled());
    QTest::keyClick(f.wizard, Qt::Key_Return);
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem1);
    f.Type("EditDepth", "800");
    // "cannot be turned" alone also forbids tilting.
    f.Find<QCheckBox>("CheckNoTurn")->setChecked(true);
    // Ticking one box sets both flags, and clearing it has to take both away again.
    QCOMPARE(int(f.wizard->Item().Flags), int(NoTilt | NoTurn));
    f.Find<QCheckBox>("CheckNoTurn")->setChecked(false);
    QCOMPARE(int(f.wizard->Item().Flags), 0);
    // Backspace in a field edits it; it does not go back.
    QTest::keyClick(f.Find<QLineEdit>("EditDepth"), Qt::Key_Backspace);
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem1);
    // Backspace turned the "800" in the field into "80", and the item follows at once.
    QCOMPARE(f.wizard->Item().Depth, 80.0f);
    f.Type("EditDepth", "800");

    QTest::keyClick(f.wizard, Qt::Key_Return);
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem2);
    TWizardResultList *list = f.List("ListBox1");
    // The order here is width, height, depth, while the page is filled in as width, depth, height:
    // 1200, 800, 1000 becomes 1200, 1000, 800. The last two values are 0 because no weight was
    // entered.
    const auto expected = FitPerType({1200, 1000, 800, 0, 0}, Libraries().ContainerTypes, "Containers");
    QCOMPARE(list->count(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(list->Rows()[i].Description, expected[i].Description);
      QCOMPARE(list->Rows()[i].Count, expected[i].Count);
      QCOMPARE(WizardWeightText(list->Rows()[i]), QStringLiteral("Weight efficiency: no weight specified"));
    }
    QCOMPARE(f.Find<QToolButton>("SpeedButton4")->text(), QStringLiteral("Containers"));
    // The selected row grows to show its details.
    const int normal = list->visualItemRect(list->item(1)).height();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).topLeft() + QPoint(20, 5));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->visualItemRect(list->item(1)).height(), TWizardResultList::kSelectedHeight);
    QVERIFY(normal < TWizardResultList::kSelectedHeight);
    Shoot(f.wizard, "single-2");

    // Another group lists its own types.
    f.wizard->ChooseGroup = [](const QStringList &groups, const QString &current) {
      // Stands in for the group menu. It picks the reefer group only if that group is offered and
      // "Containers" is passed as current, so the checks below cover the arguments as well.
      return groups.contains("Reefer Containers") && current == "Containers" ? QString("Reefer Containers")
                                                                             : QString();
    };
    f.Find<QToolButton>("SpeedButton4")->click();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->Rows()[0].Description, QStringLiteral("20' Insulated Reefer Container"));
    QCOMPARE(f.Find<QToolButton>("SpeedButton4")->text(), QStringLiteral("Reefer Containers"));

    // Back, Back: the start page with Back hidden and "Don't show" still hidden.
    f.Find<QPushButton>("BackButton")->click();
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem1);
    // Focus has to leave the size fields first, since Backspace there would delete a character
    // instead of going back.
    f.wizard->setFocus();
    QTest::keyClick(f.wizard, Qt::Key_Backspace);
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardStart);
    QVERIFY(f.Find<QPushButton>("BackButton")->isHidden());
    QVERIFY(f.Find<QCheckBox>("DontShow")->isHidden());
  }

  void unitSwitchKeepsTheEnteredValue() {
    TFixture f;
    // Creating the item with the list as its parent adds it there, which gives the main grid a row
    // whose unit can be read below.
    auto *item = new TPackingListItem(&f.w.Document().PackingList);
    item->Width = item->Height = item->Depth = 500;
    f.w.RefreshPanels();
    f.Click("LinkSingleItem");
    f.Type("EditWidth", "1234");
    f.wizard->ChooseLengthUnit = [](const QPoint &) { return 3; }; // inches
    // QLabel itself has no clicked signal, so the one of the label's actual class is called by
    // name.
    QMetaObject::invokeMethod(f.Find<QLabel>("UnitWidth"), "clicked");
    QCOMPARE(f.Find<QLabel>("UnitWidth")->text(), QStringLiteral("in"));
    QCOMPARE(f.Find<QLineEdit>("EditWidth")->text(), FormatLength(3, false, 1234));
    QVERIFY(f.w.Grid()->model()->index(0, 3).data().toString().endsWith("in")); // the main grid follows
    f.wizard->ChooseLengthUnit = [](const QPoint &) { return 0; };
    QMetaObject::invokeMethod(f.Find<QLabel>("UnitWidth"), "clicked");
    // The stored length must survive the change of unit. 1234 mm is about 48.5827 in; a field text
    // of 48.58 read back would give 1233.93 instead.
    QCOMPARE(f.Find<QLineEdit>("EditWidth")->text(), QStringLiteral("1234"));
    QCOMPARE(f.wizard->Item().Width, 1234.0f);
    LengthUnit = 0;
  }

  void view3DReplacesThePlanAfterTheSaveQuestion() {
    TFixture f;
    AddContainer(f.w.Document().Containers, Libraries().ContainerTypes, QString());
    // The save question depends on this flag, and saveQuestions is expected to be 1 below.
    f.w.Document().Modified = true;
    f.CountSingleItem();
    TWizardResultList *list = f.List("ListBox1");
    // Read before the click, to compare with the number of packages the new plan gets.
    const int count = list->Rows()[1].Count;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LinkRect(1).center());
    QCOMPARE(f.saveQuestions, 1);
    TDocument &doc = f.w.Document();
    QCOMPARE(doc.Containers.Count(), 1);
    QCOMPARE(doc.Containers[0]->TypeName, QStringLiteral("40' Standard Container"));
    QCOMPARE(doc.PackingList.Count(), 1);
    QCOMPARE(doc.PackingList[0]->Quantity(), count);
    for (const TPackage *p : doc.PackingList[0]->Items())
      QVERIFY(p->Container == doc.Containers[0] && !p->IsUnplaced()); // optimized
    // The wizard's plan counts as a new document without a file name.
    QVERIFY(doc.DocumentFileName.isEmpty());
    // One step: Undo gives back the plan before, Redo the wizard's.
    EditUndoExecute(f.w);
    QCOMPARE(doc.PackingList.Count(), 0);
    // This is the container added at the start of the test; the wizard's plan held a 40' one.
    QCOMPARE(doc.Containers[0]->TypeName, QStringLiteral("20' Standard Container"));
    EditRedoExecute(f.w);
    QCOMPARE(doc.PackingList[0]->Quantity(), count);

    // Tiny packages: more than one plan may hold; refused with a message.
    f.wizard->GoBack();
    f.Type("EditWidth", "10");
    f.Type("EditDepth", "10");
    f.Type("EditHeight", "10");
    f.Click("LinkCalculate");
    // A cube of 10 mm takes 1000 mm³, so 100000 of them fill only 0.1 m³ and even the first type
    // listed holds far more.
    QVERIFY(list->Rows()[0].Count > 100000);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LinkRect(0).center());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains("100000"));
    QCOMPARE(doc.PackingList[0]->Quantity(), count); // the plan stays
  }

  void singleItemCosts() {
    TFixture f;
    TWizardResultList *list = f.List("ListBox1");
    // Fixed rows make the costs predictable without a calculation. Row 0 holds 20 items, so a
    // total of 3500 gives 175.00 per item; row 1 holds none, so there is nothing to divide by.
    list->SetRows({{"A", 20, 50, 0, false, 0}, {"Nothing fits", 0, 0, 0, false, 0}});
    f.Click("LinkSingleItem");
    f.wizard->ShowCostPage();
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardSingleItem3);
    QVERIFY(!f.wizard->findChild<QLineEdit *>("GoodsValue1")); // no cost row where nothing fits
    f.Type("GoodsValue0", "1000");
    f.Type("FreightCost0", "2500");
    QCOMPARE(f.Find<QLabel>("Total0")->text(), QStringLiteral("3500.00"));
    QCOMPARE(f.Find<QLabel>("PerItem0")->text(), QStringLiteral("175.00"));
    f.Type("FreightCost0", "2500.50");
    QCOMPARE(f.Find<QLabel>("Total0")->text(), QStringLiteral("3500.50"));
    Shoot(f.wizard, "single-3");
    // A field that cannot be read is marked and gives no total, never a cost of 0.
    const struct {
      // A decimal comma is accepted: 1000 + 2200.75 = 3200.75, and divided by 20 items that is
      // 160.0375, shown as 160.04. An empty field counts as 0, so 1000 alone gives 50.00 per item.
      // "12abc" is not taken as 12.
      const char *goods, *freight, *total, *perItem;
      bool goodsUnreadable;
    } cases[] = {
        {"1000", "2200,75", "3200.75", "160.04", false},
        {"abc", "2500", "?", "?", true},
        {"1000", "", "1000.00", "50.00", false},
        {"1000", "12abc", "?", "?", false},
    };
    for (const auto &c : cases) {
      f.Type("GoodsValue0", QString::fromLatin1(c.goods));
      f.Type("FreightCost0", QString::fromLatin1(c.freight));
      QCOMPARE(f.Find<QLabel>("Total0")->text(), QLatin1String(c.total));
      QCOMPARE(f.Find<QLabel>("PerItem0")->text(), QLatin1String(c.perItem));
      // The third case follows "abc", so this also checks that the mark goes away once the field
      // can be read again.
      QCOMPARE(f.Find<QLineEdit>("GoodsValue0")->property("unreadable").toBool(), c.goodsUnreadable);
    }
    // The last case left "12abc" in the freight field, so the mark belongs there and not on the
    // goods value.
    QVERIFY(f.Find<QLineEdit>("FreightCost0")->property("unreadable").toBool());
    Shoot(f.wizard, "single-3-unreadable");
  }

  // "View 3D" on a row below the open one takes one click, although the rows
  // move as the press opens the clicked row; a row where nothing fits has no link.
  void viewLinkTakesOneClick() {
    TFixture f;
    f.CountSingleItem();
    TWizardResultList *list = f.List("ListBox1");
    QSignalSpy views(list, &TWizardResultList::viewRequested);
    // Opening row 0 makes it taller and pushes row 2 down. The press on row 2 then closes row 0
    // and moves the link away from under the mouse before the release.
    list->setCurrentRow(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LinkRect(2).center());
    QCOMPARE(views.count(), 1);
    QCOMPARE(views.at(0).at(0).toInt(), 2);
    list->SetRows({{"Nothing fits", 0, 0, 0, false, 0}, {"A", 20, 50, 0, false, 0}});
    QVERIFY(list->LinkRect(0).isEmpty() && !list->LinkRect(1).isEmpty());
    // LinkRect is empty for this row, so LinkPlace supplies the spot where the link would be. The
    // count must stay at 1 from the click before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LinkPlace(0).center());
    QCOMPARE(views.count(), 1);
    Shoot(f.wizard, "single-2-nothing-fits");
  }

  // The turning preview appears in the shown window without making the
  // window anew: it stays where it is and keeps every key typed.
  void previewKeepsTheWindow() {
    TFixture f;
    // The window must really be on screen before its id and position are noted, or showing it
    // could still change them.
    QVERIFY(QTest::qWaitForWindowExposed(f.wizard));
    f.Click("LinkSingleItem");
    // Qt gives a widget a new id when its native window is made again, so an equal id later shows
    // that this did not happen.
    const WId window = f.wizard->winId();
    const QPoint at = f.wizard->pos();
    f.Type("EditWidth", "1200");
    f.Type("EditDepth", "800");
    f.Type("EditHeight", "120");
    QTest::qWait(50);
    QCOMPARE(f.wizard->winId(), window);
    QCOMPARE(f.wizard->pos(), at);
    QCOMPARE(f.Find<QLineEdit>("EditHeight")->text(), QStringLiteral("120"));
    // The preview may be absent; its visibility is checked only where it exists.
    if (QWidget *preview = f.wizard->findChild<QWidget *>("ItemPreview"))
      QVERIFY(preview->isVisible());
  }

  // The group shown: the factory group in the user's language, a name with
  // "&" as it is, and the first group of a library without "Containers".
  void groupNames() {
    const struct {
      const char *group;
      int language;
      // Button texts use "&" to mark a shortcut key, so it has to be doubled to appear as a single
      // character.
      const char *shown;
    } cases[] = {{"Containers", LanguageGerman, "Container"},
                 {"Rail & Road", LanguageEnglish, "Rail && Road"}};
    for (const auto &c : cases) {
      // The library is left with one type in one group, which is why the result list has exactly
      // one row.
      Libraries().ContainerTypes.Clear();
      Libraries().ContainerTypes.Add(
          std::make_unique<TContainerType>(QString::fromLatin1(c.group), "Wagon", 2400, 2500, 12000, 25000));
      // Set before the fixture, so that the window and wizard are built in this language.
      SetLanguage(c.language);
      TFixture f;
      f.CountSingleItem();
      QCOMPARE(f.Find<QToolButton>("SpeedButton4")->text(), QLatin1String(c.shown));
      QCOMPARE(f.List("ListBox1")->count(), 1);
    }
    SetLanguage(LanguageEnglish);
    Libraries().ContainerTypes.CreateFactoryTypes();
  }

  void fitCargoLeavesThePlanAlone() {
    TFixture f;
    QTemporaryDir dir;
    TDocument &doc = f.w.Document();
    AddContainer(doc.Containers, Libraries().ContainerTypes, QString());
    f.Click("LinkFitCargo");
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardFitCargo1);
    QVERIFY(!f.Find<QLabel>("LoadPackingList")->isHidden());
    QVERIFY(!f.Find<TWizardLink>("LinkPackingListComplete")->isEnabled());
    // The 30 packages take 28.8 m³ and need two 20' containers. The 3000 mm cube fits in none and
    // is the one counted as NotLoaded.
    for (auto [w, h, d, n] : {std::tuple{1200.f, 1000.f, 800.f, 30}, std::tuple{3000.f, 3000.f, 3000.f, 1}}) {
      auto *item = new TPackingListItem(&doc.PackingList);
      item->Width = w, item->Height = h, item->Depth = d, item->Weight = 300;
      item->Description = QStringLiteral("Goods");
      item->SetQuantity(n);
    }
    // Places the packages first, so the saved bytes compared below also cover a plan with a loaded
    // container.
    EditOptimizeExecute(f.w);
    f.w.RefreshPanels(); // the grid page follows the list
    QVERIFY(f.Find<QLabel>("LoadPackingList")->isHidden());
    QVERIFY(f.Find<TWizardLink>("LinkPackingListComplete")->isEnabled());
    QCOMPARE(f.Find<QTreeView>("VirtualStringTree1")->model()->rowCount(), 2);
    Shoot(f.wizard, "cargo-1");
    const QByteArray before = Saved(f.w, dir.filePath("plan.quolt"));

    f.Click("LinkPackingListComplete");
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardFitCargo2);
    TWizardResultList *list = f.List("ListBox2");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->Rows()[0].Count, 2);
    QCOMPARE(list->Rows()[0].NotLoaded, 1);
    QCOMPARE(Saved(f.w, dir.filePath("plan.quolt")), before);
    list->setCurrentRow(0);
    Shoot(f.wizard, "cargo-2");

    f.Click("LinkCargoCosts");
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardFitCargo3);
    f.Type("FreightCost0", "1500.50");
    // The cost is entered per container and the row needs two: 2 × 1500.50 = 3001.00.
    QCOMPARE(f.Find<QLabel>("Total0")->text(), QStringLiteral("3001.00"));
    Shoot(f.wizard, "cargo-3");
    f.wizard->GoBack();
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardFitCargo2);

    // "View 3D" loads the plan into containers of the row's type.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LinkRect(0).center());
    // Two is the row's count, although the plan already held a container: the old loading is
    // replaced, not added to.
    QCOMPARE(doc.Containers.Count(), 2);
    QCOMPARE(doc.Containers[1]->TypeName, QStringLiteral("20' Standard Container"));
    QCOMPARE(doc.PackingList.Count(), 2);

    QTest::keyClick(f.wizard, Qt::Key_Escape);
    // The wizard goes away through the event loop, hence the polling. The fixture's wizard pointer
    // must not be used after this.
    QTRY_VERIFY(!f.w.Wizard());
  }
  // A long trial shows its progress with Cancel; Cancel goes back to the list.
  void fitCargoCanBeCancelled() {
    TFixture f;
    TDocument &doc = f.w.Document();
    f.Click("LinkFitCargo");
    // 300 entries with widths from 100 to 399 and 200 pieces each make 60000 packages, enough work
    // for the progress window to appear.
    for (int i = 0; i < 300; ++i) {
      auto *item = new TPackingListItem(&doc.PackingList);
      item->Width = 100 + i, item->Height = 120, item->Depth = 140, item->Weight = 5;
      item->SetQuantity(200);
    }
    // The link to the next page is enabled only after the wizard has seen the filled list.
    f.w.RefreshPanels();
    // Cancel as soon as the window shows: on a busy machine it shows late.
    bool seen = false;
    // Click returns only when the trial has ended, so the cancelling has to come from a timer that
    // fires while the trial processes events.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, f.wizard, [&] {
      auto *d = f.wizard->findChild<QProgressDialog *>(QStringLiteral("WorkProgress"));
      // Until the progress window is visible the poll simply tries again; seen makes sure it is
      // cancelled only once.
      if (seen || !d || !d->isVisible())
        return;
      seen = true;
      d->cancel();
    });
    poll.start(100);
    QElapsedTimer clock;
    clock.start();
    f.Click("LinkPackingListComplete");
    QVERIFY2(seen, "no progress window while trying the container types");
    QVERIFY(clock.elapsed() < 60000);
    QCOMPARE(f.wizard->CurrentPage(), TWizardForm::WizardFitCargo1);
    // The trial must not have placed any package in the document itself.
    QVERIFY(doc.PackingList.AllUnplaced());
  }
};

// Supplies a main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WizardFormTest)
#include "wizardform_test.moc"
