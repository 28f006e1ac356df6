/*
 * Reads numbered texts from an INI-style file into a list of id and text pairs. Reading and
 * parsing are separate: a file that cannot be read yields no table, whereas a bad entry costs just
 * that entry, and both are told through the optional callback.
 */
#include "settings/languagefile.h"
#include "model/errors.h"
#include "model/xmlreader.h"
#include <QByteArray>
#include <QFileInfo>
#include <QList>

namespace {
const QByteArray kSection = "customizer";

bool IsSectionLine(const QByteArray &line) {
  return line.startsWith('[') && line.endsWith(']');
}
} // namespace

TLanguageTable ParseLanguageFile(const QByteArray &content, const QString &origin,
                                 const TLanguageWarning &warn) {
  QByteArray data = content;
  // A UTF-8 byte order mark would otherwise keep a section header on the first line from being
  // recognised.
  if (data.startsWith("\xEF\xBB\xBF"))
    data.remove(0, 3);
  TLanguageTable table;
  bool inSection = false;
  int lineNumber = 0;
  for (const QByteArray &raw : data.split('\n')) {
    // Blank and comment lines count too, so warnings give the line's place in the file.
    ++lineNumber;
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
      continue;
    if (IsSectionLine(line)) {
      inSection = line.mid(1, line.size() - 2).trimmed().toLower() == kSection;
      continue;
    }
    if (!inSection)
      continue;
    // Splitting at the first = lets a text contain more of them: 7=a=b gives id 7 and a=b.
    const qsizetype eq = line.indexOf('=');
    const QByteArray key = (eq < 0 ? line : line.left(eq)).trimmed();
    bool ok = false;
    const int id = key.toInt(&ok, 10);
    if (eq < 0 || !ok) {
      if (warn)
        warn(QStringLiteral("%1, line %2: \"%3\" is not a text id; entry skipped")
                 .arg(origin)
                 .arg(lineNumber)
                 .arg(QString::fromUtf8(key)));
      continue;
    }
    // Repeated ids are all kept, in file order.
    table.emplace_back(id, QString::fromUtf8(line.mid(eq + 1).trimmed()));
  }
  return table;
}

std::optional<TLanguageTable> ReadLanguageFile(const QString &path, const TLanguageWarning &warn) {
  QByteArray bytes;
  try {
    // A pipe or device named in the settings would block or flood every start.
    if (!QFileInfo::exists(path))
      throw EQuoltError(QStringLiteral("Cannot read \"%1\": the file does not exist").arg(path));
    bytes = ReadWholeFile(path, MaxLanguageFileBytes);
  } catch (const EQuoltError &e) {
    if (warn)
      warn(QStringLiteral("%1; the language file is not used").arg(e.Message()));
    return std::nullopt;
  }
  return ParseLanguageFile(bytes, path, warn);
}
