#include "sendmail.h"
#include <QProcess>
#include <QStandardPaths>

void SendDocumentByMail(const QString &path) {
  const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (helper.isEmpty())
    return;
  // Arguments go as a list, never through a shell.
  QProcess::startDetached(helper, {QStringLiteral("--attach"), path});
}
