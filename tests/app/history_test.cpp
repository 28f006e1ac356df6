// Undo and redo of the plan in the main window, the modified flag that
// follows them, File > Recent and the remembered window.
#include "app/containercommands.h"
#include "app/documentcommands.h"
#include "app/itemcommands.h"
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/packinglistmodel.h"
#include "app/planhistory.h"
#include "app/undocommands.h"
#include "dialogs/additemform.h"
#include "dialogs/containerselectionform.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include "settings/settingsstore.h"
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

class HistoryTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  static QString Sample() { return QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt"); }

  // A window with the sample plan open and errors in the test log.
  static void Open(TForm1 &w, const QString &file = Sample()) {
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
    w.AskQuestion = [](const QString &, const QString &) { return false; };
    w.OpenDroppedFiles({file});
  }
  static QByteArray Xml(TForm1 &w) { return DocumentToXml(w.Document()); }
  static void SelectFirstPackage(TForm1 &w) { w.Document().PackingList[0]->Package(0)->SetSelected(true); }
  static QList<QAction *> RecentEntries(TForm1 &w) {
    QList<QAction *> shown;
    for (QAction *a : w.RecentMenu()->actions())
      if (a->isVisible())
        shown << a;
    return shown;
  }
  static bool EditCell(TForm1 &w, int row, int column, const QString &text) {
    QAbstractItemModel *model = w.Grid()->model();
    return model->setData(model->index(row, column), text, Qt::EditRole);
  }

private slots:
  void initTestCase() {
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
    ::ThoroughSeconds = 1;
  }

  // Every command that changes the plan is one step: undo gives the plan
  // before it byte for byte, redo the plan after it.
  void everyCommandUndoesAndRedoes() {
    const struct {
      const char *name;
      std::function<void(TForm1 &)> run;
    } commands[] = {
        {"Optimize", [](TForm1 &w) { EditOptimizeExecute(w); }},
        {"Optimize thoroughly", [](TForm1 &w) { EditOptimizeThoroughlyExecute(w); }},
        {"Add Item",
         [](TForm1 &w) {
           w.RunItemDialog = [](TAddItemForm &form) {
             form.Fields.Quantity = 3;
             form.Fields.Description = QStringLiteral("Drums");
             form.Fields.Width = form.Fields.Height = form.Fields.Depth = 600;
             return true;
           };
           EditAddBoxExecute(w);
         }},
        {"Edit Item",
         [](TForm1 &w) {
           SelectFirstPackage(w);
           w.RunItemDialog = [](TAddItemForm &form) {
             form.Fields.Quantity = 1;
             form.Fields.Description = QStringLiteral("Renamed");
             return true;
           };
           EditEditBoxExecute(w);
         }},
        {"Remove Item",
         [](TForm1 &w) {
           SelectFirstPackage(w);
           EditRemoveBoxExecute(w);
         }},
        {"Containers",
         [](TForm1 &w) {
           w.RunContainerDialog = [&w](TContainerSelectionForm &) {
             w.Document().Containers[1]->Description = QStringLiteral("Spare");
             return false;
           };
           EditChooseContainerExecute(w);
         }},
        {"grid size",
         [](TForm1 &w) { QVERIFY(EditCell(w, 1, TPackingListModel::Width, QStringLiteral("900"))); }},
        {"grid quantity",
         [](TForm1 &w) {
           QVERIFY(EditCell(w, 0, TPackingListModel::Quantity, QStringLiteral("6")));
           QTest::qWait(10); // the optimizing that follows belongs to the step
         }},
    };
    for (const auto &command : commands) {
      TForm1 w;
      Open(w);
      // Nudged by hand, so that optimizing changes something.
      w.Document().PackingList[1]->Package(0)->Z += 250;
      const QByteArray before = Xml(w);
      command.run(w);
      const QByteArray after = Xml(w);
      QVERIFY2(after != before, command.name);
      QCOMPARE(w.History().Stack().count(), 1);
      w.UpdateCommandStates(0, 0);
      QVERIFY(!w.Action("EditRedo")->isEnabled());
      w.Action("EditUndo")->trigger();
      QVERIFY2(Xml(w) == before, command.name);
      QVERIFY2(!w.Document().Modified, command.name);
      w.UpdateCommandStates(0, 0);
      w.Action("EditRedo")->trigger();
      QVERIFY2(Xml(w) == after, command.name);
      QVERIFY2(w.Document().Modified, command.name);
    }
  }

  // Selecting changes nothing of the plan; a command left without a change
  // leaves no step.
  void selectionAndCancelledDialogsLeaveNoStep() {
    TForm1 w;
    Open(w);
    EditSelectAllExecute(w);
    w.RunItemDialog = [](TAddItemForm &) { return false; };
    EditAddBoxExecute(w);
    SelectFirstPackage(w);
    EditEditBoxExecute(w);
    QCOMPARE(w.History().Stack().count(), 0);
    // OK on the values as given (a height of 800.5 shown as 801) changes nothing either.
    w.RunItemDialog = [](TAddItemForm &) { return true; };
    EditEditBoxExecute(w);
    QCOMPARE(w.History().Stack().count(), 0);
    QVERIFY(!w.Document().Modified);
    w.UpdateCommandStates(0, 0);
    QVERIFY(!w.Action("EditUndo")->isEnabled());

    // A plan without containers stays without: the one made for the
    // editor goes again with Cancel.
    TForm1 empty;
    empty.Document().Containers.Clear();
    empty.RunItemDialog = [](TAddItemForm &) { return false; };
    EditAddBoxExecute(empty);
    QCOMPARE(empty.Document().Containers.Count(), 0);
    QCOMPARE(empty.History().Stack().count(), 0);
    QVERIFY(!empty.Document().Modified);
    QVERIFY(!empty.windowTitle().startsWith(QLatin1Char('*')));
  }

  // A hand move, a grid edit and Optimize, undone three times, save as the
  // original file.
  void threeUndosGiveTheOriginalFile() {
    TForm1 w;
    Open(w);
    const QString original = m_dir.filePath("original.quolt");
    w.ChooseSaveFile = [&](const QString &) { return original; };
    QVERIFY(FileSaveAsExecute(w));
    const QByteArray bytes = ReadWholeFile(original, 1 << 20);

    w.StartPlanChange(); // what a press in the 3D view does
    w.Document().PackingList[1]->Package(0)->Z += 250;
    w.FinishPlanChange(QStringLiteral("Move")); // and its release
    QVERIFY(EditCell(w, 0, TPackingListModel::Description, QStringLiteral("Cases")));
    EditOptimizeExecute(w);
    QCOMPARE(w.History().Stack().count(), 3);
    for (int i = 0; i < 3; ++i)
      EditUndoExecute(w);
    QVERIFY(!w.Document().Modified);
    QVERIFY(FileSaveExecute(w));
    QCOMPARE(ReadWholeFile(original, 1 << 20), bytes);
  }

  // Back at the saved plan the star leaves the caption and closing asks
  // nothing; away from it both come back.
  void captionAndSaveQuestionFollowTheHistory() {
    TForm1 w;
    Open(w);
    int asked = 0;
    w.AskSaveChanges = [&] {
      ++asked;
      return TForm1::TSaveAnswer::Cancel;
    };
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("sample - Quolt!"));
    QVERIFY(EditCell(w, 0, TPackingListModel::Description, QStringLiteral("Cases")));
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("*sample - Quolt!"));
    EditUndoExecute(w);
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("sample - Quolt!"));
    QVERIFY(w.close());
    QCOMPARE(asked, 0);
    EditRedoExecute(w);
    QVERIFY(!w.close());
    QCOMPARE(asked, 1);
    // Saved after the edit: undoing it is a change again.
    const QString file = m_dir.filePath("saved.quolt");
    w.ChooseSaveFile = [&](const QString &) { return file; };
    QVERIFY(FileSaveAsExecute(w));
    QVERIFY(!w.Document().Modified);
    EditUndoExecute(w);
    QVERIFY(w.Document().Modified);
    EditRedoExecute(w);
    QVERIFY(!w.Document().Modified);
    // New starts afresh.
    FileNewExecute(w);
    QCOMPARE(w.History().Stack().count(), 0);
  }

  // The oldest steps go when the history is full, by count or by memory; a
  // saved state among them can no longer be reached.
  void theHistoryLimitDropsTheOldestSteps() {
    TForm1 w;
    Open(w);
    const QString file = m_dir.filePath("limit.quolt");
    w.ChooseSaveFile = [&](const QString &) { return file; };
    w.History().SetLimits(3, std::size_t(1) << 30);
    QStringList names;
    for (int i = 0; i < 5; ++i) {
      names << QStringLiteral("Name %1").arg(i);
      QVERIFY(EditCell(w, 0, TPackingListModel::Description, names.last()));
      if (i == 0)
        QVERIFY(FileSaveAsExecute(w));
    }
    QCOMPARE(w.History().Stack().count(), 3);
    while (w.History().Stack().canUndo())
      EditUndoExecute(w);
    QCOMPARE(w.Document().PackingList[0]->Description, names[1]);
    QVERIFY(w.Document().Modified); // the saved "Name 0" is out of reach
    for (int i = 0; i < 3; ++i)
      EditRedoExecute(w);
    QCOMPARE(w.Document().PackingList[0]->Description, names[4]);

    // A budget for about two plans keeps one step.
    const std::size_t plan = w.History().ByteSize() / 4;
    w.History().SetLimits(100, plan * 5 / 2);
    QCOMPARE(w.History().Stack().count(), 1);
    EditUndoExecute(w);
    QCOMPARE(w.Document().PackingList[0]->Description, names[3]);
  }

  // Three plans opened list newest first; one deleted since is dropped with
  // a message when chosen; the dialogs start where the last one was.
  void recentFiles() {
    RecentFiles.clear();
    QStringList files;
    for (const char *name : {"a.quolt", "b.quolt", "c.quolt"}) {
      files << m_dir.filePath(QLatin1String(name));
      QFile::remove(files.last());
      QVERIFY(QFile::copy(Sample(), files.last()));
    }
    TForm1 w;
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    for (const QString &file : files) {
      w.ChooseOpenFile = [file] { return file; };
      FileOpenExecute(w);
    }
    QCOMPARE(RecentFiles, QStringList({files[2], files[1], files[0]}));
    const QList<QAction *> entries = RecentEntries(w);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("&1 c.quolt"));
    QCOMPARE(LastFolder, m_dir.path());

    entries[2]->trigger(); // a.quolt, from the menu
    QCOMPARE(w.Document().DocumentFileName, files[0]);
    QCOMPARE(RecentFiles.first(), files[0]);
    QVERIFY(QFile::remove(files[1]));
    RecentEntries(w)[2]->trigger(); // b.quolt, gone
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("b.quolt")), qPrintable(errors[0]));
    QCOMPARE(RecentFiles, QStringList({files[0], files[2]}));
    QCOMPARE(RecentEntries(w).size(), 2);
    QCOMPARE(w.Document().DocumentFileName, files[0]);

    QString suggested;
    w.ChooseSaveFile = [&](const QString &name) {
      suggested = name;
      return QString();
    };
    FileNewExecute(w);
    w.SetModified();
    FileSaveAsExecute(w);
    QCOMPARE(suggested, m_dir.path());
  }

  // The window comes back with the size and splitter it had.
  void windowLayoutIsRestored() {
    QList<int> sizes;
    {
      TForm1 w;
      w.resize(900, 640);
      auto *splitter = w.findChild<QSplitter *>(QStringLiteral("PackingListSplitter"));
      splitter->setSizes({250, 650});
      sizes = splitter->sizes();
      WindowGeometry = w.saveGeometry();
      WindowSplitter = splitter->saveState();
    }
    TForm1 again;
    QCOMPARE(again.size(), QSize(900, 640));
    QCOMPARE(again.findChild<QSplitter *>(QStringLiteral("PackingListSplitter"))->sizes(), sizes);
    WindowGeometry.clear();
    WindowSplitter.clear();
  }
};

int main(int argc, char **argv) {
  // Nothing here may reach the user's own settings.
  static QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  HistoryTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "history_test.moc"
