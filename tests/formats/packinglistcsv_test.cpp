/*
 * Checks the exchange of packing lists as CSV text, from the exported cells to the items read
 * back. PackingListToCsv writes with a given separator and units, ParseCsv splits text into rows
 * and cells, PresetColumns matches titles to fields, and ReadPackingListCsv turns a whole sheet
 * into items. The units passed to the reader apply where a title names none. Bad rows stop the
 * reading with an EQuoltError, and the items before them stay in the list.
 */
#include "formats/filekinds.h"
#include "formats/packinglistcsv.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packagecap.h"
#include "readback.h"
#include "samplelist.h"
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Export, read back: equal within 0.01 of the unit, in metric and imperial
// units and with the German separators.
TEST(PackingListCsv, RoundTrips) {
  // The tolerances are 0.01 of the unit in mm and kg: 0.01 inch is 0.254 mm, 0.01 lb is about
  // 0.00453 kg, 0.01 m is 10 mm and 0.01 t is 10 kg.
  struct TCase {
    int lengthUnit, weightUnit;
    const char *locale;
    double mmTolerance, kgTolerance;
  } cases[] = {{0, 1, "en_US", 0.01, 0.01},
               {3, 3, "en_US", 0.254, 0.00453},
               {8, 3, "de_DE", 0.254, 0.00453},
               {2, 2, "de_DE", 10, 10}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.lengthUnit << "/" << c.weightUnit << " " << c.locale);
    // The default locale decides what CsvSeparatorForLocale returns: a semicolon for German, a
    // comma for US English.
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    TPackingList list, back;
    FillSample(list);
    const QByteArray csv = PackingListToCsv(list, c.lengthUnit, c.weightUnit, CsvSeparatorForLocale());
    // Reset before reading, so the reader has to recognise separators from the text and gets no
    // help from the locale.
    QLocale::setDefault(QLocale::c());
    if (QByteArray(c.locale) == "de_DE")
      EXPECT_TRUE(csv.startsWith("Quantity;Description;Shape;Width")) << csv.constData();
    else
      EXPECT_TRUE(csv.startsWith("Quantity,Description,Shape,Width")) << csv.constData();
    // The reader's own unit differs: the titles decide.
    ReadPackingListCsv(csv, back, 1, 0);
    ExpectReadBack(list, back, c.mmTolerance, c.kgTolerance);
  }
}

TEST(PackingListCsv, ExportedCells) {
  TPackingList list;
  FillSample(list);
  list[3]->Width = 0;
  // Parsed again so that the checks below see cell contents, whatever quoting the writer chose.
  // The five rows are the titles and four items.
  const QList<QStringList> rows = ParseCsv(PackingListToCsv(list, 0, 1, QLatin1Char(',')));
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], QStringList({"Quantity", "Description", "Shape", "Width mm", "Depth mm", "Height mm",
                                  "Weight kg", "Handling Restrictions", "IMCO Class", "UN Number"}));
  // The description holds quotes and a semicolon, which must survive the quoting unchanged.
  EXPECT_EQ(rows[1], QStringList({"3", QString::fromUtf8("Kiste \"A\"; Größe, groß"), "Box", "1200.5", "800",
                                  "1000", "250.25", "", "3", "1203"}));
  EXPECT_EQ(rows[2][2], "Pallet");
  EXPECT_EQ(rows[2][6], "12000"); // no ceiling on numbers
  EXPECT_EQ(rows[2][7], "cannot be turned, cannot be tilted");
  EXPECT_EQ(rows[3][2], "Barrel");
  EXPECT_EQ(rows[4][3], ""); // no width
  EXPECT_EQ(rows[4][6], "0");
  EXPECT_EQ(rows[4][7], "must stand on floor");
}

// A sheet from elsewhere: titles with other words around, a colon, columns
// in another order, empty rows, an empty quantity.
TEST(PackingListCsv, ForeignSheetsArePresetByTitle) {
  // The cells are separated by semicolons, so the comma in "10,5" is a decimal sign and the weight
  // is 10.5.
  const QByteArray sheet = "Nr;weight (kg);DESCRIPTION:;Width;Depth;Height\r\n"
                           "1;10,5;Crate;100;200;300\r\n"
                           ";;;;;\r\n"
                           "2;;Empty quantity;1;1;1\r\n";
  const QList<QStringList> rows = ParseCsv(sheet);
  const TCsvColumns c = PresetColumns(rows[0]);
  // "Nr" is a running number and must not be mistaken for the quantity.
  EXPECT_EQ(c.Quantity, -1);
  EXPECT_EQ(c.Weight, 1); // case is ignored
  EXPECT_EQ(c.Description, 2);
  TPackingList list;
  ReadPackingListCsv(sheet, list, 1, 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Quantity(), 1);     // no quantity column: always 1
  EXPECT_FLOAT_EQ(list[0]->Width, 1000); // the reader's unit: cm
  EXPECT_FLOAT_EQ(list[0]->Weight, 10.5f);
  EXPECT_EQ(list[0]->Description, QStringLiteral("Crate"));
  // Rows below the titles count from 0: the crate is 0, the empty row 1 and this item 2.
  EXPECT_EQ(list[1]->ColorIndex, 2); // by row, the skipped one counts

  TPackingList withQuantity;
  // With a quantity column present a blank cell means 0, unlike the sheet above, where the column
  // itself is absent and each item gets 1.
  ReadPackingListCsv("Quantity,Description,Width,Depth,Height\n,none,1,1,1\n2,two,1,1,1\n", withQuantity, 0,
                     1);
  ASSERT_EQ(withQuantity.Count(), 2);
  EXPECT_EQ(withQuantity[0]->Quantity(), 0);
  EXPECT_EQ(withQuantity[1]->Quantity(), 2);
}

TEST(PackingListCsv, BadRowsStopWithTheRowNamed) {
  // Rows are counted with the titles as row 1, so the "abc" in the third line is reported as row
  // 3. Two quantities of 99999 pass the package cap only together, so the first item is kept. The
  // last three sheets are too large in rows, columns (5001) and cells (501 times 5000, about 2.5
  // million).
  const struct {
    QByteArray sheet;
    const char *message;
    int itemsKept;
  } cases[] = {
      {"Quantity,Width,Depth,Height\n1,10,10,10\n1,abc,1,1\n", "row 3", 1},
      {"Quantity,Width,Depth,Height\n1,-10,1,1\n", "row 2", 0},
      {"Quantity,Width,Depth,Height\n1,nan,1,1\n", "row 2", 0},
      {"Quantity,Width,Depth,Height\n99999,1,1,1\n99999,1,1,1\n", "row 3", 1},
      // Sizes missing, 0 or far below a millimetre: no package can have them.
      {"Quantity,Description\n5,Only description\n", "row 2: the width is missing or below 0.5 mm", 0},
      {"Quantity,Width,Depth,Height\n5,1,0,1\n", "row 2: the depth is missing", 0},
      {"Quantity,Width,Depth,Height\n5,1,1,0.00001\n", "row 2: the height is missing", 0},
      {"Quantity\n" + QByteArray("1\n").repeated(kPackageCap + 2), "rows", 0},
      {"Quantity" + QByteArray(",").repeated(5000) + "\n", "columns", 0},
      {"Quantity\n" + QByteArray(QByteArray(",").repeated(500) + "\n").repeated(5000), "cells", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    TPackingList list;
    try {
      ReadPackingListCsv(c.sheet, list, 0, 1);
      FAIL() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
    EXPECT_EQ(list.Count(), c.itemsKept);
  }
}

// Descriptions a spreadsheet program would run as formulas are written as
// text behind an apostrophe and read back as they were.
TEST(PackingListCsv, FormulasStayText) {
  const QStringList descriptions = {"=HYPERLINK(\"http://x\",\"y\")",
                                    "+1+1",
                                    "-2",
                                    "@SUM(A1)",
                                    "\tTab",
                                    "\rReturn",
                                    "'=already guarded",
                                    "'plain apostrophe",
                                    "a=b",
                                    "Crate, big"};
  TPackingList list, back;
  for (const QString &d : descriptions) {
    // The constructor enters the item into the list it is given, so nothing is added by hand.
    auto *item = new TPackingListItem(&list);
    item->Description = d;
    // Sizes below 0.5 mm would be refused when the list is read back.
    item->Width = item->Depth = item->Height = 100;
    item->SetQuantity(1);
  }
  const QByteArray csv = PackingListToCsv(list, 0, 1, QLatin1Char(','));
  // Text that already starts with an apostrophe and a formula sign gets a second apostrophe. The
  // reader takes one away, and without the doubling it would strip the user's own.
  for (const char *line :
       {"\"'=HYPERLINK", "\"'+1+1\"", "\"'-2\"", "\"'@SUM(A1)\"", "\"'\tTab\"", "\"''=already"})
    EXPECT_TRUE(csv.contains(line)) << line;
  // No formula sign follows this apostrophe, so it is written as it is and must not be stripped on
  // reading.
  EXPECT_TRUE(csv.contains(",'plain apostrophe,"));
  ReadPackingListCsv(csv, back, 0, 1);
  ASSERT_EQ(back.Count(), descriptions.size());
  // Cells are trimmed on reading, so the leading tab and carriage return are not expected back.
  for (int i = 0; i < back.Count(); ++i)
    EXPECT_EQ(back[i]->Description, descriptions[i].trimmed());
}

} // namespace
