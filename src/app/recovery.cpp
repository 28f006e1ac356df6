#include "app/recovery.h"
#include "files/safefile.h"
#include "formats/filekinds.h"
#include "model/errors.h"
#include "model/xmlreader.h"
#include "settings/settingsstore.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace {
// A lock counts as abandoned only when its program is gone, never by age:
// a program may well run for days.
std::unique_ptr<QLockFile> TryLock(const QString &path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0))
    return nullptr;
  return lock;
}

// Writes one file of a copy. The folder is the program's own: whatever is
// there under the name (a link to the user's plan, say) is replaced, never
// written through.
void WriteCopyFile(const QString &path, const QByteArray &bytes) {
  QString reason;
  if (!ReplaceBytesSafely(path, bytes, &reason))
    throw EQuoltError(QStringLiteral("Cannot write the recovery copy \"%1\": %2").arg(path, reason));
}

// The fingerprint of what a copy holds, so an unchanged plan is not written again.
QByteArray Fingerprint(const QByteArray &plan, const QString &fileName) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(plan);
  hash.addData(fileName.toUtf8());
  return hash.result();
}
} // namespace

TRecovery::TRecovery(const QString &folder, int intervalMs) : m_folder(folder), m_interval(intervalMs) {}

TRecovery::~TRecovery() = default;

QString TRecovery::PathOf(const QString &id, const char *suffix) const {
  return QDir(m_folder).filePath(id + QLatin1String(suffix));
}

QString TRecovery::PlanPath(const QString &id) const {
  return QDir(m_folder).filePath(id + QLatin1Char('.') + PlanExtension());
}

void TRecovery::RemoveFiles(const QString &id) const {
  QFile::remove(PlanPath(id));
  QFile::remove(PathOf(id, ".json"));
}

QString TRecovery::CopyPath() const {
  const QString path = PlanPath(m_id);
  return !m_id.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

void TRecovery::SetInterval(int intervalMs) {
  m_interval = intervalMs;
  if (m_interval <= 0)
    Remove();
}

void TRecovery::Keep(bool modified, const QString &fileName, const std::function<QByteArray()> &plan,
                     const QDateTime &now) {
  if (!modified || m_interval <= 0) {
    Remove();
    return;
  }
  const QByteArray bytes = plan();
  // A copy that could not be opened again is of no use; the last one stays.
  if (bytes.size() > MaxDocumentBytes)
    throw EQuoltError(QStringLiteral("No recovery copy: the plan would take %1 MB, more than the %2 MB a "
                                     "plan may have to be opened again")
                          .arg(bytes.size() / 1000000)
                          .arg(MaxDocumentBytes / 1000000));
  const QByteArray fingerprint = Fingerprint(bytes, fileName);
  if (fingerprint == m_written)
    return;
  if (!m_lock) {
    // The plans are the user's business: the folder is for the user alone.
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The process id alone may come again after a crash; the time and a
    // count make the id unique.
    static int count = 0;
    m_id = QStringLiteral("%1-%2-%3")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch())
               .arg(++count);
    m_lock = TryLock(PathOf(m_id, ".lock"));
    if (!m_lock)
      throw EQuoltError(QStringLiteral("Cannot write a recovery copy into \"%1\".").arg(m_folder));
  }
  WriteCopyFile(PlanPath(m_id), bytes);
  QJsonObject record;
  record[QStringLiteral("written")] = now.toUTC().toString(Qt::ISODateWithMs);
  record[QStringLiteral("fileName")] = fileName;
  WriteCopyFile(PathOf(m_id, ".json"), QJsonDocument(record).toJson());
  m_written = fingerprint;
}

void TRecovery::Remove() {
  if (!m_id.isEmpty())
    RemoveFiles(m_id);
  m_written.clear();
}

std::optional<TRecovery::TCopy> TRecovery::TakeAbandoned() {
  m_taken.reset();
  QStringList ids;
  for (const QFileInfo &f : QDir(m_folder).entryInfoList(
           {QStringLiteral("*.") + PlanExtension(), QStringLiteral("*.json"), QStringLiteral("*.lock")},
           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    // Only this program writes here, and only regular files: a link (to the
    // user's plan, say) would be read and then written through.
    if (f.isSymLink() || !f.isFile()) {
      if (!f.isDir() || f.isSymLink())
        QFile::remove(f.absoluteFilePath()); // the link, not what it points at
      continue;
    }
    if (!ids.contains(f.completeBaseName()) && f.completeBaseName() != m_id)
      ids << f.completeBaseName();
  }
  std::optional<TCopy> newest;
  for (const QString &id : ids) {
    std::unique_ptr<QLockFile> lock = TryLock(PathOf(id, ".lock"));
    if (!lock)
      continue; // its program still runs
    TCopy copy{id, PlanPath(id), {}, {}};
    const QFileInfo plan(copy.Path);
    if (!plan.isFile() || plan.isSymLink()) {
      RemoveFiles(id); // a record or lock without a plan is of no use
      continue;
    }
    QFile recordFile(PathOf(id, ".json"));
    QJsonObject record;
    if (recordFile.open(QIODevice::ReadOnly))
      record = QJsonDocument::fromJson(recordFile.read(1 << 16)).object();
    copy.Written =
        QDateTime::fromString(record.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    // Without a readable record the plan's own time stands in.
    copy.Written = copy.Written.isValid() ? copy.Written.toLocalTime() : plan.lastModified();
    copy.FileName = record.value(QStringLiteral("fileName")).toString();
    if (!newest || copy.Written > newest->Written) {
      newest = copy;
      m_taken = std::move(lock);
    }
  }
  return newest;
}

void TRecovery::Adopt(const TCopy &copy) {
  if (!m_taken)
    return;
  Remove();
  m_id = copy.Id;
  m_lock = std::move(m_taken);
  m_written.clear(); // the next Keep writes it anew, with this program's time
}

void TRecovery::Dismiss(const TCopy &copy) {
  if (!m_taken)
    return;
  RemoveFiles(copy.Id);
  m_taken.reset();
}

QString RecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

int RecoveryInterval() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("QUOLT_RECOVERY_SECONDS", &ok);
  // A day at most: the milliseconds must fit the timer's int.
  if (ok && seconds >= 0)
    return std::min(seconds, 24 * 60 * 60) * 1000;
  return RecoveryMinutes * 60 * 1000;
}

QString RestoreQuestion(const TRecovery::TCopy &copy, const QDateTime &now) {
  QString when = copy.Written.toString(QStringLiteral("HH:mm"));
  if (copy.Written.date() != now.date())
    when = QLocale().toString(copy.Written.date(), QLocale::ShortFormat) + QLatin1Char(' ') + when;
  // The plan's name, where it had one, tells which of several windows' work this is.
  if (!copy.FileName.isEmpty())
    return QStringLiteral("Quolt! was not closed properly. Restore the plan \"%1\" from %2?")
        .arg(QFileInfo(copy.FileName).fileName(), when);
  return QStringLiteral("Quolt! was not closed properly. Restore the plan from %1?").arg(when);
}
