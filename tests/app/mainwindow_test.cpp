/*
 * Drives the main window through its commands, from start-up and opening files to saving,
 * planning, the rules list and the axle bars, and checks the document and widgets that result. The
 * window's dialogs are replaceable function members such as ShowError, ChooseSaveFile and
 * AskSaveChanges; the tests put in lambdas that count calls and give the user's answer, so no
 * modal dialog waits for input. Files come in through OpenDroppedFiles or OpenStartupFiles, which
 * fill the window's document. Libraries, language and settings are global, so a test that changes
 * them must leave them usable for the slots after it.
 */
#include "app/actiontable.h"
#include "app/applicationcommands.h"
#include "app/containerpanel.h"
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "app/preferencescommand.h"
#include "dialogs/excelwizardform.h"
#include "dialogs/preferencesform.h"
#include "dialogs/ruleslistform.h"
#include "formats/spreadsheetfiles.h"
#include "model/containerops.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/xmlreader.h"
#include "rules/plancheck.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <cmath>

class MainWindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  QString Sample() const { return QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt"); }

  // Errors go to the test log instead of a message box.
  static void Quiet(TForm1 &w) {
    // A real message box would be modal and stop the run. Tests that check the messages replace
    // these hooks again after calling Quiet.
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.ShowWarning = [](const QString &, const QString &text) {
      qWarning("warning shown: %s", qPrintable(text));
    };
  }

  // The name Save suggests when it has to ask (then cancelled).
  static QString NameSaveOffers(TForm1 &w) {
    QString suggested;
    // An empty name stands for a cancelled dialog, so FileSaveExecute returns false and the
    // suggestion is passed on. A true result means that Save went through without asking, which
    // the marker text makes visible in a failed comparison.
    w.ChooseSaveFile = [&](const QString &name) {
      suggested = name;
      return QString();
    };
    if (FileSaveExecute(w))
      return QStringLiteral("(saved without asking)");
    return suggested;
  }

  void AddItem(TForm1 &w, int quantity) {
    // The item enters the list through its constructor, so it needs no further call and is not
    // deleted here. SetQuantity gives it its packages.
    auto *item = new TPackingListItem(&w.Document().PackingList);
    item->Width = item->Height = item->Depth = 500;
    item->SetQuantity(quantity);
    w.SetModified();
  }

private slots:
  void initTestCase() {
    // Qt Test calls this slot once before the others. The guard keeps the factory types from being
    // added twice if the library already has some.
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
  }

  void startUpAndExitWithAFreshHome() {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // Emptied so that the types counted below can only have come from LoadLibraryFiles, which
    // starts from a new home without library files.
    Libraries().ContainerTypes.Clear();
    Libraries().DangerousGoodsTypes.Clear();
    const QString folder = PerUserFolder();
    QVERIFY(folder.startsWith(home.path()));
    {
      TForm1 w;
      Quiet(w);
      w.LoadLibraryFiles(folder);
      QCOMPARE(Libraries().ContainerTypes.Count(), 11); // nine containers, two road vehicles
      QVERIFY(Libraries().DangerousGoodsTypes.FindByUNNumber(QStringLiteral("1203")));
      w.show();
      QCOMPARE(w.Document().Containers.Count(), 1);
      QCOMPARE(w.Document().Containers[0]->TypeName, QStringLiteral("20' Standard Container"));
      QCOMPARE(w.Document().Containers[0]->Description, QStringLiteral("Container #1"));
      QVERIFY(w.close());
    }
    QVERIFY(QFile::exists(folder + "/quolt.containertypes"));
    {
      // Preferences are written as they are left, not only when the window closes.
      TForm1 w;
      Quiet(w);
      w.LoadLibraryFiles(folder);
      const bool wizard = ShowWizard;
      // Stands in for the user: Prepare readies the form, then the box is flipped, whichever way
      // it stood. The command must carry this into ShowWizard and the stored settings.
      w.RunPreferencesDialog = [](TPreferencesForm &form) {
        form.Prepare();
        auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBoxShowWizard"));
        box->setChecked(!box->isChecked());
      };
      EditPreferencesExecute(w);
      // A separate QSettings object shows that the value reached the settings store and was not
      // just kept in the global variable.
      const QSettings written{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)};
      QCOMPARE(ShowWizard, !wizard);
      QCOMPARE(written.value(QStringLiteral("ShowWizard")).toBool(), !wizard);
      // Put back and saved, because ShowWizard is global and would otherwise stay flipped for the
      // slots that follow.
      ShowWizard = wizard;
      SaveSettings();
    }
    QVERIFY(QFile::exists(folder + "/quolt.packagetypes"));
    QVERIFY(!QFile::exists(folder + "/quolt.dangerousgoodstypes"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
  }

  void captionFollowsTheDocument() {
    TForm1 w;
    Quiet(w);
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Quolt!"));
    w.OpenDroppedFiles({Sample()});
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("sample - Quolt!"));
    QCOMPARE(w.Document().PackingList.Count(), 3);
    QVERIFY(!w.Document().Modified);
  }

  void commandStates() {
    TForm1 w;
    Quiet(w);
    w.UpdateCommandStates(0, 0);
    for (const char *name : {"FileSave", "FileSaveAs", "FileSendMail", "EditOptimize"})
      QVERIFY2(!w.Action(name)->isEnabled(), name);
    QVERIFY(w.Action("FileNew")->isEnabled());
    AddItem(w, 2);
    w.UpdateCommandStates(0, 0);
    for (const char *name : {"FileSave", "FileSaveAs", "FileSendMail"})
      QVERIFY2(w.Action(name)->isEnabled(), name);
    // no package selected: turning, editing and removing are off
    for (const char *name :
         {"EditTurnAlongXAxis", "EditTurnAlongYAxis", "EditTurnAlongZAxis", "EditEditBox", "EditRemoveBox"})
      QVERIFY2(!w.Action(name)->isEnabled(), name);
    // The first argument is the page: 1 turns off the commands that change the plan, even though
    // it now has an item, while Save stays on.
    w.UpdateCommandStates(1, 0); // report preview
    for (const char *name : {"EditChooseContainer", "EditAddBox", "EditOptimize"})
      QVERIFY2(!w.Action(name)->isEnabled(), name);
    QVERIFY(w.Action("FileSave")->isEnabled());
  }

  void actionsCarryTagsAndShortcuts() {
    TForm1 w;
    Quiet(w);
    QCOMPARE(w.Action("FileNew")->property("tag").toInt(), 1001);
    QCOMPARE(w.Action("FileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(w.Action("FileSaveAs")->shortcut(), QKeySequence(QStringLiteral("F12")));
    QCOMPARE(w.Action("ViewFront")->property("tag").toInt(), 1213);
    QCOMPARE(w.Action("FileWizard")->shortcuts().size(), 2);
    QVERIFY(w.Action("OptionAutoElevate")->isChecked());
  }

  // The features register their commands apart; the menus must still read
  // as designed, and every command's caption must be there in both languages.
  void commandsStandInTheirMenusInOrder() {
    TForm1 w;
    Quiet(w);
    const QMap<int, QStringList> expected = {
        // by menu tag
        {1000,
         {"FileNew", "FileOpen", "FileRecent", "FileSave", "FileSaveAs", "FileExportWebPage", "FileSendMail",
          "FileWizard", "FileExit"}},
        {1100,
         {"EditUndo", "EditRedo", "EditChooseContainer", "EditOptimize", "EditOptimizeThoroughly",
          "EditAddBox", "EditEditBox", "EditRemoveBox", "EditSelectAll", "EditTurnAlongXAxis",
          "EditTurnAlongYAxis", "EditTurnAlongZAxis", "EditPreferences"}},
        {1600, {"OptionMagneticWalls", "OptionAutoElevate", "OptionMagneticBoxes"}},
        {1800, {"HelpHomepage", "HelpAbout"}}};
    for (QAction *menuAction : w.menuBar()->actions()) {
      const int menu = menuAction->menu()->property("tag").toInt();
      if (!expected.contains(menu))
        continue;
      QStringList names;
      // Separators are left out. An entry that opens a submenu goes by the menu's object name, not
      // the action's.
      for (QAction *a : menuAction->menu()->actions())
        if (!a->isSeparator())
          names << (a->menu() ? a->menu()->objectName() : a->objectName());
      QCOMPARE(names, expected[menu]);
    }
    for (const TCommand &row : WindowCommands())
      for (int language : {LanguageEnglish, LanguageGerman}) {
        SetLanguage(language);
        // Tag 0 means there is no text to look up. For the other commands, a text that starts with
        // < is a missing one.
        QVERIFY2(row.Tag == 0 || !Text(row.Tag).startsWith(QLatin1Char('<')), row.Name);
      }
    // The language is global, and later slots compare English texts.
    SetLanguage(LanguageEnglish);
  }

  void newClearsTheDocument() {
    TForm1 w;
    Quiet(w);
    w.OpenDroppedFiles({Sample()});
    // Without this the zero counts below could pass on a plan that had been empty from the start.
    QVERIFY(w.Document().Containers.Count() > 0);
    FileNewExecute(w);
    QCOMPARE(w.Document().PackingList.Count(), 0);
    QCOMPARE(w.Document().Containers.Count(), 0);
    QVERIFY(w.Document().DocumentFileName.isEmpty());
  }

  void unsavedChangesAreAskedFor() {
    TForm1 w;
    Quiet(w);
    int asked = 0;
    TForm1::TSaveAnswer answer = TForm1::TSaveAnswer::Cancel;
    // The hook reads answer when it is called, so the test steers it by assigning a new value
    // between steps.
    w.AskSaveChanges = [&] {
      ++asked;
      return answer;
    };
    QVERIFY(MaySkipUnsavedChanges(w)); // nothing changed: no question
    QCOMPARE(asked, 0);
    AddItem(w, 1);
    w.OpenDroppedFiles({Sample()}); // cancelled: the document stays
    QCOMPARE(asked, 1);
    QCOMPARE(w.Document().PackingList.Count(), 1);

    const QString target = m_dir.filePath("saved.quolt");
    answer = TForm1::TSaveAnswer::Save;
    w.ChooseSaveFile = [&](const QString &) { return target; };
    // The chain is question, Save, file name from ChooseSaveFile, written file, and then the
    // sample opens in place of the old plan.
    w.OpenDroppedFiles({Sample()});
    QVERIFY(QFile::exists(target));
    QCOMPARE(w.Document().PackingList.Count(), 3);

    AddItem(w, 1);
    answer = TForm1::TSaveAnswer::Discard;
    QVERIFY(MaySkipUnsavedChanges(w));
  }

  void saveRules() {
    TForm1 w;
    Quiet(w);
    int dialogs = 0;
    // Counts the file dialogs and cancels them, so a save that needs a name fails and one that
    // does not goes through.
    w.ChooseSaveFile = [&](const QString &) {
      ++dialogs;
      return QString();
    };
    w.OpenDroppedFiles({Sample()});
    // a copy with an upper-case extension goes through Save as
    const QString upper = m_dir.filePath("PLAN.QUOLT");
    QFile::copy(Sample(), upper);
    w.OpenDroppedFiles({upper});
    // The case of the extension matters: PLAN.QUOLT is not saved in place, so Save asks and the
    // count becomes 1. The lower-case copy below is saved without a dialog and the count stays at
    // 1.
    QVERIFY(!FileSaveExecute(w));
    QCOMPARE(dialogs, 1);
    const QString lower = m_dir.filePath("plan.quolt");
    QFile::copy(Sample(), lower);
    w.OpenDroppedFiles({lower});
    QVERIFY(FileSaveExecute(w));
    QCOMPARE(dialogs, 1);
    // Save as asks before overwriting
    bool asked = false;
    // The chosen file exists already, which makes Save as call ConfirmOverwrite. Its refusal must
    // come back as a save that did not happen.
    w.ChooseSaveFile = [&](const QString &) { return lower; };
    w.ConfirmOverwrite = [&](const QString &) {
      asked = true;
      return false;
    };
    QVERIFY(!FileSaveAsExecute(w));
    QVERIFY(asked);
  }

  // A pattern list opens, gets planned and is never the target of Save.
  void patternFilesAreOnlyRead() {
    const QString list = m_dir.filePath("pattern.0ll");
    QFile::copy(QStringLiteral(QUOLT_SOURCE_DIR "/tests/formats/data/list.0ll"), list);
    const QByteArray before = ReadWholeFile(list, 1 << 20);
    TForm1 w;
    Quiet(w);
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    w.OpenDroppedFiles({list});
    QCOMPARE(errors, QStringList());
    QCOMPARE(w.Document().PackingList.Count(), 3);
    // Its packages were unplaced, so opening planned them.
    QVERIFY(!w.Document().PackingList.AllUnplaced());
    // Save keeps the folder and base name but changes the extension, so pattern.0ll gives
    // pattern.quolt.
    QCOMPARE(NameSaveOffers(w), m_dir.filePath("pattern.quolt"));
    QCOMPARE(ReadWholeFile(list, 1 << 20), before);
    // Exporting the list as a sheet neither renames nor saves the plan.
    w.SetModified();
    const QString sheet = m_dir.filePath("pattern.csv");
    w.ChooseSaveFile = [&](const QString &) { return sheet; };
    QVERIFY(FileSaveAsExecute(w));
    QVERIFY(ReadWholeFile(sheet, 1 << 20).startsWith("Quantity,Description"));
    // The export wrote a copy in another format, so the changes still count as unsaved and the
    // file name stays that of the list.
    QVERIFY(w.Document().Modified);
    QCOMPARE(w.Document().DocumentFileName, list);
  }

  // A dropped workbook runs the import wizard; its items are planned, and
  // saving offers a plan beside it, never the workbook itself.
  void aDroppedWorkbookRunsTheImportWizard() {
    TPackingList list;
    auto *item = new TPackingListItem(&list);
    item->Description = QStringLiteral("Crate");
    item->Width = item->Depth = item->Height = 500;
    item->SetQuantity(3);
    const QString workbook = m_dir.filePath("crates.xlsx");
    ExportPackingList(list, workbook, 0, 1);
    TForm1 w;
    Quiet(w);
    int runs = 0;
    // Calling Import at once plays a user who finishes the wizard without changing a setting.
    w.RunExcelWizard = [&](TExcelWizardForm &form) {
      ++runs;
      form.Import();
    };
    w.OpenDroppedFiles({workbook});
    QCOMPARE(runs, 1);
    QCOMPARE(w.Document().PackingList.Count(), 1);
    QCOMPARE(w.Document().PackingList[0]->Description, QStringLiteral("Crate"));
    QVERIFY(!w.Document().PackingList.AllUnplaced());
    QCOMPARE(NameSaveOffers(w), m_dir.filePath("crates.quolt"));

    // A second workbook whose import is cancelled leaves the open plan as it was.
    const QString before = w.Document().DocumentFileName;
    // Planning the first import may have left unsaved changes, so the question could come up;
    // Discard lets the opening go on to the wizard.
    w.AskSaveChanges = [] { return TForm1::TSaveAnswer::Discard; };
    // This hook returns without calling Import, which is how a cancelled wizard looks to the
    // window.
    w.RunExcelWizard = [&](TExcelWizardForm &) { ++runs; };
    w.OpenDroppedFiles({workbook});
    QCOMPARE(runs, 2);
    QCOMPARE(w.Document().PackingList.Count(), 1);
    QVERIFY(!w.Document().PackingList.AllUnplaced());
    QCOMPARE(w.Document().DocumentFileName, before);
  }

  void openingAnUnplacedListOptimizesIt() {
    const QString list = m_dir.filePath("list.quolt");
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two packages without a position or a container, which makes the list wholly unplaced and
    // sends it to the optimizer.
    f.write("<quolt><packinglist><packinglistitem><width>1000</width><height>1000</height><depth>1000</depth>"
            "<package/><package/></packinglistitem></packinglist></quolt>");
    f.close();
    TForm1 w;
    Quiet(w);
    w.show();
    w.OpenDroppedFiles({list});
    const TPackingListItem *item = w.Document().PackingList[0];
    QVERIFY(!item->Package(0)->IsUnplaced());
    QVERIFY(!item->Package(1)->IsUnplaced());
    QCOMPARE(w.Document().Containers.Count(), 1);
    QVERIFY(w.Document().Modified);
    // a document with placed packages is shown as stored
    TForm1 stored;
    Quiet(stored);
    stored.OpenDroppedFiles({Sample()});
    // The sample has some placed packages, so opening does not plan it, and the third package of
    // its first item stays unplaced.
    QVERIFY(stored.Document().PackingList[0]->Package(2)->IsUnplaced());

    // A package in no container is not loaded wherever it lies, so such a
    // plan is optimized too; an item without size is named and stays unloaded.
    const QString loose = m_dir.filePath("loose.quolt");
    QFile g(loose);
    QVERIFY(g.open(QIODevice::WriteOnly));
    // The first package has a position but no container. The second item has width 0, so its
    // package cannot be planned and must show up in the warning.
    g.write(
        "<quolt><packinglist><packinglistitem><width>1000</width><height>1000</height><depth>1000</depth>"
        "<package><position-x>0</position-x><position-y>0</position-y><position-z>0</position-z></package>"
        "</packinglistitem><packinglistitem><description>Flat</description><width>0</width><package/>"
        "</packinglistitem></packinglist></quolt>");
    g.close();
    TForm1 opened;
    Quiet(opened);
    QStringList warnings;
    opened.ShowWarning = [&](const QString &, const QString &text) { warnings << text; };
    opened.show();
    opened.OpenDroppedFiles({loose});
    QVERIFY(opened.Document().PackingList[0]->Package(0)->IsLoaded());
    QVERIFY(!opened.Document().PackingList[1]->Package(0)->IsLoaded());
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains("\"Flat\""), qPrintable(warnings[0]));
    opened.Document().Modified = false;
  }

  // Opened and optimized: cartons that must be on top are not stacked, and
  // the line under the view names what was left out and why.
  void optimizeKeepsTheRulesAndSaysWhatWasLeft() {
    const QString list = m_dir.filePath("topmost.quolt");
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The cartons need 30 x 0.6 m x 0.4 m = 7.2 square metres of floor if none is stacked. Huge, 3
    // m wide and high and 7 m deep, fits no container.
    QByteArray xml = "<quolt><packinglist><packinglistitem><description>Top</description><width>600</width>"
                     "<height>400</height><depth>400</depth><weight>10</weight><topmost/>";
    for (int i = 0; i < 30; ++i)
      xml += "<package/>";
    xml += "</packinglistitem><packinglistitem><description>Huge</description><width>3000</width>"
           "<height>3000</height><depth>7000</depth><package/></packinglistitem></packinglist></quolt>";
    f.write(xml);
    f.close();
    TForm1 w;
    Quiet(w);
    w.show();
    w.OpenDroppedFiles({list});
    w.CheckRulesNow();
    TPlanCheckOptions check;
    check.WeightDistribution = false;
    QVERIFY(CheckPlan(w.Document().PackingList, w.Document().Containers, check).RulesKept());
    // Y is the height above the floor, so 0 for the thirty cartons means that none stands on
    // another.
    for (const TPackage *p : w.Document().PackingList[0]->Items())
      QVERIFY(p->IsLoaded() && p->Y == 0);
    auto *panel = w.findChild<TContainerPanel *>();
    QCOMPARE(panel->RulesLine()->text(), QStringLiteral("1 package not loaded: larger than every container"));
    QVERIFY(panel->RulesLine()->property("overLimit").toBool());
    w.Document().Modified = false;
  }

  // The rules line opens the list of broken rules: grouped by rule, filtered
  // by what is typed, translated, and a line chosen selects its packages.
  void rulesListGroupsFiltersAndSelects() {
    TForm1 w;
    Quiet(w);
    TDocument &doc = w.Document();
    TContainer *c = AddContainer(doc.Containers, Libraries().ContainerTypes, QString());
    // AddItem appends, so the last item in the list is the new one. Its packages are put on the
    // same spot directly, without the optimizer.
    const auto put = [&](float x, float y, int quantity) {
      AddItem(w, quantity);
      for (TPackage *p : doc.PackingList[doc.PackingList.Count() - 1]->Items())
        p->Container = c, p->X = x, p->Y = y, p->Z = 0;
    };
    // Overlaps count by pair: packages 1 and 2, 1 and 3, and 2 and 3 give three.
    put(0, 0, 3);      // three on one spot: three overlaps
    // X 1500 keeps it clear of the first packages, which reach from 0 to 500, so hanging at height
    // 800 is the one rule it breaks.
    put(1500, 800, 1); // in mid-air
    w.CheckRulesNow();
    w.findChild<TContainerPanel *>()->RulesLine()->click();
    auto *list = w.findChild<TRulesListForm *>(QStringLiteral("RulesList"));
    QVERIFY(list && list->isVisible());
    QAbstractItemModel *model = list->Tree()->model();
    QStringList groups;
    for (int g = 0; g < model->rowCount(); ++g)
      groups << model->index(g, 0).data().toString();
    QCOMPARE(groups, QStringList({"Overlaps (3)", "Not supported (1)"}));
    QCOMPARE(list->VisibleLines(), 4);
    if (const QString keep = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !keep.isEmpty())
      list->grab().save(QDir(keep).filePath(QStringLiteral("ruleslist.png")));

    // The filter ignores case and keeps the one line about the unsupported package, whose group
    // then comes first in the model.
    list->Filter()->setText(QStringLiteral("RESTS ON"));
    QCOMPARE(list->VisibleLines(), 1);
    const QModelIndex floating = model->index(0, 0, model->index(0, 0));
    // The signal is sent directly, as a double click or Enter on the line would do. It must select
    // the package in mid-air and leave the three overlapping ones unselected.
    list->Tree()->activated(floating);
    TPackage *inAir = doc.PackingList[1]->Package(0);
    QVERIFY(inAir->Selected);
    for (TPackage *p : doc.PackingList[0]->Items())
      QVERIFY(!p->Selected);

    SetLanguage(LanguageGerman);
    w.CheckRulesNow(); // the list follows every check
    QCOMPARE(list->windowTitle(), QStringLiteral("Verletzte Laderegeln"));
    QVERIFY2(model->index(0, 0).data().toString().startsWith(QStringLiteral("Nicht unterstützt")),
             qPrintable(model->index(0, 0).data().toString()));
    SetLanguage(LanguageEnglish);
    doc.Modified = false;
  }

  // A semi-trailer's axle loads stand in the statistics as bars against
  // their limits: 25 t spread over the length are legal, in the front half
  // they overload the drive axle.
  void axleBarsOfASemiTrailer() {
    TForm1 w;
    Quiet(w);
    TDocument &doc = w.Document();
    TContainer *c =
        AddContainer(doc.Containers, Libraries().ContainerTypes, QStringLiteral("Semi-trailer 13.6 m"));
    QVERIFY(c->Vehicle.IsSemiTrailer());
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = 2400, item->Height = 1000, item->Weight = 25000;
    auto *p = new TPackage(item, c);
    p->X = p->Y = p->Z = 0;
    // In the first case the axles add up to 6,701 + 11,006 + 21,793 = 39,500 kg: the 25,000 kg
    // load and 14,500 kg for the vehicle itself. A 0 in the second case means that the axle's load
    // is not compared, not that the axle is unloaded.
    const struct {
      float Length; // of the load from the front wall: its centre lies at half of it
      double Front, Drive, Trailer;
      bool DriveOver, FrontOver;
    } cases[] = {{13600, 6701, 11006, 21793, false, false}, {6800, 0, 20205, 0, true, true}};
    const auto near = [&w](const char *axle, double kg) {
      auto *bar = w.findChild<QProgressBar *>(QStringLiteral("AxleBar-") + QLatin1String(axle));
      // The window has not been shown yet, so isVisibleTo asks whether the bar would be visible if
      // it were. The 2 kg leave room for rounding.
      return bar && bar->isVisibleTo(&w) && std::fabs(bar->property("loadKg").toDouble() - kg) <= 2;
    };
    const auto over = [&w](const char *axle) {
      return w.findChild<QProgressBar *>(QStringLiteral("AxleBar-") + QLatin1String(axle))
          ->property("overLimit")
          .toBool();
    };
    for (const auto &k : cases) {
      // The package starts at the front wall, so its centre lies at 6,800 mm in the first case and
      // at 3,400 mm in the second. RefreshPanels must follow before the bars are read, as they
      // show the loads of the last refresh.
      item->Depth = k.Length;
      w.RefreshPanels();
      QVERIFY(near("drive", k.Drive));
      QCOMPARE(over("drive"), k.DriveOver);
      QCOMPARE(over("front"), k.FrontOver); // 8,541 kg on the steered axle in the front half
      QVERIFY(!over("trailer"));
      if (k.Front > 0)
        QVERIFY(near("front", k.Front) && near("trailer", k.Trailer));
    }
    // Where the 3D view can be drawn, its weight view shows the load
    // distribution plan beside the load.
    if (w.LoadView()) {
      w.resize(1100, 900);
      w.show();
      w.Action("ViewWeightDistribution")->trigger();
      auto *plan = w.findChild<QLabel *>(QStringLiteral("LoadDistributionPlan"));
      QVERIFY(plan && plan->isVisible());
      if (const QString keep = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !keep.isEmpty()) {
        QTest::qWait(200); // the layouts settle
        w.grab().save(QDir(keep).filePath(QStringLiteral("axles.png")));
      }
      w.Action("ViewNormal")->trigger();
      QVERIFY(!plan->isVisible());
    }
    doc.Modified = false;
  }

  void unsupportedKindsAndStartupFiles() {
    TForm1 w;
    Quiet(w);
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    const QString pattern = m_dir.filePath("pattern.ptn");
    QFile f(pattern);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    w.OpenDroppedFiles({pattern});
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains("ends in the middle of a record"));
    QCOMPARE(w.Document().Containers.Count(), 1); // the default container
    const QString workbook = m_dir.filePath("list.xls");
    QFile::copy(pattern, workbook);
    w.OpenDroppedFiles({workbook});
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors[1].contains(workbook));

    TForm1 s;
    Quiet(s);
    // Startup files are merged into one plan instead of replacing each other. The missing one in
    // the middle adds nothing and does not stop the third: 3 + 0 + 3 items and 2 + 0 + 2
    // containers.
    s.OpenStartupFiles({Sample(), m_dir.filePath("missing.quolt"), Sample()});
    TForm1 p;
    Quiet(p);
    p.OpenStartupFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/formats/data/list.0ll")});
    QCOMPARE(p.Document().PackingList.Count(), 3); // read as a pattern list, not as XML

    QCOMPARE(s.Document().PackingList.Count(), 6);
    // The second copy's packages lie in the second copy's containers.
    QCOMPARE(s.Document().Containers.Count(), 4);
    const TContainers &c = s.Document().Containers;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < s.Document().PackingList[i]->Count(); ++k) {
        const TPackage *first = s.Document().PackingList[i]->Package(k);
        const TPackage *second = s.Document().PackingList[i + 3]->Package(k);
        // The second copy's containers follow the two of the first, so container 0 matches 2 and 1
        // matches 3. Packages without a container give -1 on both sides.
        QCOMPARE(first->Container ? c.IndexOf(first->Container) + 2 : -1,
                 second->Container ? c.IndexOf(second->Container) : -1);
        QCOMPARE(second->X, first->X);
      }
  }

  // What was read of a broken file is never saved over it by a default answer.
  void aPartlyReadFileIsNotTheTargetOfSave() {
    const QString broken = m_dir.filePath("broken.quolt");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first item is complete. The second has a weight that is not a plain number, so the error
    // comes after something usable has been read.
    const QByteArray bytes = "<quolt><packinglist><packinglistitem><width>1000</width><height>1000</height>"
                             "<depth>1000</depth><package/></packinglistitem><packinglistitem>"
                             "<weight>18,5 kg</weight></packinglistitem></packinglist></quolt>";
    f.write(bytes);
    f.close();
    for (bool startup : {false, true}) {
      TForm1 w;
      QStringList errors;
      w.ShowError = [&](const QString &text) { errors << text; };
      if (startup)
        w.OpenStartupFiles({broken});
      else
        w.OpenDroppedFiles({broken});
      QCOMPARE(errors.size(), 1);
      QVERIFY2(errors[0].contains(broken) && errors[0].contains("<weight>"), qPrintable(errors[0]));
      // With no file name, Save has to ask for one and cannot fall back on the broken file.
      QVERIFY(w.Document().DocumentFileName.isEmpty());
      QVERIFY(w.Document().Modified); // optimized what was read
      QString asked;
      w.ChooseSaveFile = [&](const QString &) {
        asked = QStringLiteral("asked");
        return QString(); // cancelled
      };
      w.AskSaveChanges = [] { return TForm1::TSaveAnswer::Save; };
      // The user says Save but then cancels the file dialog, so the changes are still unsaved and
      // the caller may not go on.
      QVERIFY(!MaySkipUnsavedChanges(w));
      QCOMPARE(asked, QStringLiteral("asked"));
      QFile again(broken);
      QVERIFY(again.open(QIODevice::ReadOnly));
      QCOMPARE(again.readAll(), bytes);
      w.Document().Modified = false;
    }
  }

  void noBrowserIsSaid() {
    TForm1 w;
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    // Returning false plays a desktop that cannot open the address.
    w.OpenUrl = [](const QUrl &) { return false; };
    HelpHomepageExecute(w);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains("browser"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
