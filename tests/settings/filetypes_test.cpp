/*
 * Checks how the program enters its file types with the desktop. RegisterFileTypes writes a
 * desktop entry and a MIME description below XDG_DATA_HOME, SystemDataFolders and
 * SystemDesktopEntry look for an entry installed for the whole system, and DesktopExecLine quotes
 * the program path. The fixture points the variable at a temporary folder, and the tests read the
 * written files back from there. Environment variables belong to the whole process, hence the
 * saving and restoring.
 */
#include "settings/filetypes.h"
#include "testsupport.h"
#include <QXmlStreamReader>

namespace {
QString ReadAll(const QString &path) {
  QFile file(path);
  // A failed open is recorded and the test goes on with an empty text. The ASSERT macros return
  // without a value, so they cannot be used in this function.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Sets XDG_DATA_HOME to a temporary folder for the test and restores it afterwards.
class FileTypesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_old = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array for an unset variable and for an empty one, so TearDown needs
    // this flag to tell the two apart.
    m_hadOld = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
  }
  void TearDown() override {
    if (m_hadOld)
      qputenv("XDG_DATA_HOME", m_old);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  QTemporaryDir m_data;
  QByteArray m_old;
  bool m_hadOld = false;
};

TEST_F(FileTypesTest, WritesDesktopEntryAndMimeTypes) {
  ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/opt/Quolt Apps/quolt")));
  const QString desktop = ReadAll(m_data.path() + QStringLiteral("/applications/quolt.desktop"));
  EXPECT_TRUE(desktop.startsWith(QStringLiteral("[Desktop Entry]\n")));
  EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=\"/opt/Quolt Apps/quolt\" %f\n")));
  EXPECT_TRUE(desktop.contains(
      QStringLiteral("\nMimeType=application/x-quolt;application/x-quolt-containertypes;\n")));

  QXmlStreamReader xml(ReadAll(m_data.path() + QStringLiteral("/mime/packages/quolt.xml")));
  QStringList seen;
  QString type;
  // The type is remembered until the next mime-type element, so that the comment and glob inside
  // it can be listed under its name.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("mime-type"))
      type = xml.attributes().value(QLatin1String("type")).toString();
    else if (xml.name() == QLatin1String("glob"))
      seen << type + QLatin1Char(' ') + xml.attributes().value(QLatin1String("pattern")).toString();
    else if (xml.name() == QLatin1String("comment"))
      seen << type + QLatin1Char(' ') + xml.readElementText();
  }
  // The loop also ends at malformed XML, and only this check tells that from a proper end.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(seen, QStringList({QStringLiteral("application/x-quolt Container Load File"),
                               QStringLiteral("application/x-quolt *.quolt"),
                               QStringLiteral("application/x-quolt-containertypes Containertypes File"),
                               QStringLiteral("application/x-quolt-containertypes *.containertypes")}));

  // Each start rewrites the registration: a moved program repairs its entry.
  ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/usr/bin/quolt")));
  EXPECT_TRUE(ReadAll(m_data.path() + QStringLiteral("/applications/quolt.desktop"))
                  .contains(QStringLiteral("\nExec=\"/usr/bin/quolt\" %f\n")));
}

// The user's registration is the packaged files, with Exec naming this copy.
TEST_F(FileTypesTest, UserFilesAreThePackagedOnesWithThisProgram) {
  ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/opt/q/quolt")));
  const QString packaged = QStringLiteral(QUOLT_SOURCE_DIR "/data/desktop/");
  QString entry = ReadAll(packaged + QStringLiteral("quolt.desktop"));
  // If the packaged line ever reads differently, the replacement below changes nothing; this stops
  // the test first and shows why.
  ASSERT_TRUE(entry.contains(QStringLiteral("\nExec=quolt %f\n")));
  entry.replace(QStringLiteral("\nExec=quolt %f\n"), QStringLiteral("\nExec=\"/opt/q/quolt\" %f\n"));
  EXPECT_EQ(ReadAll(m_data.path() + QStringLiteral("/applications/quolt.desktop")), entry);
  EXPECT_EQ(ReadAll(m_data.path() + QStringLiteral("/mime/packages/quolt.xml")),
            ReadAll(packaged + QStringLiteral("quolt.xml")));
}

TEST_F(FileTypesTest, SystemEntryIsLookedUpInTheSystemDataFolders) {
  const QByteArray old = qgetenv("XDG_DATA_DIRS");
  const bool hadOld = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
  // Relative and empty parts are dropped, a closing slash is cut, and /usr/share is appended where
  // the list lacks it. When no usable part is left, both standard folders are taken.
  const struct {
    const char *dirs;
    QStringList folders;
  } cases[] = {
      {"", {"/usr/local/share", "/usr/share"}},
      {"relative:also/relative", {"/usr/local/share", "/usr/share"}},
      {"/opt/share/:/usr/share", {"/opt/share", "/usr/share"}},
      {"/a:rel::/b", {"/a", "/b", "/usr/share"}},
  };
  for (const auto &c : cases) {
    qputenv("XDG_DATA_DIRS", c.dirs);
    // Does not end the test on failure, so the code below the loop still gets to restore the
    // variable, which the fixture does not cover.
    EXPECT_EQ(SystemDataFolders(), c.folders) << c.dirs;
  }
  if (hadOld)
    qputenv("XDG_DATA_DIRS", old);
  else
    qunsetenv("XDG_DATA_DIRS");

  const QString missing = m_data.path() + QStringLiteral("/missing");
  EXPECT_EQ(SystemDesktopEntry({missing, m_data.path()}), QString());
  // Makes quolt.desktop itself a folder: an entry with the right name that must not be taken for
  // the file.
  ASSERT_TRUE(QDir().mkpath(m_data.path() + QStringLiteral("/applications/quolt.desktop/not-a-file")));
  EXPECT_EQ(SystemDesktopEntry({m_data.path()}), QString());
  QTemporaryDir system;
  ASSERT_TRUE(QDir().mkpath(system.path() + QStringLiteral("/applications")));
  WriteTestFile(system, QStringLiteral("applications/quolt.desktop"), "[Desktop Entry]\n");
  EXPECT_EQ(SystemDesktopEntry({missing, m_data.path(), system.path()}),
            system.path() + QStringLiteral("/applications/quolt.desktop"));
}

TEST_F(FileTypesTest, ExecLineQuotesEveryReservedCharacter) {
  // Two layers of escaping meet here. Inside the quotes a reserved character needs a backslash,
  // and the entry's string value doubles that backslash, so a dollar sign gets two in front and a
  // single backslash becomes four. A line break is escaped only once, as a backslash and an n. A
  // percent sign is doubled, or the "%f" in the folder name would be read as a field code.
  struct TCase {
    const char *path;
    const char *exec;
  } cases[] = {
      {"/opt/q", R"("/opt/q" %f)"},
      {"/opt/a b/q", R"("/opt/a b/q" %f)"},
      {"/opt/$HOME/q", R"("/opt/\\$HOME/q" %f)"},
      {"/opt/`id`/q", R"("/opt/\\`id\\`/q" %f)"},
      {"/opt/say\"hi\"/q", R"("/opt/say\\"hi\\"/q" %f)"},
      {"/opt/back\\slash/q", R"("/opt/back\\\\slash/q" %f)"},
      {"/opt/100%f/q", R"("/opt/100%%f/q" %f)"},
      {"/opt/line\nbreak/q", R"("/opt/line\nbreak/q" %f)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DesktopExecLine(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
  // A relative program path is made absolute.
  EXPECT_TRUE(DesktopExecLine(QStringLiteral("quolt")).startsWith(QStringLiteral("\"/")));
}

TEST_F(FileTypesTest, UnwritableDataFolderIsIgnored) {
  // A regular file in place of the folder stops the writing even for root, whom missing
  // permissions would not hold back.
  const QString blocker = WriteTestFile(m_data, QStringLiteral("file"), "not a folder");
  qputenv("XDG_DATA_HOME", blocker.toUtf8());
  EXPECT_FALSE(RegisterFileTypes(QStringLiteral("/usr/bin/quolt")));
}
} // namespace
