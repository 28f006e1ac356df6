/*
 * Writes packing lists and sheets as csv, xls and xlsx and checks what comes back, through the
 * program's own readers and through independent tools. Most tests export a sample list into the
 * fixture's temporary folder, read it into a second list under different units, and compare the
 * two. Others build sheets or raw workbook parts by hand to reach column mapping, cell kinds, size
 * bounds and damaged input, where an EQuoltError is the expected result. The default locale is
 * shared by the whole process, so tests may change it and the fixture resets it afterwards.
 */
#include "formats/spreadsheetfiles.h"
#include "formats/xlsexport.h"
#include "formats/xlsreader.h"
#include "formats/xlsxreader.h"
#include "model/errors.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "readback.h"
#include "samplelist.h"
#include "settings/units.h"
#include "xlsxbuilder.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One combination of export settings. The two factors turn a tolerance given in the export's unit
// into millimetres and kilograms, in which the lists hold their values.
struct TUnits {
  int lengthUnit, weightUnit;
  const char *locale;
  double mmPerUnit, kgPerUnit;
};
// Metric, then inches and pounds, then metric again under a locale with a decimal comma, which
// must not disturb the numbers in the file.
const TUnits kUnits[] = {
    {0, 1, "en_US", 1, 1}, {3, 3, "en_US", 25.4, kKilogramsPerPound}, {0, 1, "de_DE", 1, 1}};
// Each kind is also the file name's extension, which is all that tells the export and the import
// which format is meant.
const char *const kKinds[] = {"csv", "xls", "xlsx"};

class Spreadsheet : public testing::Test {
protected:
  // Without this a German default set by one test would carry over into the next.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  QString Path(const QString &name) const { return m_dir.filePath(name); }
  QTemporaryDir m_dir;
};

TEST_F(Spreadsheet, RoundTripsEveryKindInEveryUnit) {
  for (const char *kind : kKinds)
    for (const TUnits &u : kUnits) {
      SCOPED_TRACE(testing::Message()
                   << kind << " " << u.lengthUnit << "/" << u.weightUnit << " " << u.locale);
      QLocale::setDefault(QLocale(QString::fromLatin1(u.locale)));
      // Both lists are new in each round, since reading adds items to the list it is given.
      TPackingList list, back;
      FillSample(list);
      const QString file = Path(QStringLiteral("list.%1").arg(QLatin1String(kind)));
      ExportPackingList(list, file, u.lengthUnit, u.weightUnit);
      // The reader's own units differ: the titles decide.
      ReadPackingListFile(file, back, 1, 0);
      // The tolerance is a hundredth of the export's unit: 0.254 mm for inches. Had the reader
      // used its own centimetres, the box's 1200.5 mm would come back as 12005 mm and fail.
      ExpectReadBack(list, back, 0.01 * u.mmPerUnit, 0.01 * u.kgPerUnit);
      EXPECT_TRUE(QDir(m_dir.path())
                      .entryList(QDir::Files | QDir::Hidden, QDir::Name)
                      .filter(QRegularExpression("^\\."))
                      .isEmpty())
          << "a temporary file stayed";
    }
}

// "Must be on top" and the load-bearing limit survive every kind: the flag
// in the restrictions text, the limit in its own column (empty: no limit,
// 0: not stackable), in the user's weight unit.
TEST_F(Spreadsheet, TopmostAndLoadLimitRoundTrip) {
  for (const char *kind : kKinds)
    for (const TUnits &u : kUnits) {
      SCOPED_TRACE(testing::Message()
                   << kind << " " << u.lengthUnit << "/" << u.weightUnit << " " << u.locale);
      QLocale::setDefault(QLocale(QString::fromLatin1(u.locale)));
      TPackingList list, back;
      FillSample(list);
      // The box loses its other flags, while the pallet below keeps NoTilt and NoTurn beside the
      // new one, so the restrictions text is tested with one entry and with three.
      list[0]->Flags = TopMost;
      list[0]->MaxLoadOnTop = 0;
      list[1]->Flags |= TopMost;
      list[2]->MaxLoadOnTop = 150.5f;
      const QString file = Path(QStringLiteral("limits.%1").arg(QLatin1String(kind)));
      ExportPackingList(list, file, u.lengthUnit, u.weightUnit);
      ReadPackingListFile(file, back, 1, 0);
      ExpectReadBack(list, back, 0.01 * u.mmPerUnit, 0.01 * u.kgPerUnit);
      ASSERT_EQ(back.Count(), 4);
      EXPECT_TRUE(back[0]->HasFlag(TopMost));
      EXPECT_EQ(back[0]->MaxLoadOnTop, 0);
      // The light item never had a limit. Its cell is empty in a column that the other items
      // caused to be written, and must not turn into 0, which means not stackable.
      EXPECT_FALSE(back[3]->HasLoadLimit());
    }
}

// Every value reads back as the same float in every unit and kind, however
// small against the unit (0.4 kg in t, 0.1 kg on top: not "not stackable").
TEST_F(Spreadsheet, EveryValueReadsBackExactlyInEveryUnit) {
  // The values are picked to lose digits easily: 4/3 has no finite decimal form, and a limit of
  // 0.001 kg is only 0.000001 in tonnes, which a fixed number of decimals would round to 0.
  TPackingList list;
  const struct {
    float width, depth, height, weight, maxLoadOnTop;
  } values[] = {{1234.5f, 1200.3f, 25.4f, 0.4f, 0.1f},
                {0.7f, 99999.9f, 3.14159f, 12345.67f, 0.001f},
                {4.0f / 3, 2330, 2389.01f, 0.003f, 99999.99f}};
  for (const auto &v : values) {
    auto *item = new TPackingListItem(&list);
    item->Width = v.width, item->Depth = v.depth, item->Height = v.height;
    item->Weight = v.weight, item->MaxLoadOnTop = v.maxLoadOnTop;
    item->SetQuantity(1);
  }
  for (const char *kind : kKinds)
    for (int lengthUnit = 0; lengthUnit < LengthUnitCount; ++lengthUnit)
      for (int weightUnit = 0; weightUnit < WeightUnitCount; ++weightUnit) {
        SCOPED_TRACE(testing::Message() << kind << " " << lengthUnit << "/" << weightUnit);
        // Odd weight units run under the German locale and even ones under the English, so both
        // decimal signs occur without doubling the number of rounds.
        QLocale::setDefault(QLocale(weightUnit % 2 ? QLocale::German : QLocale::English));
        const QString file = Path(QStringLiteral("exact.%1").arg(QLatin1String(kind)));
        ExportPackingList(list, file, lengthUnit, weightUnit);
        TPackingList back;
        ReadPackingListFile(file, back, 1, 0);
        ASSERT_EQ(back.Count(), list.Count());
        for (int i = 0; i < list.Count(); ++i) {
          // Compared without a tolerance, unlike the round trips above: the cell must hold enough
          // digits for the conversion back to reach the same float.
          EXPECT_EQ(back[i]->Width, list[i]->Width) << i;
          EXPECT_EQ(back[i]->Depth, list[i]->Depth) << i;
          EXPECT_EQ(back[i]->Height, list[i]->Height) << i;
          EXPECT_EQ(back[i]->Weight, list[i]->Weight) << i;
          EXPECT_EQ(back[i]->MaxLoadOnTop, list[i]->MaxLoadOnTop) << i;
        }
      }
}

TEST_F(Spreadsheet, LoadLimitColumnOnlyWhenAnItemHasALimit) {
  TPackingList list;
  FillSample(list);
  // Ten columns are written in any case; an optional one follows them, at index 10.
  EXPECT_EQ(PackingListToSheet(list, 0, 1).Rows.first().size(), 10);
  list[3]->MaxLoadOnTop = 25;
  const TSheet sheet = PackingListToSheet(list, 0, 2);
  ASSERT_EQ(sheet.Rows.first().size(), 11);
  EXPECT_EQ(sheet.CellText(0, 10), QStringLiteral("Max. Load on Top t"));
  // Row 0 holds the titles, so item i stands in row i + 1. The first item has no limit and an
  // empty cell; the fourth, in row 4, has 25 kg, which is 0.025 t.
  EXPECT_EQ(sheet.CellText(1, 10), QString());
  EXPECT_DOUBLE_EQ(sheet.Cell(4, 10).toDouble(), 0.025);
  // A column of another sheet, mapped by name, in the title's unit.
  TSheet other;
  const QStringList titles = {QStringLiteral("Qty"), QStringLiteral("Width mm"), QStringLiteral("Depth mm"),
                              QStringLiteral("Height mm"), QStringLiteral("Stack limit lb")};
  for (int c = 0; c < titles.size(); ++c)
    other.SetCell(0, c, titles[c]);
  const QVariantList row = {2.0, 100.0, 100.0, 100.0, 10.0};
  for (int c = 0; c < row.size(); ++c)
    other.SetCell(1, c, row[c]);
  TCsvColumns columns = PresetColumns(SheetTitles(other));
  // One field is mapped by title, regardless of case, the other by number: 5 counts from 1 and
  // means index 4, the stack limit.
  ApplyColumnMap(QStringLiteral("quantity=qty,maxloadontop=5"), SheetTitles(other), columns);
  TPackingList read;
  ReadPackingListSheet(other, read, 0, 1, &columns);
  ASSERT_EQ(read.Count(), 1);
  // The call passes kilograms as the unit, but the title ends in lb, so 10 becomes about 4.536 kg.
  EXPECT_NEAR(read[0]->MaxLoadOnTop, 10 * kKilogramsPerPound, 1e-4);
}

// The stop survives every kind in a column of its own, written only when an
// item has a stop other than the first; a sheet's "Entladestelle" column is
// read too, an empty cell is stop 1, and a stop that is no whole number from
// 1 to kStopCap names its row.
TEST_F(Spreadsheet, StopRoundTripAndBadStops) {
  for (const char *kind : kKinds) {
    SCOPED_TRACE(kind);
    TPackingList list, back;
    FillSample(list);
    list[1]->Stop = 3;
    // The highest stop allowed has to pass as well; the cases below refuse 1000.
    list[3]->Stop = kStopCap;
    const QString file = Path(QStringLiteral("stops.%1").arg(QLatin1String(kind)));
    ExportPackingList(list, file, 0, 1);
    ReadPackingListFile(file, back, 0, 1);
    ExpectReadBack(list, back, 0.01, 0.01);
  }
  TPackingList list;
  FillSample(list);
  list[0]->Stop = 2;
  // No item has a load limit here, so the stop takes the first place after the ten fixed columns.
  EXPECT_EQ(PackingListToSheet(list, 0, 1).CellText(0, 10), QStringLiteral("Stop"));

  // A cell may arrive as a number or as text, so both forms appear among the accepted and the
  // refused values.
  struct TCase {
    QVariant cell;
    int stop; // 0: refused
  } const cases[] = {{QVariant(), 1},       {QVariant(4.0), 4},       {QStringLiteral(" 7 "), 7},
                     {QVariant(0.0), 0},    {QVariant(2.5), 0},       {QStringLiteral("second"), 0},
                     {QVariant(1000.0), 0}, {QStringLiteral("-1"), 0}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.cell.toString().toStdString());
    TSheet sheet;
    const QStringList titles = {QStringLiteral("Qty"), QStringLiteral("Width mm"), QStringLiteral("Depth mm"),
                                QStringLiteral("Height mm"), QStringLiteral("Entladestelle")};
    const QVariantList row = {2.0, 100.0, 100.0, 100.0, c.cell};
    for (int i = 0; i < titles.size(); ++i)
      sheet.SetCell(0, i, titles[i]), sheet.SetCell(1, i, row[i]);
    TPackingList read;
    // Other cells of the row are valid, so the stop alone can cause the error.
    if (c.stop == 0) {
      EXPECT_THROW(ReadPackingListSheet(sheet, read, 0, 1), EQuoltError);
      continue;
    }
    ReadPackingListSheet(sheet, read, 0, 1);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read[0]->Stop, c.stop);
  }
}

// Tools that know nothing of ours read the exported workbooks.
TEST_F(Spreadsheet, IndependentReadersSeeTitlesAndValues) {
  TPackingList list;
  FillSample(list);
  struct TReader {
    const char *kind, *program;
    QStringList args;
  } readers[] = {
      // The system's programs, which the set-up script installs with openpyxl:
      // another python3 on the PATH may lack it and check nothing.
      {"xls", "/usr/bin/xls2csv", {QStringLiteral("-d"), QStringLiteral("utf-8")}},
      {"xlsx",
       "/usr/bin/python3",
       {QStringLiteral("-c"), QStringLiteral("import sys, openpyxl\n"
                                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "print(ws.title)\n"
                                             "for row in ws.iter_rows(values_only=True): print(','.join('' "
                                             "if v is None else str(v) for v in row))\n")}},
  };
  for (const TReader &r : readers) {
    SCOPED_TRACE(r.kind);
    const QString file = Path(QStringLiteral("list.%1").arg(QLatin1String(r.kind)));
    ExportPackingList(list, file, 0, 1);
    // A missing program fails the test instead of skipping it, so the check cannot quietly stop
    // running.
    ASSERT_TRUE(QFileInfo(QLatin1String(r.program)).isExecutable())
        << r.program << " is missing after set-up";
    QProcess p;
    // The file goes last: xls2csv expects it after its options, and Python started with -c hands
    // it to the script as sys.argv[1].
    p.start(QLatin1String(r.program), QStringList(r.args) << file);
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The cylinder is expected under the word Barrel, the one the export writes for that shape.
    for (const char *expected :
         {"Quantity", "Description", "Shape", "Width mm", "Depth mm", "Height mm", "Weight kg",
          "Handling Restrictions", "IMCO Class", "UN Number", "1200.5", "250.25", "12000", "Pallet", "Barrel",
          "cannot be turned, cannot be tilted", "must stand on floor", "1203"})
      EXPECT_TRUE(out.contains(QLatin1String(expected))) << expected << " missing in\n" << out.toStdString();
    // Kept out of the loop above, because QLatin1String would take each UTF-8 byte of the umlauts
    // for a character of its own.
    EXPECT_TRUE(out.contains(QStringLiteral("Größe"))) << out.toStdString();
    // Only the Python script prints the sheet's name, as its first line.
    if (r.kind == QByteArray("xlsx")) {
      EXPECT_TRUE(out.startsWith(QLatin1String("Quolt\n")));
    }
  }
}

// A workbook too large for the header's own sector table, with texts that
// run over several records, reads back whole.
TEST_F(Spreadsheet, LargeXlsReadsBack) {
  TSheet sheet;
  sheet.Name = QStringLiteral("Big");
  const QString longText = QStringLiteral("Ä").repeated(8000);
  // The most rows an xls sheet can hold; the end of the test adds one more.
  const int rows = 65536;
  for (int r = 0; r < rows; ++r) {
    // Each number follows from its row and column, so a misplaced cell shows. The quarter is exact
    // in binary, which allows comparing without a tolerance.
    for (int c = 0; c < 8; ++c)
      sheet.SetCell(r, c, r * 10.0 + c + 0.25);
    sheet.SetCell(r, 8, QStringLiteral("text %1").arg(r % 1000));
  }
  sheet.SetCell(1, 9, longText);
  const QString file = Path(QStringLiteral("big.xls"));
  WriteXls(sheet, file);
  // The header has room for 109 table sectors, each with 128 entries for sectors of 512 bytes:
  // 7,143,424 bytes in all. A smaller file would not need the table's extension, and the test
  // would miss it.
  EXPECT_GT(QFileInfo(file).size(), 109 * 128 * 512);
  const TWorkbook book = ReadXlsFile(file);
  ASSERT_EQ(book.Sheets.size(), 1);
  const TSheet &back = book.Sheets[0];
  EXPECT_EQ(back.Name, QStringLiteral("Big"));
  ASSERT_EQ(back.Rows.size(), rows);
  // Samples the first row, the one with the long text, one from the middle and the last; comparing
  // all 65536 would add little.
  for (int r : {0, 1, 4097, rows - 1}) {
    EXPECT_EQ(back.Cell(r, 7).toDouble(), r * 10.0 + 7.25);
    EXPECT_EQ(back.Cell(r, 8).toString(), QStringLiteral("text %1").arg(r % 1000));
  }
  EXPECT_EQ(back.Cell(1, 9).toString(), longText);

  // The reading library faults on a text of 20,000 characters among many:
  // the fault ends its child process, not ours (under the sanitizers the
  // child's report shows in the log).
  sheet.SetCell(1, 9, QStringLiteral("Ä").repeated(20000));
  WriteXls(sheet, file);
  // Either outcome passes: a workbook with all its rows, or an error that calls the file damaged.
  // What must not happen is that the fault ends this process.
  try {
    const TWorkbook cut = ReadXlsFile(file);
    EXPECT_EQ(cut.Sheets[0].Rows.size(), rows);
  } catch (const EQuoltError &e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("damaged"))) << e.Message().toStdString();
  }

  // Row index 65536 is the 65537th row. WriteXls has just accepted the same sheet without it, so
  // the row is what gets refused.
  sheet.SetCell(rows, 0, 1.0);
  EXPECT_THROW(SheetToXls(sheet), EQuoltError);
}

TEST_F(Spreadsheet, XlsxCellsOfEveryKind) {
  // Row 1 leaves out B1 and the sheet leaves out row 2, so positions must come from the
  // references. Cells without a reference follow the one before: the two at the start of row 3 are
  // A3 and B3.
  const QByteArray bytes = XlsxWithSheet(
      Path(QStringLiteral("kinds.xlsx")),
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
      "t=\"inlineStr\"><is><t>in</t><t>line</t></is></c></row>"
      "<row r=\"3\"><c t=\"b\"><v>1</v></c><c><v>1.5E3</v></c><c r=\"AA3\" t=\"str\"><v>formula</v></c>"
      "<c r=\"AB3\" s=\"1\"/></row>",
      "<sst><si><t>zero</t></si><si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>x</t></rPh></si></sst>");
  const TWorkbook book = ReadXlsxBytes(bytes);
  ASSERT_EQ(book.Sheets.size(), 1);
  const TSheet &s = book.Sheets[0];
  EXPECT_EQ(s.Name, QStringLiteral("One"));
  // Shared string 1 is made of two runs, "ri" and "ch", which are joined; the phonetic hint "x" is
  // not part of the text.
  EXPECT_EQ(s.Cell(0, 0), QVariant(QStringLiteral("rich")));
  EXPECT_EQ(s.Cell(0, 2), QVariant(QStringLiteral("inline")));
  EXPECT_EQ(s.Cell(2, 0), QVariant(1.0));
  EXPECT_EQ(s.Cell(2, 1), QVariant(1500.0));
  // AA is 1 * 26 + 1 = 27 counted from 1, hence index 26.
  EXPECT_EQ(s.Cell(2, 26), QVariant(QStringLiteral("formula")));
  EXPECT_EQ(s.Rows[2].size(), 27); // the empty formatted cell adds nothing
  // The absent second row still counts as an empty one, otherwise row 3 would move up.
  EXPECT_EQ(s.Rows.size(), 3);
}

// Broken and hostile workbooks: a clear error, nothing worse.
TEST_F(Spreadsheet, HostileWorkbooksAreRefused) {
  // Each case breaks one thing and names a fragment of the message it must cause, so that an error
  // for another reason does not pass. ZZZ, for example, is column 18278, beyond the 16384 that
  // xlsx allows, and A0 is no reference because rows count from 1.
  struct TCase {
    const char *name;
    QByteArray sheetData, strings;
    const char *message;
  } cases[] = {
      {"string index", "<row><c t=\"s\"><v>7</v></c></row>", "<sst><si><t>a</t></si></sst>", "out of range"},
      {"negative index", "<row><c t=\"s\"><v>-1</v></c></row>", "<sst/>", "out of range"},
      {"far row", "<row><c r=\"A2000000\"><v>1</v></c></row>", "<sst/>", "rows"},
      {"far column", "<row><c r=\"ZZZ1\"><v>1</v></c></row>", "<sst/>", "columns"},
      {"bad reference", "<row><c r=\"A0\"><v>1</v></c></row>", "<sst/>", "reference"},
      {"long reference", "<row><c r=\"AAAAAAA1\"><v>1</v></c></row>", "<sst/>", "reference"},
      {"no number", "<row><c><v>nan</v></c></row>", "<sst/>", "no number"},
      {"bad xml", "<row><c>", "<sst/>", "XML"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadXlsxBytes(XlsxWithSheet(Path(QStringLiteral("hostile.xlsx")), c.sheetData, c.strings));
      // Reached only when the reader accepts the workbook; it records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
  }
}

// One part too large, or parts each within the bound but too large together.
TEST_F(Spreadsheet, ZipBombsAreRefusedWhileUnpacking) {
  // The two tags take 23 characters, so this part stays 977 bytes below the bound. The first case
  // adds 2000 spaces and exceeds it; the second uses three such parts, each allowed alone, whose
  // sum is too large.
  const QByteArray spaces = "<worksheet>" + QByteArray(int(MaxXlsxPartBytes) - 1000, ' ') + "</worksheet>";
  const QByteArray sheets = "<workbook><sheets><sheet name=\"1\"/><sheet name=\"2\"/><sheet name=\"3\"/>"
                            "</sheets></workbook>";
  const struct {
    QByteArray bomb;
    const char *message;
  } cases[] = {
      {XlsxWithSheet(Path(QStringLiteral("one.xlsx")), spaces + QByteArray(2000, ' ')), "the part"},
      {Xlsx(Path(QStringLiteral("many.xlsx")), {{"xl/workbook.xml", sheets},
                                                {"xl/worksheets/sheet1.xml", spaces},
                                                {"xl/worksheets/sheet2.xml", spaces},
                                                {"xl/worksheets/sheet3.xml", spaces}}),
       "the workbook unpacks"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    // Spaces compress to almost nothing. The small file shows that the refusal has to come from
    // the unpacked size, not from the size on disk.
    EXPECT_LT(c.bomb.size(), 1'000'000);
    try {
      ReadXlsxBytes(c.bomb);
      ADD_FAILURE() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
  }
}

TEST_F(Spreadsheet, TruncatedAndForeignFilesGiveAnErrorNamingTheFile) {
  TPackingList list;
  FillSample(list);
  // No csv here: half of a text table can still be a valid table.
  for (const char *kind : {"xls", "xlsx"}) {
    SCOPED_TRACE(kind);
    const QString whole = Path(QStringLiteral("whole.%1").arg(QLatin1String(kind)));
    const QString cut = Path(QStringLiteral("cut.%1").arg(QLatin1String(kind)));
    ExportPackingList(list, whole, 0, 1);
    QFile in(whole), out(cut);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    const QByteArray bytes = in.readAll();
    // A zip archive keeps its directory at the end, so half an xlsx has lost it; half an xls lacks
    // sectors its tables refer to.
    out.write(bytes.left(bytes.size() / 2));
    // Closing flushes the bytes to disk before the reader opens the file.
    out.close();
    TPackingList back;
    EXPECT_THROW(ReadPackingListFile(cut, back, 0, 1), EQuoltError);
    QFile text(cut);
    // WriteOnly empties the file first. What follows is a proper csv table under a workbook's
    // extension, and must be refused all the same.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Quantity,Width\n1,2\n");
    text.close();
    EXPECT_THROW(ReadPackingListFile(cut, back, 0, 1), EQuoltError);
  }
}

// Number cells hold the values as the program shows them, without the
// float's binary noise (12345.67 kg, not 12345.669921875).
TEST_F(Spreadsheet, NumberCellsHoldTheValuesAsShown) {
  TPackingList list;
  auto *item = new TPackingListItem(&list);
  item->Width = 1200.3f, item->Depth = 800, item->Height = 25.4f;
  item->Weight = 12345.67f;
  item->SetQuantity(1);
  const TSheet metric = PackingListToSheet(list, 0, 1);
  // As a double the float is 1200.300048828125; the exact comparison passes only when the cell was
  // rounded to the decimal value first.
  EXPECT_EQ(metric.Cell(1, 3).toDouble(), 1200.3);
  EXPECT_EQ(metric.Cell(1, 6).toDouble(), 12345.67);
  const TSheet imperial = PackingListToSheet(list, 3, 3);
  // 25.4 mm is exactly one inch, and 12345.67 kg divided by 0.45359237 gives 27217.543 lb.
  EXPECT_EQ(imperial.Cell(1, 5).toDouble(), 1.0);
  EXPECT_EQ(imperial.Cell(1, 6).toDouble(), 27217.543);
}

TEST_F(Spreadsheet, SheetAndColumnsByChoice) {
  TSheet sheet;
  const QVariantList titles = {QStringLiteral("Count"), QStringLiteral("Name"), QStringLiteral("Width mm"),
                               QStringLiteral("Depth mm"), QStringLiteral("Height mm")};
  for (int c = 0; c < titles.size(); ++c)
    sheet.SetCell(0, c, titles[c]);
  sheet.SetCell(1, 0, 4.0), sheet.SetCell(1, 1, QStringLiteral("Crate")), sheet.SetCell(1, 2, 120.0);
  sheet.SetCell(1, 3, 80.0), sheet.SetCell(1, 4, 100.0);
  sheet.SetCell(2, 0, 2.5);
  TCsvColumns columns = PresetColumns(SheetTitles(sheet));
  // The title Count is not recognised by itself, so the quantity has no column until the map below
  // names one.
  EXPECT_EQ(columns.Quantity, -1);
  ApplyColumnMap(QStringLiteral("quantity=count, description=2"), SheetTitles(sheet), columns);
  EXPECT_EQ(columns.Quantity, 0);
  EXPECT_EQ(columns.Description, 1);
  // The map did not mention the width, which keeps the column found from its title.
  EXPECT_EQ(columns.Width, 2);
  TPackingList list;
  EXPECT_THROW(ReadPackingListSheet(sheet, list, 0, 1, &columns), EQuoltError); // 2.5 packages
  // Rows are added as they are read: the first stays in the list although the second, with 2.5
  // packages, ended the import.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Quantity(), 4);
  EXPECT_EQ(list[0]->Description, QStringLiteral("Crate"));
  EXPECT_FLOAT_EQ(list[0]->Width, 120);
  // In turn: an unknown field, a title the sheet lacks, a number beyond its five columns and an
  // entry without an equals sign.
  for (const char *bad : {"size=1", "quantity=Nothing", "quantity=9", "quantity"})
    EXPECT_THROW(ApplyColumnMap(QLatin1String(bad), SheetTitles(sheet), columns), EQuoltError) << bad;

  TWorkbook book;
  book.AddSheet(QStringLiteral("First")), book.AddSheet(QStringLiteral("Second"));
  // An empty name means the first sheet, and case does not matter; a name without a match throws
  // instead of falling back to the first.
  EXPECT_EQ(ChooseSheet(book, QString()).Name, QStringLiteral("First"));
  EXPECT_EQ(ChooseSheet(book, QStringLiteral("second")).Name, QStringLiteral("Second"));
  EXPECT_THROW(ChooseSheet(book, QStringLiteral("Third")), EQuoltError);
}

} // namespace
