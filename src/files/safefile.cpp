#include "files/safefile.h"
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
bool Fail(QString *reason, const QString &why) {
  if (reason)
    *reason = why.isEmpty() ? QStringLiteral("write failed") : why;
  return false;
}

// Writes all of bytes in checked pieces; the error text when one fails.
bool WriteAll(QFileDevice &file, const QByteArray &bytes, QString *reason) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0)
      return Fail(reason, file.errorString());
    written += n;
  }
  return true;
}
} // namespace

bool WriteBytesSafely(const QString &fileName, const QByteArray &bytes, QString *reason) {
  const QFileInfo target(fileName);
  const QFileInfo folder(target.absolutePath());
  if (!folder.isDir())
    return Fail(reason, QStringLiteral("the folder \"%1\" does not exist").arg(folder.absoluteFilePath()));
  if (target.exists() && !target.isFile())
    return Fail(reason, QStringLiteral("it is not a regular file"));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (!folder.isWritable())
      return Fail(reason, QStringLiteral("the folder \"%1\" is not writable").arg(folder.absoluteFilePath()));
    return Fail(reason, file.errorString());
  }
  if (!WriteAll(file, bytes, reason)) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit())
    return Fail(reason, file.errorString());
  return true;
}

bool ReplaceBytesSafely(const QString &fileName, const QByteArray &bytes, QString *reason) {
  // QTemporaryFile makes a new file of its own (never opens one that is
  // there) readable by the user alone; its name does not end like the target's.
  QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
  if (!file.open())
    return Fail(reason, file.errorString());
  if (!WriteAll(file, bytes, reason))
    return false;
  if (!file.flush() || ::fsync(file.handle()) != 0)
    return Fail(reason, file.errorString());
  // rename() replaces the name itself: a link there is replaced, not followed.
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) !=
      0)
    return Fail(reason, QString::fromLocal8Bit(std::strerror(errno)));
  file.setAutoRemove(false); // it is the target now
  return true;
}
