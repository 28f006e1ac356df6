/*
 * Registers the program as the handler of its file types in the user's own data folder, and finds
 * an entry already installed for the whole system. Registration takes two embedded templates,
 * rewrites the Exec line of the desktop entry for the given program path, writes both files and
 * then lets the desktop's tools rebuild their caches. The embedded resources must be initialised
 * before either template is read.
 */
#include "settings/filetypes.h"
#include "files/safefile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// The resources of a static library are registered by hand; outside any namespace.
static void InitFileTypeResources() {
  static bool done = false;
  if (!done)
    Q_INIT_RESOURCE(filetypes);
  done = true;
}

namespace {
QString DataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative path is treated as unset, as the XDG base directory specification asks.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
    return xdg;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

bool WriteFile(const QString &path, const QByteArray &content) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return false;
  return WriteBytesSafely(path, content, nullptr);
}

void RunTool(const QString &tool, const QString &folder) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty())
    return;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, {folder});
  // A tool that runs past 30 seconds is killed; the second wait collects the ended process before
  // the QProcess object is destroyed.
  if (process.waitForStarted() && !process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
  }
}

QByteArray Resource(const char *name) {
  QFile file(QStringLiteral(":/filetypes/") + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The packaged entry starts the program found on PATH; the user's entry names this copy.
QByteArray DesktopEntry(const QString &programPath) {
  QByteArray entry = Resource("quolt.desktop");
  // Searching with the leading line break skips keys such as TryExec=. Adding 1 steps onto the E,
  // and turns the -1 of a failed search into 0, so the entry then stays as it is.
  const qsizetype exec = entry.indexOf("\nExec=") + 1;
  if (exec > 0)
    entry.replace(exec, entry.indexOf('\n', exec) - exec, "Exec=" + DesktopExecLine(programPath).toUtf8());
  return entry;
}

QStringList AbsoluteFolders(const QString &list) {
  QStringList folders;
  for (const QString &folder : list.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(folder))
      folders << QDir::cleanPath(folder);
  return folders;
}
} // namespace

QString DesktopExecLine(const QString &programPath) {
  // Inside a quoted argument ", `, $ and \ take a backslash; % is a field code and is
  // doubled. The value as a whole then escapes backslashes and control characters.
  QString quoted = QStringLiteral("\"");
  for (const QChar ch : QFileInfo(programPath).absoluteFilePath()) {
    if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') || ch == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    else if (ch == QLatin1Char('%'))
      quoted += QLatin1Char('%');
    quoted += ch;
  }
  quoted += QLatin1Char('"');
  QString value;
  // The second pass works on the result of the first, so their order matters: /a$b becomes "/a\$b"
  // and then "/a\\$b", and one backslash in the path ends up as four.
  for (const QChar ch : quoted) {
    if (ch == QLatin1Char('\\'))
      value += QStringLiteral("\\\\");
    else if (ch == QLatin1Char('\n'))
      value += QStringLiteral("\\n");
    else if (ch == QLatin1Char('\t'))
      value += QStringLiteral("\\t");
    else if (ch == QLatin1Char('\r'))
      value += QStringLiteral("\\r");
    else
      value += ch;
  }
  return value + QStringLiteral(" %f");
}

QStringList SystemDataFolders() {
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  // A list holding only relative folders counts as unset too.
  if (AbsoluteFolders(dirs).isEmpty())
    dirs = QStringLiteral("/usr/local/share:/usr/share");
  QStringList folders = AbsoluteFolders(dirs);
  if (!folders.contains(QStringLiteral("/usr/share")))
    folders << QStringLiteral("/usr/share");
  return folders;
}

QString SystemDesktopEntry(const QStringList &dataFolders) {
  // Folders are tried in order, so an earlier one wins.
  for (const QString &folder : dataFolders) {
    const QString entry = folder + QStringLiteral("/applications/quolt.desktop");
    if (QFileInfo(entry).isFile())
      return entry;
  }
  return {};
}

bool RegisterFileTypes(const QString &programPath) {
  InitFileTypeResources();
  const QString dataHome = DataHome();
  const bool desktop =
      WriteFile(dataHome + QStringLiteral("/applications/quolt.desktop"), DesktopEntry(programPath));
  const bool mime = WriteFile(dataHome + QStringLiteral("/mime/packages/quolt.xml"), Resource("quolt.xml"));
  // Each cache is refreshed only after its own file was written, and a failure of one leaves the
  // other to go ahead.
  if (mime)
    RunTool(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
  if (desktop)
    RunTool(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
  return desktop && mime;
}
