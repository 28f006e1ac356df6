// Recovery copies: what is written, offered and removed (TRecovery alone),
// the window's restore, and the real program killed and started again.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "app/planhistory.h"
#include "app/recovery.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "settings/settingsstore.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QDateTime At(int day, int hour, int minute) {
  return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

// A plan whose packages are not placed yet: opening it optimizes it, which
// leaves the plan modified.
const QByteArray UnplacedPlan =
    "<quolt><packinglist><packinglistitem><width>1000</width><height>1000</height>"
    "<depth>1000</depth><package/><package/></packinglistitem></packinglist></quolt>";

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QStringList Copies(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral("*.quolt")}, QDir::Files);
}
} // namespace

class RecoveryTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  QString Folder(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

  static void Quiet(TForm1 &w) {
    w.ShowError = [](const QString &text) { qWarning("error shown: %s", qPrintable(text)); };
  }

  // A window with an unsaved plan of two packages named fileName, copied once.
  static void LeaveCopy(const QString &folder, const QString &plan, const QString &fileName) {
    TForm1 w;
    Quiet(w);
    w.AskRestorePlan = [](const QString &) { return false; };
    w.StartRecovery(folder);
    w.OpenDroppedFiles({plan});
    QVERIFY(w.Document().Modified);
    w.Document().DocumentFileName = fileName;
    w.KeepRecoveryCopy();
    QCOMPARE(Copies(folder).size(), 1);
    // Destroyed without closing, as a crash would leave it.
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    if (Libraries().ContainerTypes.Count() == 0)
      Libraries().ContainerTypes.CreateFactoryTypes();
    Write(m_dir.filePath("unplaced.quolt"), UnplacedPlan);
  }

  void copiesFollowThePlansState() {
    const QString folder = Folder("state");
    TRecovery recovery(folder, 60000);
    int asked = 0;
    QByteArray bytes = "plan one";
    const auto plan = [&] {
      ++asked;
      return bytes;
    };
    recovery.Keep(false, QString(), plan);
    QVERIFY(recovery.CopyPath().isEmpty());
    QCOMPARE(asked, 0);
    recovery.Keep(true, QStringLiteral("/plans/a.quolt"), plan);
    QCOMPARE(ReadAll(recovery.CopyPath()), bytes);
    QCOMPARE(Copies(folder).size(), 1);
    // saved: the copy goes, and comes back with the next change
    recovery.Keep(false, QStringLiteral("/plans/a.quolt"), plan);
    QVERIFY(recovery.CopyPath().isEmpty());
    QVERIFY(Copies(folder).isEmpty());
    recovery.Keep(true, QStringLiteral("/plans/a.quolt"), plan);
    QVERIFY(!recovery.CopyPath().isEmpty());
    recovery.Remove();
    QVERIFY(Copies(folder).isEmpty());
    QVERIFY(QDir(folder).entryList({QStringLiteral("*.json")}).isEmpty());
    // off: nothing is written, and a copy there is goes
    recovery.Keep(true, QString(), plan);
    recovery.SetInterval(0);
    QVERIFY(Copies(folder).isEmpty());
    asked = 0;
    recovery.Keep(true, QString(), plan);
    QCOMPARE(asked, 0);
    QVERIFY(Copies(folder).isEmpty());
  }

  void onlyCopiesOfEndedProgramsAreOffered() {
    const QString folder = Folder("owners");
    auto older = std::make_unique<TRecovery>(folder, 60000);
    older->Keep(
        true, QStringLiteral("/plans/old.quolt"), [] { return QByteArray("old"); }, At(3, 9, 0));
    auto newer = std::make_unique<TRecovery>(folder, 60000);
    newer->Keep(
        true, QString(), [] { return QByteArray("new"); }, At(3, 10, 0));
    // An unchanged plan is not written again: the copy keeps its time.
    newer->Keep(
        true, QString(), [] { return QByteArray("new"); }, At(3, 11, 0));

    TRecovery starting(folder, 60000);
    QVERIFY(!starting.TakeAbandoned()); // both owners still run
    newer.reset();                      // ends without removing its copy
    older.reset();
    const auto offered = starting.TakeAbandoned();
    QVERIFY(offered);
    QCOMPARE(offered->Written, At(3, 10, 0));
    QCOMPARE(ReadAll(offered->Path), QByteArray("new"));
    QVERIFY(offered->FileName.isEmpty());
    // A program starting at the same time gets the other one, not the same.
    TRecovery alongside(folder, 60000);
    const auto other = alongside.TakeAbandoned();
    QVERIFY(other);
    QCOMPARE(other->FileName, QStringLiteral("/plans/old.quolt"));
    QCOMPARE(other->Written, At(3, 9, 0));

    alongside.Dismiss(*other);
    QVERIFY(!QFile::exists(other->Path));
    // Restored: later copies go to the adopted one, not to a second.
    starting.Adopt(*offered);
    starting.Keep(true, QString(), [] { return QByteArray("restored and changed"); });
    QCOMPARE(Copies(folder), QStringList({QFileInfo(offered->Path).fileName()}));
    QCOMPARE(ReadAll(offered->Path), QByteArray("restored and changed"));
    QVERIFY(!alongside.TakeAbandoned()); // its owner runs again
  }

  void leftoversWithoutAPlanAreClearedAway() {
    const QString folder = Folder("leftovers");
    QVERIFY(QDir().mkpath(folder));
    Write(folder + "/1-2-3.json", R"({"written":"2024-05-03T10:00:00.000Z","fileName":""})");
    Write(folder + "/4-5-6.quolt", "no record");
    TRecovery recovery(folder, 60000);
    const auto offered = recovery.TakeAbandoned();
    QVERIFY(offered);
    QCOMPARE(offered->Id, QStringLiteral("4-5-6"));
    QCOMPARE(offered->Written, QFileInfo(offered->Path).lastModified()); // no record: the file's time
    QVERIFY(!QFile::exists(folder + "/1-2-3.json"));
  }

  // The folder may hold what this program did not write: links (to the
  // user's plan) and other things named like copies are never read or
  // written through, and the links go.
  void linksInTheFolderAreNeverFollowed() {
    const QString folder = Folder("links"), users = Folder("users.quolt");
    QVERIFY(QDir().mkpath(folder + "/5-5-5.quolt")); // a folder, not a copy
    Write(users, "the user's plan");
    QVERIFY(QFile::link(users, folder + "/7-7-7.quolt"));
    QVERIFY(QFile::link(users, folder + "/7-7-7.json"));
    {
      TRecovery starting(folder, 60000);
      QVERIFY(!starting.TakeAbandoned());
    }
    QVERIFY(!QFileInfo(folder + "/7-7-7.quolt").isSymLink());
    QVERIFY(!QFileInfo(folder + "/7-7-7.json").isSymLink());

    // A link put in place of the copy this program has restored is replaced.
    {
      TRecovery crashed(folder, 60000);
      crashed.Keep(true, QString(), [] { return QByteArray("before the crash"); });
    }
    TRecovery restarted(folder, 60000);
    const auto offered = restarted.TakeAbandoned();
    QVERIFY(offered);
    restarted.Adopt(*offered);
    QVERIFY(QFile::remove(offered->Path));
    QVERIFY(QFile::link(users, offered->Path));
    restarted.Keep(true, QString(), [] { return QByteArray("restored and changed"); });
    QCOMPARE(ReadAll(users), QByteArray("the user's plan"));
    QVERIFY(!QFileInfo(offered->Path).isSymLink());
    QCOMPARE(ReadAll(offered->Path), QByteArray("restored and changed"));
    QCOMPARE(QFileInfo(offered->Path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Too large to be opened again: refused, and the last copy stays.
    bool refused = false;
    try {
      restarted.Keep(true, QString(), [] { return QByteArray(MaxDocumentBytes + 1, 'x'); });
    } catch (const EQuoltError &e) {
      refused = e.Message().contains("100 MB");
    }
    QVERIFY(refused);
    QCOMPARE(ReadAll(offered->Path), QByteArray("restored and changed"));
  }

  // The interval from the environment: seconds, a day at most, else the minutes.
  void theIntervalComesFromTheEnvironment() {
    const QByteArray saved = qgetenv("QUOLT_RECOVERY_SECONDS");
    const struct {
      const char *value;
      int ms;
    } cases[] = {{"5", 5000},
                 {"0", 0},
                 {"2147484", 86400000},
                 {"99999999999", RecoveryMinutes * 60000},
                 {"-3", RecoveryMinutes * 60000},
                 {"x", RecoveryMinutes * 60000}};
    for (const auto &c : cases) {
      qputenv("QUOLT_RECOVERY_SECONDS", c.value);
      QCOMPARE(RecoveryInterval(), c.ms);
    }
    if (saved.isNull())
      qunsetenv("QUOLT_RECOVERY_SECONDS");
    else
      qputenv("QUOLT_RECOVERY_SECONDS", saved);
  }

  void theQuestionNamesThePlanAndTheTime() {
    TRecovery::TCopy copy{QString(), QString(), At(3, 14, 32), QString()};
    QCOMPARE(RestoreQuestion(copy, At(3, 18, 0)),
             QStringLiteral("Quolt! was not closed properly. Restore the plan from 14:32?"));
    const QString otherDay = RestoreQuestion(copy, At(4, 9, 0));
    QVERIFY2(otherDay.contains(QLocale().toString(QDate(2024, 5, 3), QLocale::ShortFormat) + " 14:32?"),
             qPrintable(otherDay));
    const TRecovery::TCopy named{QString(), QString(), At(3, 14, 32),
                                 QStringLiteral("/home/u/plans/load.quolt")};
    QCOMPARE(RestoreQuestion(named, At(3, 18, 0)),
             QStringLiteral("Quolt! was not closed properly. Restore the plan \"load.quolt\" from 14:32?"));
  }

  void aRestoredPlanIsUnsavedAndSavesToItsFile() {
    const QString folder = Folder("window");
    const QString own = m_dir.filePath("own.quolt");
    LeaveCopy(folder, m_dir.filePath("unplaced.quolt"), own);
    TForm1 w;
    Quiet(w);
    QString asked;
    w.AskRestorePlan = [&](const QString &text) {
      asked = text;
      return true;
    };
    w.StartRecovery(folder);
    QVERIFY2(asked.startsWith("Quolt! was not closed properly. Restore the plan \"own.quolt\" from "),
             qPrintable(asked));
    QCOMPARE(w.Document().PackingList.PackageCount(), 2);
    QVERIFY(!w.Document().PackingList.AllUnplaced()); // as it was, optimized
    QVERIFY(w.Document().Modified);
    QCOMPARE(w.Document().DocumentFileName, own);
    w.UpdateCommandStates(0, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("*own - Quolt!"));
    QVERIFY(!w.History().Stack().canUndo());
    QVERIFY(!RecentFiles.join('\n').contains(folder)); // the copy is no file of the user's
    w.ChooseSaveFile = [](const QString &) {
      qWarning("Save asked for a name");
      return QString();
    };
    QVERIFY(FileSaveExecute(w));
    QVERIFY(QFile::exists(own));
    QVERIFY(Copies(folder).isEmpty()); // saved: the copy is gone at once
  }

  void noRemovesTheCopyAndCloseRemovesOnesOwn() {
    const QString folder = Folder("declined");
    LeaveCopy(folder, m_dir.filePath("unplaced.quolt"), QString());
    TForm1 w;
    Quiet(w);
    w.AskRestorePlan = [](const QString &) { return false; };
    w.StartRecovery(folder);
    QVERIFY(Copies(folder).isEmpty());
    QCOMPARE(w.Document().PackingList.Count(), 0);
    QVERIFY(!w.Document().Modified);

    w.OpenDroppedFiles({m_dir.filePath("unplaced.quolt")});
    w.KeepRecoveryCopy();
    QCOMPARE(Copies(folder).size(), 1);
    w.AskSaveChanges = [] { return TForm1::TSaveAnswer::Discard; };
    QVERIFY(w.close());
    QVERIFY(Copies(folder).isEmpty());
  }

  // The program itself, killed while a plan has unsaved changes: the next
  // start offers the plan, and with Yes the plan is back, unsaved.
  void theKilledProgramsPlanIsRestored() {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      env.insert(name, home.filePath(QLatin1String(name)));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUOLT_RECOVERY_SECONDS", "1");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    const QString plan = home.filePath("plan.quolt");
    Write(plan, UnplacedPlan);

    const auto start = [&](const QStringList &arguments) {
      auto p = std::make_unique<QProcess>();
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QStringLiteral(QUOLT_APP), arguments);
      return p;
    };
    // The record of the one copy there is, once it says what is wanted.
    const auto waitForRecord = [&](const std::function<bool(const QJsonObject &)> &wanted) {
      QJsonObject record;
      QDeadlineTimer deadline(120000); // the sanitized program starts slowly
      while (!deadline.hasExpired()) {
        QDirIterator it(home.filePath("XDG_DATA_HOME"), {QStringLiteral("*.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (it.hasNext()) {
          record = QJsonDocument::fromJson(ReadAll(it.next())).object();
          record["path"] = it.filePath();
          if (wanted(record))
            return record;
        }
        QTest::qWait(100);
      }
      return QJsonObject();
    };

    auto first = start({plan});
    const QJsonObject written = waitForRecord([](const QJsonObject &r) { return !r.isEmpty(); });
    QVERIFY2(!written.isEmpty(), "no recovery copy was written");
    QCOMPARE(written["fileName"].toString(), plan);
    const QString copyPath = written["path"].toString().replace(".json", ".quolt");
    const QByteArray copy = ReadAll(copyPath);
    QVERIFY(!copy.isEmpty());
    first->kill();
    QVERIFY(first->waitForFinished());

    env.insert("QUOLT_RECOVERY_ANSWER", "yes");
    auto second = start({});
    // The restored plan is modified, so the second program copies it again:
    // into the same copy, later, and with the same plan and file name.
    const QJsonObject rewritten = waitForRecord([&](const QJsonObject &r) {
      return r["written"].toString() > written["written"].toString() && r["path"] == written["path"];
    });
    second->kill();
    QVERIFY(second->waitForFinished());
    QVERIFY2(!rewritten.isEmpty(), "the restored plan was not copied again");
    QCOMPARE(rewritten["fileName"].toString(), plan);
    QCOMPARE(ReadAll(copyPath), copy);
    QCOMPARE(Copies(QFileInfo(copyPath).path()).size(), 1);
  }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
