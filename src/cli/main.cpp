#include "cli/clicommands.h"
#include <QCoreApplication>
#include <QStringDecoder>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
  // File names are held as Unicode; a name that is not UTF-8 cannot be
  // opened again by its decoded text, so say so instead of "no such file".
  for (int i = 1; i < argc; ++i) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
    Q_UNUSED(decoded)
    if (utf8.hasError()) {
      std::fprintf(stderr, "quolt-cli: argument %d is not valid UTF-8 (rename the file to a UTF-8 name)\n",
                   i);
      return 2;
    }
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quolt"));
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  return RunCli(args);
}
