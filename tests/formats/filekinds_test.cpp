/*
 * Checks that a file's extension decides how it is listed, read and written. The first two tests
 * cover the lookup by name and the filter texts for the dialogs, the last one writes a sample plan
 * to a temporary folder through the common entry points. Refusals arrive as EQuoltError.
 */
#include "formats/filekinds.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "samplelist.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileKinds, ByExtensionCaseIgnored) {
  // The flags are independent: .quolt is known but not foreign, .ptn is foreign but no
  // spreadsheet, and an unknown extension answers no to all three.
  const struct {
    const char *name;
    bool known, foreign, sheet;
  } cases[] = {{"a.quolt", true, false, false}, {"a.QUOLT", true, false, false},
               {"a.xlsx", true, true, true},    {"a.Xls", true, true, true},
               {"a.csv", true, true, true},     {"a.ptn", true, true, false},
               {"a.0LL", true, true, false},    {"a.html", true, true, false},
               {"a.xml", false, false, false},  {"noextension", false, false, false}};
  for (const auto &c : cases) {
    const QString name = QString::fromLatin1(c.name);
    EXPECT_EQ(FileKindOf(name) != nullptr, c.known) << c.name;
    EXPECT_EQ(IsForeignKind(name), c.foreign) << c.name;
    EXPECT_EQ(IsSpreadsheetKind(name), c.sheet) << c.name;
  }
}

TEST(FileKinds, DialogFiltersComeFromTheTable) {
  const QStringList open = OpenFilters();
  ASSERT_FALSE(open.isEmpty());
  EXPECT_EQ(open.first(), QStringLiteral("All known Formats (*.quolt *.xlsx *.xls *.csv *.ptn *.0ll)"));
  EXPECT_TRUE(open.contains(QStringLiteral("Packing Pattern File (*.ptn)")));
  const QStringList save = SaveFilters();
  EXPECT_EQ(save.first(), QStringLiteral("Quolt! Container File (*.quolt)"));
  // Pattern files can be opened but not written, so no save filter may mention them.
  EXPECT_EQ(save.filter(QStringLiteral("ptn")).size(), 0);
  EXPECT_EQ(WritableExtensions(), QStringLiteral(".quolt, .xlsx, .xls, .csv, .html"));
}

// Writing by kind: a plan saves, a sheet only exports, a read-only kind is
// refused with the file named and nothing written.
TEST(FileKinds, WriteByKind) {
  QTemporaryDir dir;
  TDocument doc;
  FillSample(doc.PackingList);
  EXPECT_TRUE(WriteDocumentByKind(doc, dir.filePath(QStringLiteral("plan.quolt")), 0, 1));
  // False does not mean failure here: the list was written, as reading it back below shows, but
  // the plan does not count as saved.
  EXPECT_FALSE(WriteDocumentByKind(doc, dir.filePath(QStringLiteral("list.csv")), 0, 1));
  TDocument back;
  TLibraries libraries;
  ReadDocumentByKind(dir.filePath(QStringLiteral("list.csv")), back, libraries);
  EXPECT_EQ(back.PackingList.Count(), doc.PackingList.Count());
  const QString pattern = dir.filePath(QStringLiteral("load.ptn"));
  try {
    WriteDocumentByKind(doc, pattern, 0, 1);
    FAIL() << "a pattern file was written";
  } catch (const EQuoltError &e) {
    EXPECT_TRUE(e.Message().contains(pattern)) << e.Message().toStdString();
  }
  // The refusal has to come before the file is created, or an empty file would be left behind.
  EXPECT_FALSE(QFileInfo::exists(pattern));
}

} // namespace
