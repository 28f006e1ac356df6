#include "clicommands.h"
#include <QCoreApplication>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quolt"));
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  return RunCli(args);
}
