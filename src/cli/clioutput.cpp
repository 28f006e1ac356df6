#include "cli/clioutput.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"

QTextStream &Out() {
  static QTextStream s(stdout);
  return s;
}

QTextStream &Err() {
  static QTextStream s(stderr);
  return s;
}

void LoadUserLibrariesForCli() {
  static TDocument scratch;
  const QStringList errors = LoadLibraries(
      PerUserFolder(), InstalledDataFolder(), scratch, Libraries(),
      [](const QString &caption, const QString &text) { Err() << caption << " " << text << Qt::endl; });
  for (const QString &e : errors)
    Err() << "warning: " << e << Qt::endl;
}
