#include "clicommands.h"
#include "document.h"
#include "documentjson.h"
#include "errors.h"
#include "libraries.h"
#include "libraryfiles.h"
#include "xmlreader.h"
#include "xmlwriter.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream &Out() {
  static QTextStream s(stdout);
  return s;
}
QTextStream &Err() {
  static QTextStream s(stderr);
  return s;
}

const char *const Usage =
    "usage:\n"
    "  quolt-cli info FILE [--json]        show a load document\n"
    "  quolt-cli convert IN OUT            read IN, write OUT (.quolt)\n";

void LoadUserLibraries(TDocument &scratch) {
  const QStringList errors = LoadLibraries(PerUserFolder(), InstalledDataFolder(), scratch, Libraries(),
                                           [](const QString &caption, const QString &text) {
                                             Err() << caption << " " << text << Qt::endl;
                                           });
  for (const QString &e : errors)
    Err() << "warning: " << e << Qt::endl;
}

// Reads a document; false (with the message printed) when it could not be
// read completely. complete tells whether anything at all was read.
bool ReadDocument(const QString &fileName, TDocument &doc, bool &partial) {
  partial = false;
  const QFileInfo info(fileName);
  if (!info.exists()) {
    Err() << "quolt-cli: " << fileName << ": no such file" << Qt::endl;
    return false;
  }
  try {
    ReadFile(fileName, doc, Libraries(), [](const QString &caption, const QString &text) {
      Err() << caption << " " << text << Qt::endl;
    });
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << fileName << ": " << e.Message() << Qt::endl;
    partial = true;
    Err() << "quolt-cli: only part of the file was read" << Qt::endl;
    return false;
  }
  return true;
}

void PrintDocument(const TDocument &doc, const QString &fileName, bool json) {
  if (json)
    Out() << QJsonDocument(DocumentToJson(doc, fileName)).toJson(QJsonDocument::Indented);
  else
    Out() << DocumentSummary(doc, fileName);
  Out().flush();
}

int Info(const QStringList &args) {
  const bool json = args.contains(QStringLiteral("--json"));
  QStringList files = args;
  files.removeAll(QStringLiteral("--json"));
  if (files.size() != 1) {
    Err() << Usage;
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  const bool ok = ReadDocument(files[0], doc, partial);
  if (ok || partial)
    PrintDocument(doc, files[0], json);
  return ok ? 0 : 1;
}

int Convert(const QStringList &args) {
  if (args.size() != 2) {
    Err() << Usage;
    return 2;
  }
  const QString out = args[1];
  if (QFileInfo(out).suffix().toLower() != QLatin1String("quolt")) {
    Err() << "quolt-cli: " << out << ": cannot write files of this kind (known: .quolt)" << Qt::endl;
    return 2;
  }
  TDocument scratch, doc;
  LoadUserLibraries(scratch);
  bool partial = false;
  if (!ReadDocument(args[0], doc, partial))
    return 1;
  try {
    WriteDocument(doc, out);
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << e.Message() << Qt::endl;
    return 1;
  }
  return 0;
}

} // namespace

int RunCli(const QStringList &args) {
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
    (args.isEmpty() ? Err() : Out()) << Usage;
    return args.isEmpty() ? 2 : 0;
  }
  const QString command = args[0];
  const QStringList rest = args.mid(1);
  if (command == QLatin1String("info"))
    return Info(rest);
  if (command == QLatin1String("convert"))
    return Convert(rest);
  Err() << "quolt-cli: unknown command \"" << command << "\"\n" << Usage;
  return 2;
}
