// The spreadsheet import wizard driven without its modal loop.
#include "../import/samplelist.h"
#include "../import/xlsxbuilder.h"
#include "dialogs/excelwizardform.h"
#include "import/spreadsheetfiles.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "settings/units.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A worksheet part of inline-string and number cells; rows of cells, "" for none.
QByteArray SheetXml(const QList<QStringList> &rows) {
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
  for (int i = 0; i < names.size(); ++i) {
    const QByteArray id = "rId" + QByteArray::number(i + 1),
                     part = "worksheets/s" + QByteArray::number(i + 1) + ".xml";
    book += "<sheet name=\"" + names[i].toUtf8() + "\" id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id + "\" Target=\"" + part + "\"/>";
    sheets.append({"xl/" + part, SheetXml(rows)});
  }
  QList<QPair<const char *, QByteArray>> parts = {{"xl/workbook.xml", book + "</sheets></workbook>"},
                                                  {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}};
  for (const auto &s : sheets)
    parts.append({s.first.constData(), s.second});
  Xlsx(path, parts);
  return path;
}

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
  template <class T> static T *Child(QObject &form, const char *name) {
    T *child = form.findChild<T *>(QLatin1String(name));
    if (!child)
      qFatal("no %s", name);
    return child;
  }

private slots:
  void init() { LengthUnit = 0, WeightUnit = 1; }

  // An exported list has one sheet: straight to the six lists, all preset.
  void oneSheetSkipsTheListAndPresetsAllSix() {
    TPackingList list, back;
    FillSample(list);
    const QString file = m_dir.filePath(QStringLiteral("list.xls"));
    ExportPackingList(list, file, 3, 3);
    TExcelWizardForm form(file, back);
    form.Open();
    form.show();
    QVERIFY(!Child<QListWidget>(form, "ListSheets")->isVisible());
    QVERIFY(!Child<QPushButton>(form, "ButtonContinue")->isVisible());
    QVERIFY(Child<QPushButton>(form, "ButtonImport")->isVisible());
    QCOMPARE(Child<QLabel>(form, "LabelFileName")->text(), QStringLiteral("list.xls"));
    QCOMPARE(Child<QLabel>(form, "LabelSheet")->text(), QStringLiteral("Quolt"));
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
      QVERIFY(qAbs(back[i]->Depth - list[i]->Depth) < 0.254);
      QCOMPARE(back[i]->Shape, list[i]->Shape);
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
    QVERIFY(QTest::qWaitForWindowActive(&form));
    sheets->setFocus(Qt::TabFocusReason);
    QVERIFY(sheets->hasFocus());
    QVERIFY(sheets->isVisible());
    QCOMPARE(sheets->count(), 2);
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
    height->setCurrentIndex(height->findText(QStringLiteral("Tall")));
    form.Import();
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list[0]->Width, 100.0f);
    QCOMPARE(list[0]->Height, 300.0f);
  }

  // Without a quantity column every row gives one package; an empty quantity
  // cell gives none; colours follow the row, five of them.
  void quantitiesAndColours() {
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
    QVERIFY(rows.Error().contains(QStringLiteral("row 3")));
    QVERIFY(rows.Error().contains(bad));
    QCOMPARE(list.Count(), 1); // the row before stays
  }
};

QTEST_MAIN(ExcelWizardTest)
#include "excelwizard_test.moc"
