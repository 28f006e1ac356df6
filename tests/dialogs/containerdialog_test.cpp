// The container dialog: the load's rows and the type library, driven offscreen.
#include "dialogs/containerselectionform.h"
#include "dialogs/definecontainertypeform.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/xmlreader.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// The slots work on the container type library that the whole program shares, and on a form that
// edits a document by reference. Questions, file choices and the type editor are hooks on the
// form, which the tests replace so that no modal window waits for a user.
class ContainerDialogTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // The search covers the tree's first column at every depth, so it finds groups as well as types.
  // It takes the first match and gives null when there is none.
  static QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text) {
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // The caller owns the document; the tests put it in a unique_ptr declared before the form, so
  // the form that refers to it goes first.
  static TDocument *Load(int containers) {
    auto *doc = new TDocument;
    for (int i = 0; i < containers; ++i)
      AddContainer(doc->Containers, Libraries().ContainerTypes, QString());
    return doc;
  }

private slots:
  // QtTest calls this once before the first test. With these units a typed length of 7450 is
  // stored as 7450 mm, so texts and fields can be compared directly.
  void initTestCase() {
    LengthUnit = 0;
    WeightUnit = 1;
  }
  // QtTest calls this before each test. The tests rename, resize, delete and add types in the
  // shared library, so each one needs the factory types again.
  void init() { Libraries().ContainerTypes.CreateFactoryTypes(); }

  void theLoadsRows() {
    std::unique_ptr<TDocument> doc(Load(3));
    doc->Containers[2]->Description = QStringLiteral("Third");
    TContainerSelectionForm form(*doc);
    QList<int> messages;
    // The ids are kept in order of appearance, and true answers every question with yes.
    form.ShowMessage = [&](int id, bool) {
      messages << id;
      return true;
    };
    QCOMPARE(form.RowEdit(2)->text(), QStringLiteral("Third"));
    // Retype the first container: sizes and type name change, its name stays.
    QComboBox *combo = form.RowCombo(0);
    const int forty = combo->findText(QStringLiteral("40' High Cube Container"));
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    combo->setCurrentIndex(forty);
    emit combo->activated(forty);
    QCOMPARE(doc->Containers[0]->TypeName, QStringLiteral("40' High Cube Container"));
    QCOMPARE(doc->Containers[0]->Description, QStringLiteral("Container #1"));
    QVERIFY(doc->Containers[0]->Length > 12000);
    // Rename the second, then remove it.
    form.FocusedRow = 1;
    // The key lands at the end of the name, and the document follows with the keystroke: no
    // further step confirms it.
    QTest::keyClicks(form.RowEdit(1), QStringLiteral("X"));
    QCOMPARE(doc->Containers[1]->Description, QStringLiteral("Container #2X"));
    form.FocusedRow = 1;
    // The rows close up: the third container moves to row 1 and row 2 no longer exists.
    form.RemoveContainer();
    QCOMPARE(doc->Containers.Count(), 2);
    QCOMPARE(form.RowEdit(1)->text(), QStringLiteral("Third"));
    QVERIFY(!form.RowEdit(2));
    // Of these three removals one takes a container away. Row 5 does not exist and gives a
    // message, row 0 goes, and the last container left is refused with another message. The one
    // added afterwards brings the count from 1 back to 2.
    form.FocusedRow = 5;
    form.RemoveContainer();
    form.FocusedRow = 0;
    form.RemoveContainer();
    form.RemoveContainer();
    QCOMPARE(messages, (QList<int>{7000, 7001}));
    form.AddContainer();
    QCOMPARE(doc->Containers.Count(), 2);
    QVERIFY(doc->Modified);
  }

  void theSlidingSwitch() {
    std::unique_ptr<TDocument> doc(Load(1));
    TContainerSelectionForm form(*doc);
    // Children of a window that was never shown count as invisible, so without this the check at
    // the end could not pass.
    form.show();
    QCOMPARE(form.Step(), 0);
    form.ShowLibrary();
    QWidget *exportLink = form.findChild<QWidget *>(QStringLiteral("LibExport"));
    int ticks = 0;
    // The test moves the slide by hand and handles no events in between, so no timer can add a
    // step. The export link may appear only at step 8, and the limit of 20 ends the loop if that
    // step is never reached.
    while (form.Step() != 8 && ticks < 20) {
      QVERIFY(!exportLink->isVisible());
      form.AnimationTick();
      ++ticks;
    }
    QCOMPARE(ticks, 8);
    QVERIFY(exportLink->isVisible());
  }

  void theLibraryTree() {
    std::unique_ptr<TDocument> doc(Load(1));
    TContainerSelectionForm form(*doc);
    form.ShowLibrary();
    QTreeWidget *tree = form.Tree();
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      groups << tree->topLevelItem(i)->text(0);
    // Groups are gathered from the top level; a set drops repeated names, so equal sizes mean that
    // none was repeated.
    QCOMPARE(groups.size(), QSet<QString>(groups.begin(), groups.end()).size()); // one node per group
    // Unreadable width: unchanged; a readable one is taken.
    QTreeWidgetItem *twenty = Node(tree, QStringLiteral("20' Standard Container"));
    QVERIFY(twenty);
    // Column 1 holds the width. Setting its text changes the item just as an edit in the tree
    // does.
    twenty->setText(1, QStringLiteral("abc"));
    QCOMPARE(Libraries().ContainerTypes.FindByDescription(QStringLiteral("20' Standard Container"))->Width,
             2330.0f);
    // This lets the form handle what the edit left waiting. The item is then looked up again, so
    // the test relies on no pointer from before.
    QTest::qWait(1);
    twenty = Node(tree, QStringLiteral("20' Standard Container"));
    twenty->setText(1, QStringLiteral("2400"));
    QCOMPARE(Libraries().ContainerTypes.FindByDescription(QStringLiteral("20' Standard Container"))->Width,
             2400.0f);
    QTest::qWait(1);
    // Renaming a group renames every type's group.
    QTreeWidgetItem *group = Node(tree, Libraries().ContainerTypes[0]->Group);
    // The old name is copied first, because the next line overwrites it in the tree and the check
    // needs it afterwards.
    const QString old = group->text(0);
    group->setText(0, QStringLiteral("Mine"));
    for (int i = 0; i < Libraries().ContainerTypes.Count(); ++i)
      QVERIFY(Libraries().ContainerTypes[i]->Group != old);
  }

  void deleteExportImportReset() {
    std::unique_ptr<TDocument> doc(Load(1));
    TContainerSelectionForm form(*doc);
    QList<int> messages;
    form.ShowMessage = [&](int id, bool) {
      messages << id;
      return true;
    };
    form.ShowLibrary();
    QTreeWidget *tree = form.Tree();
    // With nothing selected neither deleting nor exporting does more than give its message: 7002
    // for the first, 7005 for the second, and no file is made.
    form.DeleteTypes(); // nothing selected
    const QString file = m_dir.filePath("two.containertypes");
    form.ChooseExportFile = [&] { return file; };
    form.ExportTypes();
    QCOMPARE(messages, (QList<int>{7002, 7005}));
    QVERIFY(!QFile::exists(file));
    Node(tree, QStringLiteral("20' Standard Container"))->setSelected(true);
    Node(tree, QStringLiteral("40' Standard Container"))->setSelected(true);
    form.ExportTypes();
    // The file is read into a document and libraries of its own, so the count shows what was
    // exported and not what the shared library holds.
    TDocument scratch;
    TLibraries read;
    ReadFile(file, scratch, read);
    QCOMPARE(read.ContainerTypes.Count(), 2);

    // A group selected, and its types selected too: each type deleted once.
    const int before = Libraries().ContainerTypes.Count();
    QTreeWidgetItem *twenty = Node(tree, QStringLiteral("20' Standard Container"));
    const QString groupName = twenty->parent()->text(0);
    // The types of the group are counted beforehand, as deleting the group removes them all. The
    // type selected besides its group must not be counted twice.
    int inGroup = 0;
    for (int i = 0; i < Libraries().ContainerTypes.Count(); ++i)
      inGroup += Libraries().ContainerTypes[i]->Group == groupName ? 1 : 0;
    tree->clearSelection();
    twenty->parent()->setSelected(true);
    twenty->setSelected(true);
    form.DeleteTypes();
    // The question differs for one type and for several.
    QCOMPARE(messages.last(), inGroup == 1 ? 7003 : 7004);
    QCOMPARE(Libraries().ContainerTypes.Count(), before - inGroup);

    // Importing the same file twice adds its types once; what else the file
    // holds leaves the load alone.
    QFile f(file);
    QVERIFY(f.open(QIODevice::Append));
    f.close();
    const QString mixed = m_dir.filePath("mixed.containertypes");
    QFile m(mixed);
    QVERIFY(m.open(QIODevice::WriteOnly));
    // Besides one type the file carries a container and a packing list, neither of which may reach
    // the open document.
    m.write(
        "<quolt><containertype><description>Imported</description><width>1</width><height>1</height>"
        "<length>1</length></containertype><container id=\"c1\"><width>5</width></container>"
        "<packinglist><packinglistitem><width>5</width><package/></packinglistitem></packinglist></quolt>");
    m.close();
    form.ChooseImportFile = [&] { return mixed; };
    const int count = Libraries().ContainerTypes.Count();
    form.ImportTypes();
    // The second import finds the type already there, so the library grows by one over both.
    form.ImportTypes();
    QCOMPARE(Libraries().ContainerTypes.Count(), count + 1);
    QCOMPARE(doc->Containers.Count(), 1);
    QCOMPARE(doc->PackingList.Count(), 0);

    // The reset asks first, and the hook's yes lets it through. It undoes the deleted group and
    // the imported type, and the order of the factory list is restored too.
    form.ResetToFactory();
    QCOMPARE(messages.last(), 7006);
    QCOMPARE(Libraries().ContainerTypes.Count(), 11); // nine containers, two road vehicles
    QCOMPARE(Libraries().ContainerTypes[0]->Description, QStringLiteral("20' Standard Container"));
  }

  // QUOLT_SCREENSHOT_DIR=folder saves pictures of both views, to look at.
  void screenshot() {
    const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("set QUOLT_SCREENSHOT_DIR to take pictures");
    std::unique_ptr<TDocument> doc(Load(3));
    TContainerSelectionForm form(*doc);
    form.show();
    // Running the event loop for a moment lets the window lay itself out and paint before the
    // picture is taken.
    QTest::qWait(50);
    form.grab().save(folder + QStringLiteral("/containers-load.png"));
    form.ShowLibrary();
    // Eight steps bring the slide to its end, as the test of the sliding switch counts them.
    for (int i = 0; i < 8; ++i)
      form.AnimationTick();
    QTest::qWait(50);
    form.grab().save(folder + QStringLiteral("/containers-library.png"));
  }

  void defineAndEditTypes() {
    std::unique_ptr<TDocument> doc(Load(1));
    TContainerSelectionForm form(*doc);
    const int before = Libraries().ContainerTypes.Count();
    // The hook's false stands for Cancel, so the type handed to the editor must be dropped.
    form.RunTypeEditor = [](TContainerType &) { return false; };
    form.DefineType();
    QCOMPARE(Libraries().ContainerTypes.Count(), before); // Cancel adds nothing
    // The hook fills in the real editor as a user would. It returns false instead of using
    // QVERIFY, which cannot leave a function that returns a bool; a false then shows as a missing
    // type in the count below.
    form.RunTypeEditor = [](TContainerType &t) {
      TDefineContainerTypeForm editor(t);
      auto *ok = editor.findChild<QPushButton *>(QStringLiteral("OKbutton"));
      if (ok->isEnabled())
        return false; // a type without sizes must not be confirmable
      // EditDepth holds the size along the container, so the 7450 typed there comes back as the
      // type's Length.
      for (const auto &[name, text] :
           {std::pair{"editDescription", "Swap body"}, std::pair{"EditWidth", "2480"},
            std::pair{"EditDepth", "7450"}, std::pair{"EditHeight", "2600"}}) {
        auto *e = editor.findChild<QLineEdit *>(QLatin1String(name));
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(text));
      }
      // The editor runs without exec, so accept is called directly and the outcome is read from
      // result.
      editor.accept();
      return editor.result() == QDialog::Accepted;
    };
    form.DefineType();
    QCOMPARE(Libraries().ContainerTypes.Count(), before + 1);
    const TContainerType *t = Libraries().ContainerTypes.FindByDescription(QStringLiteral("Swap body"));
    QVERIFY(t);
    QCOMPARE(t->Group, QStringLiteral("user defined"));
    QCOMPARE(t->Length, 7450.0f);
  }

  // The vehicle's kind shows the figures it has; a refused value names its
  // field and keeps OK off; OK writes every figure back.
  void vehicleFields() {
    // The editor writes to the type it is given, so the test works on a copy and leaves the
    // library's entry as it was.
    TContainerType semi =
        *Libraries().ContainerTypes.FindByDescription(QStringLiteral("Semi-trailer 13.6 m"));
    TDefineContainerTypeForm editor(semi);
    editor.show();
    const auto edit = [&](const char *name) { return editor.findChild<QLineEdit *>(QLatin1String(name)); };
    const auto type = [&](const char *name, const char *text) {
      edit(name)->clear();
      QTest::keyClicks(edit(name), QString::fromLatin1(text));
    };
    auto *ok = editor.findChild<QPushButton *>(QStringLiteral("OKbutton"));
    auto *kind = editor.findChild<QComboBox *>(QStringLiteral("ComboKind"));
    auto *problem = editor.findChild<QLabel *>(QStringLiteral("VehicleProblem"));
    // Index 2 is the semi-trailer, 1 the rigid truck. The kind decides which fields show: the king
    // pin for the first, the distance from front axle to wall for the second.
    QCOMPARE(kind->currentIndex(), 2);
    QVERIFY(edit("Edit_kingpin")->isVisible());
    QVERIFY(!edit("Edit_frontaxletowall")->isVisible());
    QCOMPARE(edit("Edit_wheelbase")->text(), QStringLiteral("3600"));
    QVERIFY(ok->isEnabled());
    // The side view draws the vehicle as typed, and nothing from refused figures.
    auto *sketch = editor.findChild<QWidget *>(QStringLiteral("VehicleSketch"));
    QVERIFY(sketch && sketch->isVisible());
    // Dark pixels stand in for the drawing: many mean that a vehicle is shown, none that the
    // sketch is blank.
    const auto drawn = [sketch] {
      const QImage image = sketch->grab().toImage();
      int dark = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          dark += qGray(image.pixel(x, y)) < 100;
      return dark;
    };
    QVERIFY(drawn() > 100);
    if (const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !folder.isEmpty())
      editor.grab().save(folder + QStringLiteral("/container-type-vehicle.png"));
    // Each row breaks a different kind of check: a zero, a wrong order of positions, a negative
    // number, text that is no number and a percentage above 100.
    const struct {
      const char *field, *text, *message;
    } refused[] = {{"Edit_wheelbase", "0", "tractor wheelbase must be above 0"},
                   {"Edit_traileraxlescentre", "1000", "must be behind the king pin"},
                   {"Edit_traileraxles", "-5", "trailer axles empty must not be below 0"},
                   {"Edit_grosslimit", "abc", "gross weight limit is no number"},
                   {"Edit_driveshare", "120", "least drive axle share must be from 0 to 100"}};
    for (const auto &r : refused) {
      const QString before = edit(r.field)->text();
      type(r.field, r.text);
      QVERIFY2(!ok->isEnabled(), r.field);
      QVERIFY2(problem->isVisible() && problem->text().contains(QLatin1String(r.message)),
               qPrintable(problem->text()));
      QCOMPARE(drawn(), 0);
      // With OK off, accept is called directly to show that the dialog itself refuses too, not
      // just the button.
      editor.accept();
      QCOMPARE(editor.result(), int(QDialog::Rejected)); // refused: not written back
      // Putting the old figure back makes the next row the only mistake, so its message cannot
      // come from an earlier one.
      type(r.field, qPrintable(before));
      QVERIFY(ok->isEnabled());
    }
    // Typed while the kind is still semi-trailer, to see that a figure entered by hand outlives
    // the change of kind, unlike one left at its default.
    type("Edit_drivelimit", "11000");
    // A rigid truck: its own figures and captions; the typed ones stay.
    kind->setCurrentIndex(1);
    QVERIFY(edit("Edit_frontaxletowall")->isVisible());
    QVERIFY(!edit("Edit_kingpin")->isVisible());
    QString caption;
    // A caption is found through the field it is the buddy of, since its own text is what the
    // change of kind alters.
    for (const QLabel *label : editor.findChildren<QLabel *>())
      if (label->buddy() == edit("Edit_driveaxle"))
        caption = label->text();
    QCOMPARE(caption, Text(5325) + QStringLiteral(":"));
    type("Edit_frontaxletowall", "900");
    editor.accept();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // Nothing is written before accept, so these values show one write of all figures, hidden
    // fields such as those of the other kind included or not.
    QCOMPARE(semi.Vehicle.Kind, TVehicleKind::RigidTruck);
    QCOMPARE(semi.Vehicle.DriveLimit, 11000.0f);
    QCOMPARE(semi.Vehicle.Wheelbase, 3600.0f);
    QCOMPARE(semi.Vehicle.FrontAxleToWall, 900.0f);
    QCOMPARE(semi.Vehicle.GrossLimit, 18000.0f); // left at the default: follows the kind

    // A plain container has no vehicle panel; choosing a vehicle kind for it demands the figures
    // it lacks.
    TContainerType box = *Libraries().ContainerTypes[0];
    TDefineContainerTypeForm plain(box);
    plain.show();
    QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("VehiclePanel"))->isVisible());
    plain.findChild<QComboBox *>(QStringLiteral("ComboKind"))->setCurrentIndex(2);
    // A new semi-trailer has no geometry yet: refused until it is typed.
    QVERIFY(!plain.findChild<QPushButton *>(QStringLiteral("OKbutton"))->isEnabled());
  }
};

// Supplies main with a QApplication and runs the private slots in the order of their declaration.
// The moc file has to be included below because the class with Q_OBJECT is declared in this source
// file.
QTEST_MAIN(ContainerDialogTest)
#include "containerdialog_test.moc"
