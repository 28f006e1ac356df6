#include "files/safefile.h"
#include <QFileInfo>
#include <QSaveFile>

bool WriteBytesSafely(const QString &fileName, const QByteArray &bytes, QString *reason) {
  const auto fail = [reason](const QString &why) {
    if (reason)
      *reason = why.isEmpty() ? QStringLiteral("write failed") : why;
    return false;
  };
  const QFileInfo target(fileName);
  const QFileInfo folder(target.absolutePath());
  if (!folder.isDir())
    return fail(QStringLiteral("the folder \"%1\" does not exist").arg(folder.absoluteFilePath()));
  if (target.exists() && !target.isFile())
    return fail(QStringLiteral("it is not a regular file"));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (!folder.isWritable())
      return fail(QStringLiteral("the folder \"%1\" is not writable").arg(folder.absoluteFilePath()));
    return fail(file.errorString());
  }
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) {
      const QString why = file.errorString();
      file.cancelWriting();
      return fail(why);
    }
    written += n;
  }
  if (!file.commit())
    return fail(file.errorString());
  return true;
}
