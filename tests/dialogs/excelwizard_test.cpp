// The spreadsheet import wizard driven without its modal loop.
#include "../formats/samplelist.h"
#include "../formats/xlsxbuilder.h"
#include "dialogs/excelwizardform.h"
#include "formats/spreadsheetfiles.h"
#include "model/container.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "settings/units.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A worksheet part of inline-string and number cells; rows of cells, "" for none.
QByteArray SheetXml(const QList<QStringList> &rows) {
  // Cells carry no reference, so their order alone gives the column and an empty cell still needs
  // its own element. Text is written as it stands and must hold no characters that are special in
  // XML.
  QByteArray xml = "<worksheet><sheetData>";
  for (const QStringList &row : rows) {
    xml += "<row>";
    for (const QString &cell : row) {
      bool number = false;
      cell.toDouble(&number);
      xml += cell.isEmpty() ? QByteArray("<c/>")
             : number       ? "<c><v>" + cell.toUtf8() + "</v></c>"
                            : "<c t=\"inlineStr\"><is><t>" + cell.toUtf8() + "</t></is></c>";
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

// A workbook with the named sheets, each holding rows.
QString Workbook(const QString &path, const QStringList &names, const QList<QStringList> &rows) {
  QByteArray book = "<workbook><sheets>", rels = "<Relationships>";
  QList<QPair<QByteArray, QByteArray>> sheets;
  // Sheets are numbered by position, not by name, so the same name can be given twice and still
  // lead to two parts.
  for (int i = 0; i < names.size(); ++i) {
    const QByteArray id = "rId" + QByteArray::number(i + 1),
                     part = "worksheets/s" + QByteArray::number(i + 1) + ".xml";
    book += "<sheet name=\"" + names[i].toUtf8() + "\" id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id + "\" Target=\"" + part + "\"/>";
    sheets.append({"xl/" + part, SheetXml(rows)});
  }
  QList<QPair<const char *, QByteArray>> parts = {{"xl/workbook.xml", book + "</sheets></workbook>"},
                                                  {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}};
  // The parts hold bare pointers into the names kept in sheets, so that list must be complete
  // before this loop and stay unchanged until the file is written.
  for (const auto &s : sheets)
    parts.append({s.first.constData(), s.second});
  Xlsx(path, parts);
  return path;
}

// Without QUOLT_SCREENSHOT_DIR this does nothing, so the tests can call it freely on their way.
void Shoot(QWidget &w, const char *name) {
  const QByteArray folder = qgetenv("QUOLT_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    w.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) +
                  QStringLiteral(".png"));
}
} // namespace

class ExcelWizardTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  // A name that finds nothing ends the whole run with a message, so callers use the pointer
  // without checking it.
  template <class T> static T *Child(QObject &form, const char *name) {
    T *child = form.findChild<T *>(QLatin1String(name));
    if (!child)
      qFatal("no %s", name);
    return child;
  }

  // One folder serves the whole run, so what an import remembers in one test is still there for
  // the tests after it.
  QTemporaryDir m_config;

private slots:
  // What the window remembers goes to a settings file of the test's own.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }
  // Runs before each test, because the preview test switches to inches and pounds and the others
  // compare figures in mm.
  void init() { LengthUnit = 0, WeightUnit = 1; }

  // The preview shows the rows as they will be read, in the user's units;
  // a unit changed changes it; Cancel leaves the list as it was; the same
  // titles open the next time as they were mapped by hand.
  void previewCancelAndRememberedMapping() {
    LengthUnit = 3, WeightUnit = 3; // inches and pounds: the titles must win
    // The first row gives the titles, two with a unit in brackets and "Depth" and "Tall" with
    // none. The third data row is blank and the next has a width that is no number, so each
    // outcome of the preview appears.
    const QList<QStringList> rows = {
        {"Anzahl", "Beschreibung", "Breite (mm)", "Depth", "Tall", "Gewicht [kg]"},
        {"3", "Pallet", "1270", "800", "1000", "453.59237"},
        {"", "", "", "", "", ""},
        {"2", "Crate", "wide", "500", "500", "10"},
        {"1", "Box", "254", "254", "254", "1"}};
    const QString file = Workbook(m_dir.filePath(QStringLiteral("erp.xlsx")), {"Export"}, rows);
    TPackingList list;
    new TPackingListItem(&list); // what the plan already holds
    {
      TExcelWizardForm form(file, list);
      // Open reads the file and fills the lists; the constructor alone does not, as the test of
      // unreadable files relies on.
      form.Open();
      form.show();
      auto *preview = Child<QTableWidget>(form, "TablePreview");
      auto *count = Child<QLabel>(form, "LabelPreviewCount");
      // No column is titled as the height: no row can be read yet.
      QCOMPARE(count->text(),
               QStringLiteral("0 items, 0 packages will be added; 1 row skipped; 3 rows cannot be read"));
      QVERIFY(!Child<QPushButton>(form, "ButtonImport")->isEnabled()); // nothing to add
      // Columns 4 to 7 of the preview hold width, depth, height and weight, so the complaint sits
      // in the cell of the missing value.
      QVERIFY(preview->item(0, 6)->toolTip().contains(QStringLiteral("height is missing")));
      auto *height = Child<QComboBox>(form, "ComboHeight");
      height->setCurrentIndex(height->findText(QStringLiteral("Tall")));
      // The preview keeps blank and unreadable rows, so its row numbers follow the sheet's data
      // rows.
      QCOMPARE(preview->rowCount(), 4);
      QCOMPARE(preview->item(0, 2)->text(), QStringLiteral("Pallet"));
      QCOMPARE(preview->item(0, 4)->text(), FormatLength(3, true, 1270)); // 50 in
      QCOMPARE(preview->item(0, 6)->text(), FormatLength(3, true, 1000));
      QCOMPARE(preview->item(0, 7)->text(), FormatWeight(3, true, 453.59237)); // 1000 lb
      QCOMPARE(preview->item(1, 2)->text(), QStringLiteral("skipped"));
      QCOMPARE(preview->item(2, 4)->text(), QStringLiteral("wide"));
      QVERIFY(preview->item(2, 4)->toolTip().contains(QStringLiteral("not a valid length")));
      // Pallet with 3 packages and Box with 1 make 2 items and 4 packages; the blank row is
      // skipped and the Crate fails on its width.
      QCOMPARE(count->text(),
               QStringLiteral("2 items, 4 packages will be added; 1 row skipped; 1 row cannot be read"));
      QVERIFY(Child<QPushButton>(form, "ButtonImport")->isEnabled());
      QCOMPARE(Child<QLabel>(form, "LabelWidthUnitSource")->text(), QStringLiteral("from the title"));
      QCOMPARE(Child<QLabel>(form, "LabelLengthUnitSource")->text(), QStringLiteral("not in the title"));
      // A title without a unit starts on mm here, although the user's own unit is inches.
      QCOMPARE(Child<QComboBox>(form, "ComboLengthUnit")->currentText(), QStringLiteral("mm"));
      QVERIFY(!Child<QLabel>(form, "LabelRemembered")->isVisible());
      // The untitled depth in centimetres.
      auto *depthUnit = Child<QComboBox>(form, "ComboLengthUnit");
      depthUnit->setCurrentIndex(depthUnit->findText(QStringLiteral("cm")));
      // Setting the index in code does not emit activated, the signal of a choice by the user, so
      // the test sends it. The 800 of the first row then means 8000 mm.
      emit depthUnit->activated(depthUnit->currentIndex());
      QCOMPARE(preview->item(0, 5)->text(), FormatLength(3, true, 8000));
      Shoot(form, "wizard-preview");
      Child<QPushButton>(form, "ButtonCancel")->click();
      QCOMPARE(form.result(), int(QDialog::Rejected));
      QCOMPARE(list.Count(), 1);
    }
    // Cancel remembers nothing; an import does.
    for (bool remembered : {false, true}) {
      const QList<QStringList> rows2 = {rows[0], {"1", "Other", "100", "100", "100", "1"}};
      // The file has another name and other rows than the cancelled one but the same titles, so it
      // is the titles that a mapping is remembered by.
      const QString again = Workbook(m_dir.filePath(QStringLiteral("again.xlsx")), {"Export"}, rows2);
      TExcelWizardForm form(again, list);
      form.Open();
      form.show();
      QCOMPARE(Child<QLabel>(form, "LabelRemembered")->isVisible(), remembered);
      QCOMPARE(Child<QComboBox>(form, "ComboHeight")->currentText(),
               remembered ? QStringLiteral("Tall") : QString());
      if (remembered) {
        QCOMPARE(Child<QComboBox>(form, "ComboLengthUnit")->currentText(), QStringLiteral("cm"));
        break;
      }
      auto *height = Child<QComboBox>(form, "ComboHeight");
      height->setCurrentIndex(height->findText(QStringLiteral("Tall")));
      auto *depthUnit = Child<QComboBox>(form, "ComboLengthUnit");
      depthUnit->setCurrentIndex(depthUnit->findText(QStringLiteral("cm")));
      emit depthUnit->activated(depthUnit->currentIndex());
      form.Import();
      QVERIFY(form.Error().isEmpty());
      // One item was there before and one is imported. Its depth of 100 was read as cm and gives
      // 1000 mm, its height of 100 as mm.
      QCOMPARE(list.Count(), 2);
      QCOMPARE(list[1]->Depth, 1000.0f);
      QCOMPARE(list[1]->Height, 100.0f);
    }
    // A size column whose title names no unit starts on the unit chosen last.
    const QString other = Workbook(m_dir.filePath(QStringLiteral("other.xlsx")), {"S"},
                                   {{"Quantity", "Width", "Depth", "Height"}, {"1", "1", "1", "1"}});
    // These titles differ from the mapped ones, so no mapping applies and just the units are
    // carried over, separately for each size: cm for the depth, mm for the width.
    TExcelWizardForm next(other, list);
    next.Open();
    QCOMPARE(Child<QComboBox>(next, "ComboLengthUnit")->currentText(), QStringLiteral("cm"));
    QCOMPARE(Child<QComboBox>(next, "ComboWidthUnit")->currentText(), QStringLiteral("mm"));
  }

  // Sizes that fit no container type say so before anything is appended and
  // go back to the preview, unless the user imports anyway.
  void nothingFitsAsksFirst() {
    // A height of 30000 mm exceeds even the 5898 mm length of the one container type below, so
    // turning the package cannot help.
    const QString file =
        Workbook(m_dir.filePath(QStringLiteral("huge.xlsx")), {"S"},
                 {{"Quantity", "Width mm", "Depth mm", "Height mm"}, {"2", "1200", "800", "30000"}});
    TContainerTypes types;
    types.Add(std::make_unique<TContainerType>(QStringLiteral("C"), QStringLiteral("20'"), 2352, 2393, 5898,
                                               28000));
    for (bool anyway : {false, true}) {
      TPackingList list;
      TExcelWizardForm form(file, list);
      form.ContainerTypes = &types;
      QString asked;
      // The hook keeps the question and gives this round's answer. With no the list stays empty
      // and the dialog is not accepted; with yes the row is imported as it is.
      form.AskImportAnyway = [&](const QString &text) {
        asked = text;
        return anyway;
      };
      form.Open();
      form.Import();
      QVERIFY(asked.startsWith(QStringLiteral("No package fits any container: are the sizes in mm?")));
      QCOMPARE(list.Count(), anyway ? 1 : 0);
      QCOMPARE(form.result(), int(anyway ? QDialog::Accepted : QDialog::Rejected));
    }
    // Sizes that fit ask nothing.
    const QString fits =
        Workbook(m_dir.filePath(QStringLiteral("fits.xlsx")), {"S"},
                 {{"Quantity", "Width mm", "Depth mm", "Height mm"}, {"2", "1200", "800", "3000"}});
    // A height of 3000 mm is more than the type's width and height but less than its length, so
    // the package fits only when laid down, and that must count as fitting.
    TPackingList list;
    TExcelWizardForm form(fits, list);
    form.ContainerTypes = &types;
    // If the question came up here, the hook would end the run.
    form.AskImportAnyway = [](const QString &) -> bool { qFatal("asked"); };
    form.Open();
    form.Import();
    QCOMPARE(list.Count(), 1);
  }

  // An exported list has one sheet: straight to the six lists, all preset.
  void oneSheetSkipsTheListAndPresetsAllSix() {
    TPackingList list, back;
    FillSample(list);
    const QString file = m_dir.filePath(QStringLiteral("list.xls"));
    // The file is written in inches and pounds, which puts those units into its titles; the import
    // has to read them from there, as the units set for the test differ.
    ExportPackingList(list, file, 3, 3);
    TExcelWizardForm form(file, back);
    form.Open();
    form.show();
    QVERIFY(!Child<QListWidget>(form, "ListSheets")->isVisible());
    QVERIFY(!Child<QPushButton>(form, "ButtonContinue")->isVisible());
    QVERIFY(Child<QPushButton>(form, "ButtonImport")->isVisible());
    QCOMPARE(Child<QLabel>(form, "LabelFileName")->text(), QStringLiteral("list.xls"));
    QCOMPARE(Child<QLabel>(form, "LabelSheet")->text(), QStringLiteral("Quolt"));
    // Each list must have found its column by its title, although the titles of sizes and weight
    // end in a unit.
    const struct {
      const char *combo, *text;
    } presets[] = {{"ComboQuantity", "Quantity"}, {"ComboDescription", "Description"},
                   {"ComboWidth", "Width in"},    {"ComboLength", "Depth in"},
                   {"ComboHeight", "Height in"},  {"ComboWeight", "Weight lb"}};
    for (const auto &p : presets)
      QCOMPARE(Child<QComboBox>(form, p.combo)->currentText(), QLatin1String(p.text));
    QCOMPARE(Child<QComboBox>(form, "ComboQuantity")->itemText(0), QStringLiteral("Quantity is always 1"));
    Shoot(form, "wizard-columns");
    Child<QPushButton>(form, "ButtonImport")->click();
    QVERIFY(form.Error().isEmpty());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
      QCOMPARE(back[i]->Description, list[i]->Description);
      QCOMPARE(back[i]->Quantity(), list[i]->Quantity());
      // The depth went through inches and back, so it is compared within 0.254 mm, a hundredth of
      // an inch.
      QVERIFY(qAbs(back[i]->Depth - list[i]->Depth) < 0.254);
      QCOMPARE(back[i]->Shape, list[i]->Shape);
      // A spreadsheet carries no places, so every package arrives unplaced.
      QVERIFY(back[i]->AllUnplaced());
    }
  }

  // Several sheets: nothing happens until one is chosen; names seen twice
  // are listed once.
  void severalSheetsNeedAChoice() {
    const QString file =
        Workbook(m_dir.filePath(QStringLiteral("three.xlsx")), {"First", "Second", "First"},
                 {{"Description", "Width", "Depth", "Tall"}, {"Crate", "100", "100", "300"}});
    TPackingList list;
    TExcelWizardForm form(file, list);
    form.Open();
    form.show();
    auto *sheets = Child<QListWidget>(form, "ListSheets");
    auto *next = Child<QPushButton>(form, "ButtonContinue");
    // The list taking the focus puts its cursor on the first row: that chooses nothing.
    form.activateWindow();
    // A widget can hold the focus only in the active window, so the test waits for that before it
    // sets it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    sheets->setFocus(Qt::TabFocusReason);
    QVERIFY(sheets->hasFocus());
    QVERIFY(sheets->isVisible());
    QCOMPARE(sheets->count(), 2);
    // Continue is shown but off until a sheet is chosen; the fields stay hidden until it is
    // clicked.
    QVERIFY(next->isVisible() && !next->isEnabled());
    QVERIFY(!Child<QWidget>(form, "PanelFields")->isVisible());
    QCOMPARE(Child<QLabel>(form, "LabelSheet")->text(), QStringLiteral("..."));
    Shoot(form, "wizard-sheets");
    sheets->setCurrentRow(1);
    QVERIFY(next->isEnabled());
    QCOMPARE(Child<QLabel>(form, "LabelSheet")->text(), QStringLiteral("Second"));
    next->click();
    QVERIFY(!sheets->isVisible());
    QVERIFY(Child<QWidget>(form, "PanelFields")->isVisible());
    QCOMPARE(Child<QComboBox>(form, "ComboWidth")->currentText(), QStringLiteral("Width"));
    // No title begins with the label: no column chosen.
    auto *height = Child<QComboBox>(form, "ComboHeight");
    QCOMPARE(height->currentIndex(), -1);
    // The height has to be mapped by hand before the import, since every size needs a column.
    height->setCurrentIndex(height->findText(QStringLiteral("Tall")));
    form.Import();
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list[0]->Width, 100.0f);
    QCOMPARE(list[0]->Height, 300.0f);
  }

  // Without a quantity column every row gives one package; an empty quantity
  // cell gives none; colours follow the row, five of them.
  void quantitiesAndColours() {
    // The first case has seven rows to go past the five colours: the sixth row starts again at
    // colour 0. In the second, the row without a quantity still becomes an item, with no packages,
    // and keeps its place in the count of colours.
    struct TCase {
      QList<QStringList> rows;
      QList<int> quantities;
    } cases[] = {
        {{{"Name", "Width", "Depth", "Height"},
          {"a", "1", "1", "1"},
          {"b", "2", "1", "1"},
          {"c", "3", "1", "1"},
          {"d", "4", "1", "1"},
          {"e", "5", "1", "1"},
          {"f", "6", "1", "1"},
          {"g", "7", "1", "1"}},
         {1, 1, 1, 1, 1, 1, 1}},
        {{{"Quantity", "Description", "Width", "Depth", "Height"},
          {"3", "a", "1", "1", "1"},
          {"", "empty", "1", "1", "1"},
          {"2", "b", "1", "1", "1"}},
         {3, 0, 2}},
    };
    int n = 0;
    for (const TCase &c : cases) {
      // The counter gives each case a file of its own.
      const QString file = Workbook(m_dir.filePath(QStringLiteral("q%1.xlsx").arg(n++)), {"Only"}, c.rows);
      TPackingList list;
      TExcelWizardForm form(file, list);
      form.Open();
      form.Import();
      QCOMPARE(list.Count(), int(c.quantities.size()));
      for (int i = 0; i < list.Count(); ++i) {
        QCOMPARE(list[i]->Quantity(), c.quantities[i]);
        QCOMPARE(int(list[i]->ColorIndex), i % 5);
      }
    }
  }

  void unreadableFilesAndRowsAreErrors() {
    const QString broken = m_dir.filePath(QStringLiteral("broken.xlsx"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The text starts with the letters of a zip archive but is none, so the failure has to come
    // from reading the archive.
    f.write("PK no zip");
    f.close();
    TPackingList list;
    TExcelWizardForm form(broken, list);
    QVERIFY_THROWS_EXCEPTION(EQuoltError, form.Open());
    const QString bad =
        Workbook(m_dir.filePath(QStringLiteral("bad.xlsx")), {"S"},
                 {{"Quantity", "Width", "Depth", "Height"}, {"1", "5", "5", "5"}, {"1", "wide", "5", "5"}});
    TExcelWizardForm rows(bad, list);
    rows.Open();
    rows.Import();
    // Import does not throw for a bad row but keeps the message for Error. Rows count from 1 with
    // the titles as the first, so "wide" is in row 3.
    QVERIFY(rows.Error().contains(QStringLiteral("row 3")));
    QVERIFY(rows.Error().contains(bad));
    QCOMPARE(list.Count(), 1); // the row before stays
  }
};

// Creates the QApplication that the widgets need and runs the slots in the order of their
// declaration.
QTEST_MAIN(ExcelWizardTest)
#include "excelwizard_test.moc"
