#include "settings/counttext.h"
#include "settings/settingsstore.h"
#include "settings/texttables.h"
#include "settings/translation.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QSet<int> Ids(std::span<const TTextEntry> table) {
  QSet<int> ids;
  for (const auto &e : table)
    ids.insert(e.id);
  return ids;
}

// Each test starts in English with its own language folder and collects warnings.
class TranslationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    SetLanguageFolder(m_dir.path());
    SetLanguageWarningHandler([this](const QString &m) { m_warnings << m; });
    SetLanguage(LanguageEnglish);
  }
  void TearDown() override {
    SetLanguage(LanguageEnglish);
    SetLanguageWarningHandler(nullptr);
    SetLanguageFolder(QString());
  }
  void WriteLanguage(const QString &name, const QByteArray &content) { WriteTestFile(m_dir, name, content); }

  QTemporaryDir m_dir;
  QStringList m_warnings;
};

TEST(TextTables, SortedCompleteAndMatchingBetweenLanguages) {
  for (auto table : {EnglishTextTable(), GermanTextTable()}) {
    const auto unordered = std::adjacent_find(
        table.begin(), table.end(), [](const TTextEntry &a, const TTextEntry &b) { return a.id >= b.id; });
    EXPECT_EQ(unordered, table.end()) << "ids must ascend";
    for (const auto &e : table)
      EXPECT_GT(qstrlen(e.text), 0u) << e.id << " has no text (\"-\" is the empty text)";
  }
  const QSet<int> english = Ids(EnglishTextTable());
  EXPECT_EQ(english.size(), 523); // 387, five for Optimize thoroughly, seven for what was not loaded, eight
                                  // for undo and recent files, four for the wizard, one for the spreadsheet
                                  // import, one for recovery copies, five for texts that stayed English, and
                                  // those of the loading rules, the plan check, totals, progress, the web
                                  // page and the import preview, and the view's colours, switches and
                                  // animation bar, eleven singulars and plurals of counts, and
                                  // twenty-nine for road vehicles: the container type editor, axle loads
  QSet<int> german = english;
  for (int id : {2923, 2924, 2926, 2927, 2928, 2929, 2930, 7007})
    german.remove(id);
  for (int id : {1131, 1132, 5924, 5925, 5926, 6674})
    german.insert(id);
  EXPECT_EQ(Ids(GermanTextTable()), german);
}

TEST_F(TranslationTest, BuiltInLanguages) {
  EXPECT_EQ(Text(3000), QStringLiteral("OK"));
  EXPECT_EQ(Text(12345), QStringLiteral("<12345>"));
  EXPECT_EQ(HintText(12345), QStringLiteral(" "));
  EXPECT_EQ(Text(2), QStringLiteral("english"));
  EXPECT_EQ(Text(4000), QString()); // "-" is the empty text
  EXPECT_EQ(HintText(2001), QStringLiteral("Create a new container load"));
  EXPECT_EQ(Text(8023), QStringLiteral("Pound (lbs)"));

  SetLanguage(LanguageGerman);
  EXPECT_EQ(LanguageIndex(), LanguageGerman);
  EXPECT_EQ(Text(3001), QStringLiteral("Abbrechen"));
  EXPECT_EQ(Text(1002), QString::fromUtf8("Ö&ffnen"));
  EXPECT_EQ(Text(7007), QStringLiteral("<7007>")); // not in the German table
  EXPECT_EQ(Text(9000), QString());
}

// Counts read right in both languages: the singular for exactly one.
TEST_F(TranslationTest, CountsTakeTheSingularForOne) {
  const struct {
    int language;
    qint64 count;
    int one, many;
    const char *text;
  } cases[] = {
      {LanguageEnglish, 1, 5816, 5817, "1 package"},
      {LanguageEnglish, 0, 5816, 5817, "0 packages"},
      {LanguageEnglish, 12, 5816, 5817, "12 packages"},
      {LanguageEnglish, 1, 5818, 5819, "1 row skipped"},
      {LanguageEnglish, 1, 5127, 5123, "1 package could not be checked"},
      {LanguageEnglish, 3, 5127, 5123, "3 packages could not be checked"},
      {LanguageGerman, 1, 5814, 5815, "1 Position"},
      {LanguageGerman, 2, 5814, 5815, "2 Positionen"},
      {LanguageGerman, 1, 5820, 5808, "; 1 Zeile kann nicht gelesen werden"},
      {LanguageGerman, 4, 5820, 5808, "; 4 Zeilen können nicht gelesen werden"},
  };
  for (const auto &c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(CountText(c.count, c.one, c.many), QString::fromUtf8(c.text));
  }
  SetLanguage(LanguageEnglish);
  EXPECT_EQ(Text(5036), QStringLiteral("Dangerous Goods")); // the legend's title
  EXPECT_TRUE(Text(9102).contains(QStringLiteral("weight and quantities")));
}

TEST_F(TranslationTest, LanguageFileOverridesOnlyItsIds) {
  WriteLanguage(QStringLiteral("fr.lng"), "[Flag]\nPixels=abc\n3001=not this one\n"
                                          "[Customizer]\r\n1=Fran\xC3\xA7"
                                          "ais\r\n 3000 = D'accord \r\n4110=-\r\n");
  SetLanguage(LanguageFile, QStringLiteral("fr.lng"));
  EXPECT_EQ(LanguageIndex(), LanguageFile);
  EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("fr.lng"));
  EXPECT_EQ(Text(1), QString::fromUtf8("Français"));
  EXPECT_EQ(Text(3000), QStringLiteral("D'accord"));
  EXPECT_EQ(Text(3001), QStringLiteral("Cancel")); // English for the rest
  EXPECT_EQ(HintText(4111), QStringLiteral("Edit selected packages"));
  EXPECT_EQ(HintText(4110), QString());
  EXPECT_EQ(Text(12345), QStringLiteral("<12345>"));
  EXPECT_EQ(HintText(12345), QStringLiteral(" "));
  EXPECT_TRUE(m_warnings.isEmpty());

  SetLanguage(LanguageGerman);
  EXPECT_EQ(CurrentLanguageFile(), QString());
  EXPECT_EQ(Text(3001), QStringLiteral("Abbrechen"));
}

TEST_F(TranslationTest, BadEntriesAreReportedAndSkipped) {
  WriteLanguage(QStringLiteral("bad.lng"), "\xEF\xBB\xBF[customizer]\n; comment\nabc=x\n3001=Abbruch\n12x=y\n"
                                           "no equals sign\n\x01\xFF\xFE=\n99999999999=overflow\n3002=Zu");
  SetLanguage(LanguageFile, QStringLiteral("bad.lng"));
  EXPECT_EQ(m_warnings.size(), 5) << m_warnings.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Text(3001), QStringLiteral("Abbruch"));
  EXPECT_EQ(Text(3002), QStringLiteral("Zu")); // last line without a line end
  EXPECT_EQ(Text(3000), QStringLiteral("OK"));
}

TEST_F(TranslationTest, MissingFileKeepsTheLanguageAndFolderIsFixed) {
  EXPECT_FALSE(SetLanguage(LanguageFile, QStringLiteral("none.lng")));
  EXPECT_EQ(LanguageIndex(), LanguageEnglish);
  EXPECT_EQ(Text(3001), QStringLiteral("Cancel"));
  ASSERT_EQ(m_warnings.size(), 1);
  EXPECT_TRUE(m_warnings[0].contains(QLatin1String("none.lng")));

  // A stored name with folders only ever reads from the language folder.
  QTemporaryDir other;
  WriteTestFile(other, QStringLiteral("x.lng"), "[Customizer]\n3001=Elsewhere\n");
  WriteLanguage(QStringLiteral("x.lng"), "[Customizer]\n3001=Here\n");
  EXPECT_TRUE(SetLanguage(LanguageFile, other.path() + QStringLiteral("/x.lng")));
  EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("x.lng"));
  EXPECT_EQ(Text(3001), QStringLiteral("Here"));
}

// A pipe, a device, a folder or a huge file as language file is refused at
// once with a warning naming it; the language in use stays, and a start
// with it stored begins in the built-in language and stores that.
TEST_F(TranslationTest, FilesThatAreNoLanguageFileAreRefusedQuickly) {
  const QDir dir(m_dir.path());
  const QString fifo = dir.filePath(QStringLiteral("pipe.lng"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.lng"))));
  ASSERT_TRUE(dir.mkdir(QStringLiteral("folder.lng")));
  QFile huge(dir.filePath(QStringLiteral("huge.lng")));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(MaxLanguageFileBytes + 1));
  huge.close();
  // Should the reader wait for a writer on the pipe, one comes (and leaves) late.
  std::atomic<bool> done = false;
  std::thread unblock([&] {
    for (int i = 0; i < 100 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      ::close(fd);
  });
  QElapsedTimer clock;
  clock.start();
  for (const char *name : {"pipe.lng", "zero.lng", "folder.lng", "huge.lng"}) {
    SCOPED_TRACE(name);
    m_warnings.clear();
    SetLanguage(LanguageGerman);
    EXPECT_FALSE(SetLanguage(LanguageFile, QLatin1String(name)));
    EXPECT_EQ(LanguageIndex(), LanguageGerman);
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings[0].contains(QLatin1String(name))) << m_warnings[0].toStdString();

    TTempSettings temp;
    {
      QSettings settings(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
      settings.setValue(QStringLiteral("Language"), QStringLiteral("Pipe"));
      settings.setValue(QStringLiteral("LanguageFile"), QLatin1String(name));
    }
    LanguageStartup();
    EXPECT_EQ(LanguageIndex(), LanguageIndexForLocale(QLocale::system()));
    SaveSettings();
    QSettings settings(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
    EXPECT_FALSE(settings.contains(QStringLiteral("LanguageFile")));
  }
  EXPECT_LT(clock.elapsed(), 5000);
  done = true;
  unblock.join();
}

TEST_F(TranslationTest, AvailableLanguageFiles) {
  WriteLanguage(QStringLiteral("fr.lng"), "[Customizer]\n1=Fran\xC3\xA7"
                                          "ais\n");
  WriteLanguage(QStringLiteral("xx.lng"), "[Other]\n1=Nothing\n");
  WriteLanguage(QStringLiteral("notes.txt"), "[Customizer]\n1=No\n");
  const auto files = AvailableLanguageFiles();
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0].languageName, QString::fromUtf8("Français"));
  EXPECT_EQ(files[0].fileName, QStringLiteral("fr.lng"));
  EXPECT_EQ(files[1].languageName, QString());
}

TEST_F(TranslationTest, StartupFollowsStoredSettingThenLocale) {
  TTempSettings temp;
  WriteLanguage(QStringLiteral("fr.lng"), "[Customizer]\n3000=D'accord\n");
  struct TCase {
    const char *language;
    const char *file;
    int index;
    const char *ok;
  } cases[] = {{"deutsch", "", LanguageGerman, "OK"},
               {"english", "", LanguageEnglish, "OK"},
               {"Fran\xC3\xA7"
                "ais",
                "fr.lng", LanguageFile, "D'accord"},
               {"<extern>", "fr.lng", LanguageFile, "OK"}};
  for (const auto &c : cases) {
    {
      QSettings settings(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
      settings.setValue(QStringLiteral("Language"), QString::fromUtf8(c.language));
      settings.setValue(QStringLiteral("LanguageFile"), QString::fromUtf8(c.file));
    }
    SetLanguage(c.index == LanguageGerman ? LanguageEnglish : LanguageGerman);
    LanguageStartup();
    EXPECT_EQ(LanguageIndex(), c.index) << c.language;
    EXPECT_EQ(Text(3000), QString::fromUtf8(c.ok)) << c.language;
  }
  EXPECT_EQ(LanguageIndexForLocale(QLocale(QLocale::German, QLocale::Austria)), LanguageGerman);
  EXPECT_EQ(LanguageIndexForLocale(QLocale(QLocale::English, QLocale::UnitedStates)), LanguageEnglish);
  EXPECT_EQ(LanguageIndexForLocale(QLocale(QLocale::French, QLocale::France)), LanguageEnglish);
}
} // namespace

namespace {
// The system-wide settings (for all users) choose the language unless the user's own do.
TEST_F(TranslationTest, SystemWideLanguageYieldsToTheUsersOwn) {
  TTempSettings temp;
  {
    QSettings system(QSettings::SystemScope, QStringLiteral("Vesk"), QStringLiteral("Quolt"));
    system.setValue(QStringLiteral("Language"), QStringLiteral("deutsch"));
  }
  LanguageStartup();
  EXPECT_EQ(LanguageIndex(), LanguageGerman);
  {
    QSettings user(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
    user.setValue(QStringLiteral("Language"), QStringLiteral("english"));
  }
  LanguageStartup();
  EXPECT_EQ(LanguageIndex(), LanguageEnglish);
}
} // namespace

namespace {
// Nothing stored: the system locale decides. QLocale::system() reads the environment
// once per process, so each locale runs in a child process of this test program.
TEST(LanguageStartupLocale, SystemLocaleChoosesTheBuiltInLanguage) {
  if (qEnvironmentVariableIsSet("QUOLT_STARTUP_EXPECT")) {
    TTempSettings empty;
    LanguageStartup();
    EXPECT_EQ(LanguageIndex(), qEnvironmentVariableIntValue("QUOLT_STARTUP_EXPECT"));
    return;
  }
  const struct {
    const char *locale;
    int expected;
  } cases[] = {
      {"de_DE.UTF-8", LanguageGerman}, {"en_US.UTF-8", LanguageEnglish}, {"fr_FR.UTF-8", LanguageEnglish}};
  for (const auto &c : cases) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
    env.insert(QStringLiteral("QUOLT_STARTUP_EXPECT"), QString::number(c.expected));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QStringLiteral("/proc/self/exe"),
        {QStringLiteral("--gtest_filter=LanguageStartupLocale.SystemLocaleChoosesTheBuiltInLanguage")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << c.locale << "\n" << child.readAll().toStdString();
  }
}
} // namespace
