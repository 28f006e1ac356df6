#include "startup.h"
#include "libraryfiles.h"
#include "filetypes.h"
#include "interfacefont.h"
#include "mainwindow.h"
#include "settingsstore.h"
#include "translation.h"
#include <QApplication>
#include <QStringList>

int RunQuolt(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quolt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quolt!"));
  QApplication::setApplicationVersion(QStringLiteral("1.40"));

  LanguageStartup();
  LoadSettings();
  TakeSystemInterfaceFont();
  // Every start repairs the desktop's link from our file types to this program.
  RegisterFileTypes(QApplication::applicationFilePath());

  TForm1 window;
  window.LoadLibraryFiles(PerUserFolder());
  QStringList files = QApplication::arguments();
  files.removeFirst();
  window.OpenStartupFiles(files);
  window.show();
  return QApplication::exec();
}
