// File > Exit and the Help menu.
#include "app/applicationcommands.h"
#include "app/actiontable.h"
#include "app/windowservices.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

// close() sends a close event that the window may refuse, so the program can go on after this; the
// animation has been stopped even then.
void FileExitExecute(TWindowServices &w) {
  w.StopLoadAnimation();
  w.Widget()->close();
}

// When the window has an OpenUrl function it is used in place of the desktop's. A false result
// from either is reported with the address, so the user can open it by hand.
void HelpHomepageExecute(TWindowServices &w) {
  const QUrl homepage(QStringLiteral("https://quolt.example.org/"));
  if (!(w.OpenUrl ? w.OpenUrl(homepage) : QDesktopServices::openUrl(homepage)))
    w.ReportError(QStringLiteral("No web browser was found to open %1.").arg(homepage.toString()));
}

void HelpAboutExecute(TWindowServices &w) {
  QMessageBox::about(w.Widget(), QStringLiteral("Quolt!"),
                     QStringLiteral("<b>Quolt!</b> %1<br>Load planning for freight containers.")
                         .arg(QCoreApplication::applicationVersion()));
}

const std::vector<TCommand> &ApplicationCommands() {
  using W = TWindowServices;
  // The lambdas capture nothing and so convert to the plain function pointer in Run. They drop the
  // checked argument because no row here is checkable.
  static const std::vector<TCommand> rows = {
      {"FileExit", "Exit", 1099, "Alt+F4", 1000, 0, [](W &w, bool) { FileExitExecute(w); }, nullptr},
      {"HelpHomepage", "Homepage", 0, "", 1800, 0, [](W &w, bool) { HelpHomepageExecute(w); }, nullptr},
      {"HelpAbout", "About", 1810, "", 1800, 0, [](W &w, bool) { HelpAboutExecute(w); }, nullptr},
  };
  return rows;
}
