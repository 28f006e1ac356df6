// Starts like the program does on a German desktop with no settings yet.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "dialogs/additemform.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

// The language is global and outlives a window, and Qt Test runs the slots in the order they
// stand. The first slot therefore checks the start-up choice before another slot has switched the
// language; the later ones set the language they need themselves.
class LanguageTest : public QObject {
  Q_OBJECT
  // Runs open, closes the modal dialog it shows and gives that dialog's
  // title (and, for a message, "|" and its text).
  static QString DialogShownBy(const std::function<void()> &open) {
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    // A modal dialog runs its own event loop inside open, so this timer can fire while open has
    // not returned. A tick that comes before the dialog is up finds no modal widget and leaves the
    // work to the next one, 10 ms later.
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      seen = dialog->windowTitle();
      if (auto *box = qobject_cast<QMessageBox *>(dialog))
        seen += QLatin1Char('|') + box->text();
      // Rejecting the dialog ends its loop and lets open return; without this the test would hang.
      dialog->reject();
    });
    poll.start();
    open();
    return seen;
  }
  static QStringList MenuTitles(TForm1 &w) {
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
      titles << a->text();
    return titles;
  }

private slots:
  void germanDesktopGivesGermanMenus() {
    QCOMPARE(QLocale::system().language(), QLocale::German);
    // Language first, then settings, then the window, whose menus take the language in force.
    LanguageStartup();
    LoadSettings();
    TForm1 w;
    const QStringList titles = MenuTitles(w);
    QCOMPARE(titles.first(), Text(1000));
    QCOMPARE(LanguageIndex(), 0);
    // Comparing with Text(1000) would pass in English too, so this rules out the English title.
    QVERIFY2(titles.first() != QStringLiteral("&File"), qPrintable(titles.join(',')));
    QCOMPARE(w.Action("FileNew")->text(), Text(1001));
  }

  void switchingLanguageRetranslatesAtOnce() {
    SetLanguage(0);
    TForm1 w;
    const QString german = w.Action("FileOpen")->text();
    w.SwitchLanguage(1);
    QCOMPARE(w.Action("FileOpen")->text(), QStringLiteral("&Open"));
    QCOMPARE(MenuTitles(w).first(), QStringLiteral("&File"));
    w.SwitchLanguage(0);
    QCOMPARE(w.Action("FileOpen")->text(), german);
  }

  // A missing text shows as "<key>" in the menu.
  void everyActionHasATextInBothLanguages() {
    TForm1 w;
    for (int language : {0, 1}) {
      w.SwitchLanguage(language);
      for (QAction *a : w.findChildren<QAction *>()) {
        // Actions without an object name, which a separator or one of Qt's own widgets may add,
        // need no text here.
        if (a->objectName().isEmpty())
          continue;
        QVERIFY2(!a->text().isEmpty() && !a->text().startsWith(QLatin1Char('<')),
                 qPrintable(a->objectName() + QStringLiteral(": ") + a->text()));
      }
    }
  }

  // The item commands (menu, tool bar, grid buttons), the item editor's
  // title, the save question, the file dialogs and the grid's captions
  // follow a switch at once.
  void itemCommandsTitlesAndQuestionsAreTranslated() {
    TForm1 w;
    w.SwitchLanguage(LanguageEnglish);
    const QString englishTitle = w.ItemForm().windowTitle();
    // Made after the switch to English, so it counts header changes from the switch to German
    // alone.
    QSignalSpy captions(w.Grid()->model(), &QAbstractItemModel::headerDataChanged);
    w.SwitchLanguage(LanguageGerman);
    QVERIFY(captions.count() > 0);
    const struct {
      const char *action, *button;
      int id;
    } commands[] = {{"EditAddBox", "ButtonAddItem", 1110},
                    {"EditEditBox", "ButtonEditItem", 1111},
                    {"EditRemoveBox", "ButtonRemoveItem", 1112}};
    for (const auto &c : commands) {
      QCOMPARE(w.Action(c.action)->text(), Text(c.id));
      QCOMPARE(w.findChild<QToolButton *>(c.button)->text(), StripAllAmpersands(Text(c.id)));
    }
    // Literal captions, because the loop above would also pass if Text itself still answered in
    // English.
    QCOMPARE(w.Action("EditAddBox")->text(), QStringLiteral("&Neue Position"));
    QCOMPARE(w.ItemForm().windowTitle(), QStringLiteral("Packlistenposition"));
    QVERIFY(englishTitle != w.ItemForm().windowTitle());
    QCOMPARE(DialogShownBy([&w] { w.AskSaveChanges(); }), QStringLiteral("Quolt!|") + Text(7021));
    QVERIFY(Text(7021).startsWith(QStringLiteral("Die Ladung")));
    QCOMPARE(DialogShownBy([&w] { FileOpenExecute(w); }), QStringLiteral("Öffnen"));
    QCOMPARE(DialogShownBy([&w] { FileSaveAsExecute(w); }), QStringLiteral("Speichern unter"));
    QCOMPARE(GroupCaption(QStringLiteral("Containers")), QStringLiteral("Container"));
    // A group name with no translation comes back unchanged, its ampersand included.
    QCOMPARE(GroupCaption(QStringLiteral("Rail & Road")), QStringLiteral("Rail & Road"));
  }
};

int main(int argc, char **argv) {
  static QTemporaryDir config;
  // The locale and the settings folder must be in the environment before QApplication is built and
  // before a slot asks for them. The folder is new and empty, so no stored language can decide the
  // outcome.
  qputenv("LC_ALL", "de_DE.UTF-8");
  qputenv("LANG", "de_DE.UTF-8");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  LanguageTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "language_test.moc"
