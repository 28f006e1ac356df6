#include "filetypes.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include "safefile.h"
#include <QStandardPaths>
#include <QStringList>

namespace {
QString DataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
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
  if (process.waitForStarted() && !process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
  }
}

QByteArray DesktopEntry(const QString &programPath) {
  QString entry;
  entry += QStringLiteral("[Desktop Entry]\n");
  entry += QStringLiteral("Type=Application\n");
  entry += QStringLiteral("Name=Quolt!\n");
  entry += QStringLiteral("Comment=Load planner for freight containers\n");
  entry += QStringLiteral("Exec=") + DesktopExecLine(programPath) + QLatin1Char('\n');
  entry += QStringLiteral("Icon=quolt\n");
  entry += QStringLiteral("Terminal=false\n");
  entry += QStringLiteral("Categories=Office;\n");
  entry += QStringLiteral("MimeType=%1;%2;\n")
               .arg(QLatin1String(LoadFileMimeType), QLatin1String(ContainerTypesMimeType));
  return entry.toUtf8();
}

QByteArray MimeInfo() {
  const char *const xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="%1">
    <comment>Container Load File</comment>
    <sub-class-of type="application/xml"/>
    <icon name="quolt"/>
    <glob pattern="*.quolt"/>
  </mime-type>
  <mime-type type="%2">
    <comment>Containertypes File</comment>
    <sub-class-of type="application/xml"/>
    <icon name="quolt"/>
    <glob pattern="*.containertypes"/>
  </mime-type>
</mime-info>
)";
  return QString::fromLatin1(xml)
      .arg(QLatin1String(LoadFileMimeType), QLatin1String(ContainerTypesMimeType))
      .toUtf8();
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

bool RegisterFileTypes(const QString &programPath) {
  const QString dataHome = DataHome();
  const bool desktop = WriteFile(dataHome + QStringLiteral("/applications/quolt.desktop"), DesktopEntry(programPath));
  const bool mime = WriteFile(dataHome + QStringLiteral("/mime/packages/quolt.xml"), MimeInfo());
  if (mime)
    RunTool(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
  if (desktop)
    RunTool(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
  return desktop && mime;
}
