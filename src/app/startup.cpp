#include "startup.h"
#include "libraryfiles.h"
#include "mainwindow.h"
#include <QApplication>
#include <QStringList>

int RunQuolt(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quolt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quolt!"));
  QApplication::setApplicationVersion(QStringLiteral("1.40"));

  TForm1 window;
  window.LoadLibraryFiles(PerUserFolder());
  QStringList files = QApplication::arguments();
  files.removeFirst();
  window.OpenStartupFiles(files);
  window.show();
  return QApplication::exec();
}
