#include "app/sendmail.h"
#include <QProcess>
#include <QStandardPaths>

bool SendDocumentByMail(const QString &path) {
  const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (helper.isEmpty())
    return false;
  // Arguments go as a list, never through a shell.
  return QProcess::startDetached(helper, {QStringLiteral("--attach"), path});
}
