/*
 * Checks the help of quolt-cli and quolt against two sources: the usage strings compiled into the
 * test through cliusage.h, and the commands and options written in README.md. The programs run as
 * child processes, so their real output and exit codes are compared. The README checks go one way:
 * an option the README names must appear in the help, while extra options in the help pass.
 */
#include "cli/cliusage.h"
#include "clirun.h"
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString Readme() {
  QFile file(QStringLiteral(QUOLT_SOURCE_DIR "/README.md"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

// The options a text names: --long ones and the short -o.
QSet<QString> OptionsIn(const QString &text) {
  // The look-behind rejects a dash that follows a word character or another dash, so "quolt-cli
  // --json" yields "--json" but not "-cli". Names hold lower-case letters and dashes only; a digit
  // or "=" ends the match.
  static const QRegularExpression option(QStringLiteral(R"((?<![\w-])(--?[a-z][a-z-]*))"));
  QSet<QString> options;
  for (const QRegularExpressionMatch &m : option.globalMatch(text))
    options << m.captured(1);
  return options;
}

void ExpectNamesEvery(const QString &help, const QSet<QString> &options, const QString &where) {
  const QSet<QString> named = OptionsIn(help);
  for (const QString &option : options)
    EXPECT_TRUE(named.contains(option)) << where.toStdString() << " lacks " << option.toStdString();
}

TEST(CliHelp, EachCommandHasItsPartOfTheOverallHelp) {
  const QString all = QString::fromUtf8(Cli({"--help"}).out);
  for (const QString &command : CliCommands()) {
    const QString usage = CommandUsage(command);
    const TRun help = Cli({command, "--help"});
    EXPECT_EQ(help.code, 0) << command.toStdString();
    EXPECT_EQ(QString::fromUtf8(help.out), usage);
    // The section from field 1 on drops the usage's first line, so the overall help must hold the
    // remaining lines verbatim and in one piece.
    EXPECT_TRUE(all.contains(usage.section(QLatin1Char('\n'), 1))) << command.toStdString();
    // Without its arguments a command refuses with its own part, so the
    // dispatcher knows every command the help lists.
    const TRun bare = Cli({command});
    EXPECT_EQ(bare.code, 2) << command.toStdString();
    EXPECT_TRUE(QString::fromUtf8(bare.err).endsWith(usage)) << bare.err.toStdString();
  }
  const TRun unknown = Cli({"frobnicate", "--help"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_TRUE(unknown.err.contains("unknown command \"frobnicate\"")) << unknown.err.toStdString();
}

// The README's command block, line by line, against each command's own help;
// what its notes mention against the overall help.
TEST(CliHelp, TheHelpNamesEveryCommandAndOptionTheReadmeDocuments) {
  const QString readme = Readme();
  const qsizetype from = readme.indexOf(QStringLiteral("## The command-line tool `quolt-cli`"));
  const qsizetype to = readme.indexOf(QStringLiteral("\n### "), from);
  // Fatal, because the text between these two positions feeds all that follows. The section has to
  // be followed by a "### " heading.
  ASSERT_TRUE(from >= 0 && to > from);
  const QString section = readme.mid(from, to - from);
  QMap<QString, QString> perCommand;
  QString command;
  // Field 1 between the fences is the first code block. A line that does not start with "quolt-cli
  // " belongs to the command above it, so options on continuation lines are counted too.
  for (const QString &line : section.section(QStringLiteral("```"), 1, 1).split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("quolt-cli ")))
      command = line.section(QLatin1Char(' '), 1, 1);
    perCommand[command] += line + QLatin1Char('\n');
  }
  // Whatever stands before the first command, including the rest of the opening fence's line, was
  // collected under the empty key.
  perCommand.remove(QString());
  ASSERT_GE(perCommand.size(), CliCommands().size());
  const QString all = QString::fromUtf8(Cli({"--help"}).out);
  for (auto it = perCommand.cbegin(); it != perCommand.cend(); ++it) {
    // "quolt-cli --version", "quolt-cli COMMAND --help": the overall help's own lines.
    const bool overall = it.key().startsWith(QLatin1Char('-')) || it.key() == it.key().toUpper();
    EXPECT_TRUE(overall || CliCommands().contains(it.key())) << it.key().toStdString();
    const QString help = overall ? all : QString::fromUtf8(Cli({it.key(), "--help"}).out);
    ExpectNamesEvery(help, OptionsIn(it.value()), QStringLiteral("quolt-cli ") + it.key() + " --help");
  }
  // This takes the whole section, prose and code block alike, so an option mentioned only in a
  // note is covered as well.
  ExpectNamesEvery(all, OptionsIn(section), QStringLiteral("quolt-cli --help"));
}

#ifdef QUOLT_APP
TEST(CliHelp, TheWindowedProgramsHelpNamesEveryOptionTheReadmeDocuments) {
  // The space after "quolt" keeps `quolt-cli ...` snippets out.
  static const QRegularExpression snippet(QStringLiteral("`quolt ([^`]*)`"));
  QString usages;
  for (const QRegularExpressionMatch &m : snippet.globalMatch(Readme()))
    usages += m.captured(1) + QLatin1Char('\n');
  // Without this an unmatched README would leave no options to look for, and the test would pass
  // without checking anything.
  ASSERT_TRUE(usages.contains(QStringLiteral("--render")));
  const TRun help = RunProgram(QStringLiteral(QUOLT_APP), {"--help"});
  EXPECT_EQ(help.code, 0);
  ExpectNamesEvery(QString::fromUtf8(help.out), OptionsIn(usages), QStringLiteral("quolt --help"));
}
#endif

} // namespace
