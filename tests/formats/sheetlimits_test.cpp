/*
 * Drives the sheet readers and writers to their limits: a bad cell must give a short error, a
 * column number out of range is refused, and a text too long for a cell is cut with a warning.
 * ErrorOf turns a thrown error into its text, so the first two tests can examine the message
 * itself. The last test changes one item of a shared sample list, exports it, restores it for the
 * next kind and reads the file back.
 */
#include "formats/packinglistcsv.h"
#include "formats/spreadsheetfiles.h"
#include "formats/xlsxreader.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "samplelist.h"
#include "xlsxbuilder.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The message of the error action throws; empty when none.
template <class F> QString ErrorOf(F action) {
  // Catches EQuoltError alone; another exception type passes through and fails the calling test.
  try {
    action();
  } catch (const EQuoltError &e) {
    return e.Message();
  }
  return QString();
}

// Whatever a cell holds, a message quotes a short beginning of it.
TEST(SheetLimits, MessagesQuoteAShortExcerptOfACell) {
  QTemporaryDir dir;
  // The letters are neither a number nor a cell reference; the 300 nines look like a whole number
  // but overflow every integer type.
  const QByteArray longText(8000, 'w'), digits(300, '9');
  const struct {
    const char *name;
    std::function<void()> read;
  } cases[] = {
      {"csv width",
       [&] {
         TPackingList l;
         ReadPackingListCsv("Quantity,Width\n1," + longText + "\n", l, 0, 1);
       }},
      {"csv quantity",
       [&] {
         TPackingList l;
         ReadPackingListCsv("Quantity,Width\n" + digits + ",1\n", l, 0, 1);
       }},
      {"xlsx number",
       [&] {
         ReadXlsxBytes(XlsxWithSheet(dir.filePath("n.xlsx"), "<row><c><v>" + longText + "</v></c></row>"));
       }},
      {"xlsx reference",
       [&] {
         ReadXlsxBytes(
             XlsxWithSheet(dir.filePath("r.xlsx"), "<row><c r=\"" + longText + "\"><v>1</v></c></row>"));
       }},
      {"xlsx row",
       [&] { ReadXlsxBytes(XlsxWithSheet(dir.filePath("w.xlsx"), "<row r=\"" + longText + "\"/>")); }},
      {"sheet name",
       [&] {
         // The name asked for is one character longer than the sheet's, so nothing matches and
         // both names are long enough to flood a message.
         TWorkbook book;
         book.AddSheet(QString(longText));
         ChooseSheet(book, QString(longText + 'x'));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString message = ErrorOf(c.read);
    ASSERT_FALSE(message.isEmpty());
    // The bound covers the whole message, so quoting the 8000 characters uncut would break it; the
    // ellipsis below shows that the text was shortened, not left out.
    EXPECT_LT(message.size(), 300) << message.toStdString();
    EXPECT_TRUE(message.contains(QChar(0x2026))) << message.toStdString();
  }
}

// Columns count from 1: 0 is refused as 1001 is, an empty column is none.
TEST(SheetLimits, ColumnZeroIsRefused) {
  const QStringList titles = {QStringLiteral("Quantity"), QStringLiteral("Width")};
  TCsvColumns columns = PresetColumns(titles);
  // Indices held in the columns count from 0, while numbers in a map count from 1.
  ASSERT_EQ(columns.Quantity, 0);
  for (const char *bad : {"quantity=0", "width=00", "quantity=1001"}) {
    const QString message = ErrorOf([&] { ApplyColumnMap(QLatin1String(bad), titles, columns); });
    EXPECT_FALSE(message.isEmpty()) << bad;
  }
  EXPECT_TRUE(ErrorOf([&] {
                ApplyColumnMap(QStringLiteral("quantity=0"), titles, columns);
              }).contains(QLatin1String("from 1")));
  // The refused maps left the earlier choice in place; an empty value, by contrast, clears it to
  // -1.
  EXPECT_EQ(columns.Quantity, 0);
  ApplyColumnMap(QStringLiteral("quantity="), titles, columns);
  EXPECT_EQ(columns.Quantity, -1);
}

// A description longer than a cell is cut in every kind, and the export says so.
TEST(SheetLimits, ExportsSayWhenTextsAreCut) {
  QTemporaryDir dir;
  TPackingList list;
  FillSample(list);
  for (const char *kind : {"csv", "xls", "xlsx"}) {
    SCOPED_TRACE(kind);
    const QString file = dir.filePath(QStringLiteral("list.%1").arg(QLatin1String(kind)));
    QStringList warnings;
    const auto collect = [&](const QString &, const QString &text) { warnings << text; };
    ExportPackingList(list, file, 0, 1, collect);
    // The unchanged sample is the control: a warning here would not come from a cut text.
    EXPECT_TRUE(warnings.isEmpty());
    list[1]->Description = QStringLiteral("d").repeated(40000);
    ExportPackingList(list, file, 0, 1, collect);
    // Put back at once, because the next kind starts with an export that must give no warning.
    list[1]->Description = QStringLiteral("Pallet");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(file) && warnings[0].contains(QLatin1String("32767")))
        << warnings[0].toStdString();
    // QByteArray compares the characters; two const char pointers would compare addresses.
    if (kind == QByteArray("xls"))
      continue; // the reading library fails on texts this long (see the README)
    TPackingList back;
    ReadPackingListFile(file, back, 0, 1);
    ASSERT_EQ(back.Count(), list.Count());
    EXPECT_EQ(back[1]->Description.size(), TSheet::MaxTextLength);
  }
}

} // namespace
