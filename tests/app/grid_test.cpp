// The packing list grid and the item commands of the main window, offscreen.
#include "app/containercommands.h"
#include "app/documentcommands.h"
#include "app/itemcommands.h"
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/packinglistdelegate.h"
#include "app/packinglistmodel.h"
#include "app/planhistory.h"
#include "dialogs/additemform.h"
#include "dialogs/containerselectionform.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "settings/translation.h"
#include "settings/units.h"
#include "view3d/loadscene.h"
#include <QApplication>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

class GridTest : public QObject {
  Q_OBJECT

  static TPackingListItem *Item(TForm1 &w, const char *name, float width, float height, float depth,
                                int quantity, std::uint8_t shape = ShapeBox) {
    auto *item = new TPackingListItem(&w.Document().PackingList);
    item->Description = QString::fromLatin1(name);
    item->Width = width, item->Height = height, item->Depth = depth, item->Weight = 20, item->Shape = shape;
    for (int i = 0; i < quantity; ++i)
      new TPackage(item, nullptr);
    return item;
  }
  // A window with a 20' container and three items, optimized.
  static void Fill(TForm1 &w) {
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    AddContainer(w.Document().Containers, Libraries().ContainerTypes,
                 QStringLiteral("20' Standard Container"));
    Item(w, "Crate", 1200, 1000, 800, 3);
    Item(w, "Drum", 600, 900, 600, 2, ShapeCylinder);
    Item(w, "Carton", 500, 400, 300, 4);
    EditOptimizeExecute(w);
    w.RefreshPanels();
    w.Document().Modified = false;
  }
  static QString Cell(TForm1 &w, int row, int column) {
    return w.Grid()->model()->index(row, column).data().toString();
  }
  static bool Edit(TForm1 &w, int row, int column, const QString &text) {
    return w.Grid()->model()->setData(w.Grid()->model()->index(row, column), text, Qt::EditRole);
  }

private slots:
  void initTestCase() {
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
    LengthUnit = 0;
    WeightUnit = 1;
  }

  // The restrictions column: symbols, the limit's number, everything in words
  // in the tooltip; never editable in place. QUOLT_SCREENSHOT_DIR=folder also
  // saves a picture of the grid.
  void restrictionsColumn() {
    TForm1 w;
    Fill(w);
    TPackingList &list = w.Document().PackingList;
    list[0]->Flags = NoTilt | TopMost;
    list[0]->MaxLoadOnTop = 250;
    list[1]->Flags = BottomMost;
    list[2]->MaxLoadOnTop = 0;
    w.RefreshPanels();
    const int c = TPackingListModel::Restrictions;
    QCOMPARE(Cell(w, 0, c), FormatWeight(1, false, 250));
    QVERIFY(Cell(w, 2, c).isEmpty());
    const QModelIndex index = w.Grid()->model()->index(0, c);
    QCOMPARE(index.data(Qt::ToolTipRole).toString(),
             QStringLiteral("cannot be tilted, must be topmost, max. load on top 250 kg"));
    QCOMPARE(w.Grid()->model()->index(2, c).data(Qt::ToolTipRole).toString(),
             QStringLiteral("not stackable"));
    QVERIFY(!(w.Grid()->model()->flags(index) & Qt::ItemIsEditable));
    QCOMPARE(TPackingListDelegate::RestrictionIcons(*list[0]),
             (QList<TPackingListDelegate::TRestrictionIcon>{TPackingListDelegate::IconNoTilt,
                                                            TPackingListDelegate::IconTopMost,
                                                            TPackingListDelegate::IconLoadLimit}));
    const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      w.resize(900, 600);
      w.show();
      QTest::qWait(500);
      w.Grid()->grab().save(folder + QStringLiteral("/grid-restrictions.png"));
      w.Grid()->scrollTo(index); // the narrow window: the column is at the right end
      QTest::qWait(200);
      w.Grid()->grab().save(folder + QStringLiteral("/grid-restrictions-right.png"));
    }
  }

  void headersAndCells() {
    TForm1 w;
    Fill(w);
    const auto header = [&](int c) { return w.Grid()->model()->headerData(c, Qt::Horizontal).toString(); };
    for (int language : {1, 0}) {
      w.SwitchLanguage(language);
      QCOMPARE(header(1), Text(5002));
      QCOMPARE(header(4), Text(5005));
    }
    QCOMPARE(header(1), QStringLiteral("Anzahl"));
    w.SwitchLanguage(1);
    QCOMPARE(header(2), QStringLiteral("Description"));
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("3"));
    QCOMPARE(Cell(w, 0, 3), FormatLength(0, true, 1200));
    QCOMPARE(Cell(w, 0, 6), FormatWeight(1, true, 20));
    QVERIFY(Cell(w, 1, 4).isEmpty()); // a drum has no depth of its own
    QVERIFY(!(w.Grid()->model()->flags(w.Grid()->model()->index(1, 4)) & Qt::ItemIsEditable));
    LengthUnit = 3;
    w.RefreshPanels();
    QCOMPARE(Cell(w, 0, 3), FormatLength(3, true, 1200));
    LengthUnit = 0;
  }

  void editingInPlace() {
    struct Case {
      int row, column;
      const char *text;
      bool taken;
      float width, depth, weight;
    } cases[] = {
        {0, 3, "1300", true, 1300, 800, 20}, {0, 3, "abc", false, 1200, 800, 20},
        {0, 3, "0", false, 1200, 800, 20},   {0, 4, "-5", false, 1200, 800, 20},
        {0, 6, "25", true, 1200, 800, 25},   {0, 6, "x", false, 1200, 800, 20},
        {1, 3, "700", true, 700, 700, 20}, // a drum's depth follows its width
    };
    for (const Case &c : cases) {
      TForm1 w;
      Fill(w);
      const TPackingListItem *item = w.Document().PackingList[c.row];
      QCOMPARE(Edit(w, c.row, c.column, QString::fromLatin1(c.text)), c.taken);
      QCOMPARE(item->Width, c.width);
      QCOMPARE(item->Depth, c.depth);
      QCOMPARE(item->Weight, c.weight);
      QCOMPARE(w.Document().Modified, c.taken);
    }
    // The text that is shown, committed again (a click in and out), changes nothing.
    TForm1 w;
    Fill(w);
    LengthUnit = 6; // feet with fractions would round a size read back
    w.RefreshPanels();
    const float width = w.Document().PackingList[0]->Width;
    QVERIFY(!Edit(w, 0, 3, Cell(w, 0, 3)));
    QVERIFY(!Edit(w, 0, 1, Cell(w, 0, 1)));
    QCOMPARE(w.Document().PackingList[0]->Width, width);
    QVERIFY(!w.Document().Modified);
    LengthUnit = 0;
  }

  // The stop column shows each item's stop and takes a whole number from 1
  // to kStopCap in place; anything else keeps the stop.
  void stopColumn() {
    const int c = TPackingListModel::Stop;
    struct Case {
      const char *text;
      int stop; // 0: refused
    } const cases[] = {{"3", 3}, {" 12 ", 12}, {"0", 0}, {"1000", 0}, {"2.5", 0}, {"x", 0}};
    for (const Case &k : cases) {
      TForm1 w;
      Fill(w);
      QCOMPARE(w.Grid()->model()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("Stop"));
      QCOMPARE(Cell(w, 0, c), QStringLiteral("1"));
      QCOMPARE(Edit(w, 0, c, QString::fromLatin1(k.text)), k.stop != 0);
      QCOMPARE(w.Document().PackingList[0]->Stop, k.stop ? k.stop : 1);
      QCOMPARE(w.Document().Modified, k.stop != 0);
    }
  }

  void quantityEditsOptimizeAfterTheEdit() {
    TForm1 w;
    Fill(w);
    for (const char *bad : {"0", "abc", "100001"})
      QVERIFY(!Edit(w, 0, 1, QString::fromLatin1(bad)));
    QVERIFY(Edit(w, 0, 1, QStringLiteral("5")));
    const TPackingListItem *item = w.Document().PackingList[0];
    QCOMPARE(item->Quantity(), 5);
    QVERIFY(item->Package(3)->Selected && item->Package(4)->Selected && !item->Package(0)->Selected);
    QVERIFY(item->Package(4)->IsUnplaced()); // not yet: the edit is still ending
    QTest::qWait(10);
    QVERIFY(!item->Package(4)->IsUnplaced());
  }

  void aSizeEditKeepsPositionsAndShowsOverlaps() {
    TForm1 w;
    Fill(w);
    TPackingListItem *crate = w.Document().PackingList[0];
    const float x = crate->Package(1)->X, z = crate->Package(1)->Z;
    QVERIFY(Edit(w, 0, 3, QStringLiteral("2300")));
    QTest::qWait(10);
    QCOMPARE(crate->Package(1)->X, x);
    QCOMPARE(crate->Package(1)->Z, z);
    if (w.LoadView()) // collisions are found by the 3D view's scene
      QVERIFY(crate->AnyColliding());
  }

  void selectionBothWays() {
    TForm1 w;
    Fill(w);
    QItemSelectionModel *selection = w.Grid()->selectionModel();
    const auto row = [&](int r) {
      return QItemSelection(w.Grid()->model()->index(r, 0), w.Grid()->model()->index(r, 6));
    };
    selection->select(row(0), QItemSelectionModel::Select);
    selection->select(row(2), QItemSelectionModel::Select);
    const TPackingList &list = w.Document().PackingList;
    for (const TPackage *p : list[0]->Items())
      QVERIFY(p->Selected);
    QVERIFY(!list[1]->AnySelected());
    // One package selected in 3D: its row is selected, the selection stays partial.
    for (TPackingListItem *item : list.List())
      for (TPackage *p : item->Items())
        p->SetSelected(false);
    list[1]->Package(0)->SetSelected(true);
    w.RefreshPanels();
    QVERIFY(selection->isRowSelected(1));
    QVERIFY(!selection->isRowSelected(0));
    QVERIFY(!list[1]->Package(1)->Selected);
  }

  void itemCommands() {
    TForm1 w;
    Fill(w);
    int asked = 0;
    w.AskQuestion = [&](const QString &, const QString &) {
      ++asked;
      return true;
    };
    // Add Item: the fourth item gets colour 3, its packages are selected and placed.
    int colour = -1;
    w.RunItemDialog = [&colour](TAddItemForm &form) {
      colour = form.Fields.ColorIndex;
      form.Fields.Quantity = 2;
      form.Fields.Description = QStringLiteral("Pallet");
      form.Fields.Width = 800, form.Fields.Height = 1000, form.Fields.Depth = 1200;
      return true;
    };
    EditAddBoxExecute(w);
    QCOMPARE(colour, 3);
    TPackingList &list = w.Document().PackingList;
    QCOMPARE(list.Count(), 4);
    QCOMPARE(list[3]->Quantity(), 2);
    QVERIFY(list[3]->Package(0)->Selected && !list[0]->AnySelected());
    QVERIFY(!list[3]->Package(1)->IsUnplaced());
    QVERIFY(w.Document().Modified);
    QCOMPARE(asked, 0); // no other container type chosen

    // Edit Item with the same quantity: sizes change, places stay.
    const float z = list[3]->Package(1)->Z;
    w.RunItemDialog = [](TAddItemForm &form) {
      form.Fields.Height = 900;
      return true;
    };
    EditEditBoxExecute(w);
    QCOMPARE(list[3]->Height, 900.0f);
    QCOMPARE(list[3]->Package(1)->Z, z);
    // ... and with another quantity and another container type: asked, switched, optimized.
    const TContainerType *forty =
        Libraries().ContainerTypes.FindByDescription(QStringLiteral("40' Standard Container"));
    w.RunItemDialog = [&](TAddItemForm &form) {
      form.Fields.Quantity = 3;
      form.Fields.ChooseContainerType(*forty);
      return true;
    };
    EditEditBoxExecute(w);
    QCOMPARE(asked, 1);
    QCOMPARE(w.Document().Containers[0]->TypeName, forty->Description);
    QCOMPARE(list[3]->Quantity(), 3);
    QVERIFY(!list[3]->Package(2)->IsUnplaced());

    // Remove Item: only the selected packages go; an item left empty goes too.
    for (TPackingListItem *item : list.List())
      for (TPackage *p : item->Items())
        p->SetSelected(false);
    list[0]->Package(0)->SetSelected(true);
    for (TPackage *p : list[2]->Items())
      p->SetSelected(true);
    EditRemoveBoxExecute(w);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list[0]->Quantity(), 2);
    QCOMPARE(list[1]->Description, QStringLiteral("Drum"));

    EditSelectAllExecute(w);
    for (TPackingListItem *item : list.List())
      for (const TPackage *p : item->Items())
        QVERIFY(p->Selected);
    w.Document().Modified = false;
  }

  void deleteInAnEditorDeletesACharacter() {
    TForm1 w;
    Fill(w);
    w.show();
    w.Grid()->selectionModel()->select(w.Grid()->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, 2));
    w.Grid()->edit(w.Grid()->model()->index(0, 2));
    auto *editor = w.Grid()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setFocus();
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QStringLiteral("rate"));
    EditRemoveBoxExecute(w); // as the menu would: ignored while editing
    QCOMPARE(w.Document().PackingList.Count(), 3);
    QCOMPARE(w.Document().PackingList[0]->Quantity(), 3);
    w.Document().Modified = false;
  }

  // Ins while a cell is edited: the text typed there is taken first, as its
  // own step, also when Add Item is then cancelled.
  void insertWhileEditingKeepsTheTypedText() {
    const struct {
      int column;
      const char *text;
    } cases[] = {{TPackingListModel::Description, "Crates"}, {TPackingListModel::Quantity, "5"}};
    for (const auto &c : cases) {
      TForm1 w;
      Fill(w);
      w.show();
      const int steps = w.History().Stack().count();
      const QModelIndex cell = w.Grid()->model()->index(0, c.column);
      w.Grid()->setCurrentIndex(cell);
      w.Grid()->edit(cell);
      auto *editor = w.Grid()->findChild<QLineEdit *>();
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, QString::fromLatin1(c.text));
      w.RunItemDialog = [](TAddItemForm &) { return false; };
      w.Action("EditAddBox")->trigger();
      QCOMPARE(Cell(w, 0, c.column), QLatin1String(c.text));
      QCOMPARE(w.History().Stack().count(), steps + 1);
      for (const TPackage *p : w.Document().PackingList[0]->Items())
        QVERIFY(!p->IsUnplaced()); // a new quantity is optimized within its step
      w.Document().Modified = false;
    }
  }

  // A new plan has no container yet: the editor names the type its
  // packages would go into, not "Container #1".
  void aNewPlanNamesTheContainerType() {
    TForm1 w;
    FileNewExecute(w);
    QString capacity;
    w.RunItemDialog = [&capacity](TAddItemForm &form) {
      form.Fields.Width = 1200, form.Fields.Depth = 1000, form.Fields.Height = 800;
      capacity = ItemCapacity(form.Fields).Text;
      return false;
    };
    EditAddBoxExecute(w);
    QVERIFY2(capacity.endsWith(Libraries().ContainerTypes[0]->Description), qPrintable(capacity));
  }

  // Close asks whether to optimize; the window's close box does not, but the
  // new containers are laid out either way.
  void containersCommand() {
    TForm1 w;
    Fill(w);
    int asked = 0;
    w.AskQuestion = [&](const QString &caption, const QString &) {
      asked += caption == QStringLiteral("Container type changed") ? 1 : 100;
      return false;
    };
    w.RunContainerDialog = [](TContainerSelectionForm &form) {
      form.AddContainer();
      return true;
    };
    EditChooseContainerExecute(w);
    QCOMPARE(asked, 1);
    QCOMPARE(w.Document().Containers.Count(), 2);
    QVERIFY(w.Document().Modified);
    w.RunContainerDialog = [](TContainerSelectionForm &form) {
      form.AddContainer();
      return false;
    };
    EditChooseContainerExecute(w);
    QCOMPARE(asked, 1);
    QCOMPARE(w.Document().Containers.Count(), 3);
    QVERIFY(TLoadScene::ContainerScene(*w.Document().Containers[2]) || !w.LoadView());
    w.Document().Modified = false;
  }

  void hazardIconsFromTheRight() {
    const QRect cell(100, 0, 120, 18);
    QCOMPARE(TPackingListDelegate::HazardIconPositions(cell, {3, 15, -1}), (QList<int>{220 - 32, 220 - 16}));
    QCOMPARE(TPackingListDelegate::HazardIconPositions(cell, {-1, 9, -1}), (QList<int>{220 - 16}));
  }
};

QTEST_MAIN(GridTest)
#include "grid_test.moc"
