// Reading sheets from elsewhere: units from the titles, a unit per column,
// titles in either language, rows read one by one for a preview, the
// columns chosen remembered.
#include "formats/sheetimport.h"
#include "formats/spreadsheetfiles.h"
#include "formats/xlsexport.h"
#include "formats/xlsxexport.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TSheet SheetOf(const QList<QVariantList> &rows) {
  TSheet sheet;
  sheet.Name = QStringLiteral("Export");
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c)
      sheet.SetCell(r, c, rows[r][c]);
  return sheet;
}

void WriteCsv(const TSheet &sheet, const QString &fileName) {
  QByteArray csv;
  for (int r = 0; r < sheet.Rows.size(); ++r) {
    QStringList cells;
    for (int c = 0; c < sheet.Rows[r].size(); ++c)
      cells << sheet.CellText(r, c);
    csv += cells.join(QLatin1Char(';')).toUtf8() + "\n";
  }
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(csv);
}

class SheetReading : public testing::Test {
protected:
  void TearDown() override {
    SetLanguage(LanguageEnglish);
    LengthUnit = 1, WeightUnit = 1;
  }
  QTemporaryDir m_dir;
};

// A new user's workbook: units in the titles in several forms, English and
// German titles mixed. Every kind reads the same millimetres and kilograms
// whatever the interface's units and language.
TEST_F(SheetReading, TitledUnitsWinOverTheInterfaceInEveryKindAndLanguage) {
  const TSheet sheet = SheetOf({
      {"Anzahl", "Description", "Breite (mm)", "Depth [mm]", "Height in mm", "Weight, kg",
       "Handling Restrictions", "IMCO Class", "UN-Nummer"},
      {4.0, "Pallet", 1200.0, 800.0, 1500.0, 250.5, "cannot be tilted, nicht drehen", "3", "1203"},
      {1.0, "Crate", "1.5 m", 600.0, 400.0, "12.5", "must stand on floor", {}, {}},
  });
  const struct {
    const char *kind;
    void (*write)(const TSheet &, const QString &);
  } kinds[] = {{"xlsx", WriteXlsx}, {"xls", WriteXls}, {"csv", WriteCsv}};
  for (const auto &k : kinds) {
    const QString file = m_dir.filePath(QStringLiteral("export.%1").arg(QLatin1String(k.kind)));
    k.write(sheet, file);
    for (int language : {LanguageEnglish, LanguageGerman}) {
      SCOPED_TRACE(testing::Message() << k.kind << " language " << language);
      SetLanguage(language);
      LengthUnit = 3, WeightUnit = 3; // inches and pounds
      TPackingList list;
      TSheetColumnsRead read;
      ReadPackingListFile(file, list, LengthUnit, WeightUnit, {}, {}, &read);
      ASSERT_EQ(list.Count(), 2);
      EXPECT_EQ(list[0]->Quantity(), 4);
      EXPECT_FLOAT_EQ(list[0]->Width, 1200);
      EXPECT_FLOAT_EQ(list[0]->Depth, 800);
      EXPECT_FLOAT_EQ(list[0]->Height, 1500);
      EXPECT_FLOAT_EQ(list[0]->Weight, 250.5f);
      EXPECT_EQ(list[0]->Flags, NoTilt | NoTurn);
      EXPECT_EQ(list[0]->IMDGClass, QStringLiteral("3"));
      EXPECT_EQ(list[0]->UNNumber, QStringLiteral("1203"));
      EXPECT_FLOAT_EQ(list[1]->Width, 1500); // a cell naming its own unit
      EXPECT_FLOAT_EQ(list[1]->Weight, 12.5f);
      EXPECT_EQ(list[1]->Flags, BottomMost);
      EXPECT_EQ(read.Named.Width, 0);
      EXPECT_EQ(read.Named.Weight, 1);
    }
  }
}

// Titles without a unit are read in the unit given; a chosen unit wins even
// over the title's.
TEST_F(SheetReading, UntitledColumnsAndChosenUnits) {
  const TSheet sheet = SheetOf({{"Width", "Depth", "Height (cm)", "Weight"}, {1200.0, 800.0, 100.0, 500.0}});
  const QStringList titles = SheetTitles(sheet);
  const TCsvColumns columns = PresetColumns(titles);
  const struct {
    TColumnUnits chosen;
    int lengthUnit, weightUnit;
    float width, height, weight;
  } cases[] = {
      {{}, 0, 1, 1200, 1000, 500},
      {{}, 1, 0, 12000, 1000, 0.5f},
      {{.Width = 3, .Height = 0, .Weight = 3}, 0, 1, 1200 * 25.4f, 100, 500 * 0.45359237f},
  };
  for (const auto &c : cases) {
    TPackingList list;
    ReadPackingListSheet(sheet, list, c.lengthUnit, c.weightUnit, &columns, &c.chosen);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_FLOAT_EQ(list[0]->Width, c.width);
    EXPECT_FLOAT_EQ(list[0]->Depth, c.lengthUnit == 0 ? 800 : 8000);
    EXPECT_FLOAT_EQ(list[0]->Height, c.height);
    EXPECT_NEAR(list[0]->Weight, c.weight, 1e-3);
  }
}

// Each row says whether it is skipped, and which cell cannot be read.
TEST_F(SheetReading, RowsReportTheirProblemCell) {
  const TSheet sheet = SheetOf({{"Quantity", "Width", "Depth", "Height", "Weight"},
                                {2.0, 100.0, 100.0, 100.0, 5.0},
                                {{}, {}, {}, {}, {}},
                                {1.0, 100.0, "wide", 100.0, 5.0},
                                {1.0, 100.0, 100.0, 100.0, "-3"},
                                {"many", 100.0, 100.0, 100.0, 5.0},
                                {1.0, 100.0, 100.0, {}, 5.0}});
  const TCsvColumns columns = PresetColumns(SheetTitles(sheet));
  const TColumnUnits units = ColumnUnits(SheetTitles(sheet), columns, {}, 0, 1);
  const struct {
    bool skipped;
    int problemColumn;
    const char *problem;
  } rows[] = {{false, -1, ""},
              {true, -1, ""},
              {false, 2, "'wide' is not a valid length"},
              {false, 4, "'-3' is not a valid weight"},
              {false, 0, "'many' is not a valid quantity"},
              {false, -1, "the height is missing"}};
  for (int r = 1; r < sheet.Rows.size(); ++r) {
    SCOPED_TRACE(r);
    TPackingListItem item(nullptr);
    const TSheetRowRead read = ReadSheetRow(sheet, r, columns, units, item);
    EXPECT_EQ(read.Skipped, rows[r - 1].skipped);
    EXPECT_EQ(read.ProblemColumn, rows[r - 1].problemColumn);
    EXPECT_EQ(read.Problem.left(int(qstrlen(rows[r - 1].problem))).toStdString(), rows[r - 1].problem);
  }
}

// A message names the column's field and quotes the cell as it is: all the
// digits of a number (a rounded one could be valid), at most 40 characters of
// a text. A limit too small to hold is refused, not read as "not stackable".
TEST_F(SheetReading, ProblemsQuoteTheCellAsItIs) {
  const QString digits = QStringLiteral("1").repeated(400);
  const TSheet sheet =
      SheetOf({{"Quantity", "Width", "Depth", "Height", "Weight", "Max. Load on Top", "Stop"},
               {1.0, 100.0, 100.0, 100.0, 5.0, 0.1, 999.0000001},
               {2.0000001, 100.0, 100.0, 100.0, 5.0, {}, {}},
               {1.0, 100.0, 100.0, 100.0, 5.0, "-3", {}},
               {1.0, 100.0, 100.0, 100.0, 5.0, 1e-50, {}},
               {1.0, digits, 100.0, 100.0, 5.0, {}, {}},
               {1.0, 100.0, 100.0, 100.0, 5.0, 0.0, 999.0}});
  const TCsvColumns columns = PresetColumns(SheetTitles(sheet));
  const TColumnUnits units = ColumnUnits(SheetTitles(sheet), columns, {}, 0, 1);
  const struct {
    int problemColumn;
    QString problem;
  } rows[] = {{6, "'999.0000001' is not a valid stop"},
              {0, "'2.0000001' is not a valid quantity"},
              {5, "'-3' is not a valid max. load on top"},
              {5, "'1e-50' is too small a max. load on top (0 is \"not stackable\")"},
              {1, "'" + digits.left(40) + QChar(0x2026) + "' is not a valid length"},
              {-1, ""}};
  for (int r = 1; r < sheet.Rows.size(); ++r) {
    SCOPED_TRACE(r);
    TPackingListItem item(nullptr);
    const TSheetRowRead read = ReadSheetRow(sheet, r, columns, units, item);
    EXPECT_EQ(read.ProblemColumn, rows[r - 1].problemColumn);
    EXPECT_EQ(read.Problem.left(rows[r - 1].problem.size()).toStdString(), rows[r - 1].problem.toStdString());
    if (rows[r - 1].problem.isEmpty()) {
      EXPECT_EQ(item.MaxLoadOnTop, 0); // not stackable
      EXPECT_EQ(item.Stop, 999);
    }
  }
}

// Shape words of either language and common other words for them; an
// unknown word is refused in its cell, never planned as a box.
TEST_F(SheetReading, ShapeWordsAreReadOrRefused) {
  const struct {
    const char *word;
    int shape; // -1: refused
  } words[] = {{"", ShapeBox},
               {"Box", ShapeBox},
               {"kiste", ShapeBox},
               {"Carton", ShapeBox},
               {"PALLET", ShapePallet},
               {"Palette", ShapePallet},
               {"Barrel", ShapeCylinder},
               {"Cylinder", ShapeCylinder},
               {"drum", ShapeCylinder},
               {"Roll", ShapeCylinder},
               {"Zylinder", ShapeCylinder},
               {"FASS", ShapeCylinder},
               {"rolle", ShapeCylinder},
               {"Tube", -1},
               {"Barrels of oil", -1}};
  for (const auto &w : words) {
    SCOPED_TRACE(w.word);
    const TSheet sheet = SheetOf({{"Quantity", "Shape", "Width", "Depth", "Height", "Weight"},
                                  {1.0, w.word, 500.0, 500.0, 500.0, 5.0}});
    const TCsvColumns columns = PresetColumns(SheetTitles(sheet));
    TPackingListItem item(nullptr);
    const TSheetRowRead read =
        ReadSheetRow(sheet, 1, columns, ColumnUnits(SheetTitles(sheet), columns, {}, 0, 1), item);
    if (w.shape >= 0) {
      EXPECT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
      EXPECT_EQ(item.Shape, w.shape);
    } else {
      EXPECT_EQ(read.ProblemColumn, 1);
      EXPECT_EQ(read.Problem.toStdString(),
                QStringLiteral("'%1' is not a shape (Box, Barrel or Pallet)").arg(w.word).toStdString());
      TPackingList list;
      try {
        ReadPackingListSheet(sheet, list, 0, 1);
        ADD_FAILURE() << "read";
      } catch (const EQuoltError &e) {
        EXPECT_TRUE(e.Message().startsWith("row 2: '")) << e.Message().toStdString();
      }
      EXPECT_EQ(list.Count(), 0);
    }
  }
}

// What the import remembers of a sheet's columns: it says so when it cannot
// write it, and a settings file grown huge neither slows an import down nor
// stays huge.
// Settings in a folder of the test's own.
class RememberedMapping : public testing::Test {
protected:
  void UseSettingsIn(const QString &folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
  }
  void SetUp() override { UseSettingsIn(m_dir.path()); }
  QSettings Settings() const {
    return QSettings{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)};
  }
  QTemporaryDir m_dir;
  // The height's column is chosen by hand: no title names it.
  const TSheet m_sheet = SheetOf(
      {{"Quantity", "Description", "Width", "Depth", "Tall", "Weight"}, {2, "Crate", 1200, 800, 1000, 50}});
};

TEST_F(RememberedMapping, ASettingsFileThatCannotBeWrittenIsReportedAndTheItemsStay) {
  // The settings' folder cannot be made (a file stands in its place), as on a full disk.
  QFile blocker(m_dir.filePath(QLatin1String(SettingsOrganisation)));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TPackingList list;
  TSheetImport import(m_sheet);
  import.SetColumn(FieldHeight, 4);
  const QString problem = import.Import(list);
  EXPECT_TRUE(problem.contains(QStringLiteral("could not be remembered"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QLatin1String(SettingsOrganisation))) << "names the file";
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Quantity(), 2);

  QFile::remove(blocker.fileName());
  TPackingList again;
  TSheetImport writable(m_sheet);
  EXPECT_FALSE(writable.Remembered());
  writable.SetColumn(FieldHeight, 4);
  EXPECT_EQ(writable.Import(again), QString()) << "a writable file: no word";
  EXPECT_TRUE(TSheetImport(m_sheet).Remembered());
}

// 100,000 stored mappings, in the import's own list and as an earlier
// version's keys in the program's settings: an import takes no longer than
// with a few, and what is stored is cut back.
TEST_F(RememberedMapping, AHugeStoreIsCutToTheBoundQuickly) {
  const QDir folder(m_dir.filePath(QLatin1String(SettingsOrganisation)));
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  const QString own = folder.filePath(QStringLiteral("QuoltImport.conf"));
  {
    // Written as the settings files hold them (through QSettings, 100,000
    // values take longer than the import under test).
    QByteArray list, keys;
    for (int i = 0; i < 100000; ++i) {
      const QByteArray key = QByteArray::number(i, 16).rightJustified(40, '0');
      list += (list.isEmpty() ? "" : ", ") + key + "=0";
      keys += "Mappings\\" + key + "=0, 1, 2\n";
    }
    QFile ownFile(own), program(folder.filePath(QStringLiteral("Quolt.conf")));
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly) && program.open(QIODevice::WriteOnly));
    ownFile.write("[General]\nRememberedMappings=" + list + "\n");
    program.write("[SpreadsheetImport]\n" + keys);
  }
  QElapsedTimer clock;
  clock.start();
  TPackingList list;
  TSheetImport import(m_sheet);
  import.SetColumn(FieldHeight, 4);
  EXPECT_EQ(import.Import(list), QString());
  EXPECT_LT(clock.elapsed(), 10000) << "ms for one import";
  EXPECT_EQ(list.Count(), 1);
  EXPECT_LT(QFileInfo(own).size(), 1000) << "the list is cut";
  const TSheetImport next(m_sheet);
  EXPECT_TRUE(next.Remembered());
  EXPECT_EQ(next.Column(FieldHeight), 4);
}

// The newest mappings are kept, the oldest forgotten.
TEST_F(RememberedMapping, TheOldestIsForgottenBeyondTheBound) {
  const auto sheet = [](int n) {
    return SheetOf({{"Quantity", "Description", "Width", "Depth", QStringLiteral("Tall %1").arg(n), "Weight"},
                    {1, "Crate", 100, 100, 100, 1}});
  };
  for (int n = 0; n <= TSheetImport::MaxRemembered; ++n) {
    const TSheet s = sheet(n);
    TPackingList list;
    TSheetImport import(s);
    import.SetColumn(FieldHeight, 4);
    ASSERT_EQ(import.Import(list), QString());
  }
  EXPECT_FALSE(TSheetImport(sheet(0)).Remembered());
  EXPECT_TRUE(TSheetImport(sheet(1)).Remembered());
  EXPECT_TRUE(TSheetImport(sheet(TSheetImport::MaxRemembered)).Remembered());
}

} // namespace
