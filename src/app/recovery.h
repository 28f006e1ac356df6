#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

// Recovery copies of the open plan, so that a crash costs at most a few
// minutes of work. Display-free: the window feeds it the plan's state and
// asks it what to offer; every decision about copies is made here.
//
// Each running program keeps at most one copy in the folder, under an id of
// its own: <id>.quolt (the plan), <id>.json (when it was written and the
// plan's own file name) and <id>.lock, a QLockFile held while the program
// runs. A copy whose lock can be taken belongs to a program that ended
// without removing it; only such copies are offered, so two programs running
// at once never take each other's.
class TRecovery {
public:
  // A copy left behind by a program that did not close properly.
  struct TCopy {
    QString Id;
    QString Path;      // the plan
    QDateTime Written; // when it was written (local time)
    QString FileName;  // the plan's own file; empty when it had none
  };

  // intervalMs: time between copies; 0 keeps no copies at all.
  TRecovery(const QString &folder, int intervalMs);
  // Releases the lock; the copy stays (only Remove takes it away), so it is
  // offered at the next start as if the program had crashed.
  ~TRecovery();
  TRecovery(const TRecovery &) = delete;
  TRecovery &operator=(const TRecovery &) = delete;

  QString Folder() const { return m_folder; }
  int Interval() const { return m_interval; }
  // 0 also removes the copy there is.
  void SetInterval(int intervalMs);

  // Called every interval: a modified plan is copied (plan() gives its
  // bytes, asked only when a copy is due) unless the copy already holds the
  // same bytes; the copy of an unmodified plan is removed. Throws
  // EQuoltError when the copy cannot be written.
  void Keep(bool modified, const QString &fileName, const std::function<QByteArray()> &plan,
            const QDateTime &now = QDateTime::currentDateTime());
  // The plan was saved or closed, or the program ends cleanly: the copy goes.
  void Remove();
  // This program's copy; empty while it has none.
  QString CopyPath() const;

  // The newest copy whose program is no longer running, locked so that no
  // other program offers it as well; nothing when there is none. Older ones
  // stay for a later start. Leftovers without a plan are cleared away.
  std::optional<TCopy> TakeAbandoned();
  // Restored: the taken copy becomes this program's own, so it is kept up
  // to date instead of a second one being made.
  void Adopt(const TCopy &copy);
  // Not wanted: the taken copy is removed.
  void Dismiss(const TCopy &copy);

private:
  QString m_folder;
  int m_interval;
  QString m_id;                       // this program's copies
  std::unique_ptr<QLockFile> m_lock;  // held from the first copy on
  std::unique_ptr<QLockFile> m_taken; // the abandoned copy on offer
  QByteArray m_written;               // fingerprint of the copy written last, empty: none

  QString PathOf(const QString &id, const char *suffix) const;
  // The copy of the plan itself, in our own kind.
  QString PlanPath(const QString &id) const;
  void RemoveFiles(const QString &id) const;
};

// The folder of the recovery copies in the user's data folder.
QString RecoveryFolder();
// Milliseconds between copies: RecoveryMinutes, or seconds from the
// environment variable QUOLT_RECOVERY_SECONDS, which lets tests that drive
// the program in a child process wait seconds instead of minutes (at most a
// day; values too large for a number are not read).
int RecoveryInterval();
// "Quolt! was not closed properly. Restore the plan "load.quolt" from
// 14:32?" (without the name for a plan never saved); the date is named too
// when the copy is not from today.
QString RestoreQuestion(const TRecovery::TCopy &copy, const QDateTime &now = QDateTime::currentDateTime());
