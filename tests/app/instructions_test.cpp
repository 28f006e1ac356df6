#include "app/itemcommands.h"
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/reportbuild.h"
#include "app/reportcli.h"
#include "app/reportcommands.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/xmlwriter.h"
#include "optimizer/optimizedocument.h"
#include "report/imagecache.h"
#include "report/printdocument.h"
#include "report/reports/loadingplanreport.h"
#include "report/reports/packinglistreport.h"
#include "report/reports/report.h"
#include "reporttesting.h"
#include "settings/units.h"
#include "view3d/loadscene.h"
#include "view3d/loadview.h"
#include "view3d/offscreen.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

// The loading instructions: from the command line, their steps against the
// plan, and reports that do not depend on the window's selection.
class InstructionsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  static TPackingListItem *AddItem(TDocument &doc, const QString &description, int quantity, float weight) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Description = description;
    item->Width = 1200;
    item->Depth = 1000;
    item->Height = 900;
    item->Weight = weight;
    item->SetQuantity(quantity);
    return item;
  }

  // Crates for two 20' containers, drums of class 3 for another stop among
  // them, and a beam no container takes.
  static void FillTwoContainerPlan(TDocument &doc) {
    AddItem(doc, QStringLiteral("Crate"), 40, 120);
    TPackingListItem *drum = AddItem(doc, QStringLiteral("Paint drum"), 6, 210);
    drum->IMDGClass = QStringLiteral("3");
    drum->UNNumber = QStringLiteral("1263");
    drum->Stop = 2; // a second stop: each step names its stop
    AddItem(doc, QStringLiteral("Beam"), 1, 50)->Width = 20000;
    OptimizeDocument(doc, Libraries().ContainerTypes);
  }

  static QJsonArray ReadArray(const QString &file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).array();
  }

  // Every page of report drawn at 40 dpi.
  static std::vector<QImage> Pages(TReport &report) {
    TVeskPrintDocument print;
    SetUpA4(print);
    report.Arrange(print);
    std::vector<QImage> pages;
    const double dpmm = 40 / 25.4;
    for (int p = 1; p <= report.PageCount(); ++p) {
      QImage image(QSize(int(210 * dpmm), int(297 * dpmm)), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      report.RenderPage(painter, p, QPoint(0, 0), dpmm, dpmm, 1);
      painter.end();
      pages.push_back(image);
    }
    return pages;
  }

private slots:
  void initTestCase() {
    PrepareReportTests(m_dir);
    WeightUnit = 1; // kg
  }

  // The PDF a crew gets, read back as text, and its steps against the plan:
  // every loaded package in exactly one step.
  void twoContainersWithADangerousGood() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
    TDocument doc;
    FillTwoContainerPlan(doc);
    QVERIFY(doc.Containers.Count() >= 2);
    const QString plan = m_dir.filePath(QStringLiteral("two.quolt"));
    WriteDocument(doc, plan);
    const QString pdf = m_dir.filePath(QStringLiteral("two.pdf"));
    const QString steps = m_dir.filePath(QStringLiteral("steps.json"));
    QCOMPARE(RunReportCommand({"--report", "instructions", "--output", pdf, "--steps-json", steps, plan}), 0);

    const QString text = PdfText(pdf);
    const TLoadTotals totals = ComputeLoadTotals(doc.PackingList);
    for (const QString &expected :
         {QStringLiteral("Loading Instructions two"), QStringLiteral("Step 1"), QStringLiteral("Page 1 of"),
          ContainerHeading(*doc.Containers[0], 0), ContainerHeading(*doc.Containers[1], 1),
          QStringLiteral("UN 1263, Class 3"), FormatWeightCurrent(true, totals.Weight),
          QStringLiteral("Not loaded"), QStringLiteral("1 × Beam"), QStringLiteral("Stop:")})
      QVERIFY2(text.contains(expected), qPrintable(expected));
    const int pages = int(text.count(QLatin1Char('\f')));
    QVERIFY2(text.contains(QStringLiteral("Page %1 of %1").arg(pages)), qPrintable(text.right(300)));

    std::set<std::pair<int, int>> seen;
    double weight = 0;
    int lastContainer = -1, lastStep = 0;
    for (const auto &v : ReadArray(steps)) {
      const QJsonObject step = v.toObject();
      const int container = step.value("container").toInt(), number = step.value("step").toInt();
      QCOMPARE(number, container == lastContainer ? lastStep + 1 : 1); // numbered per container
      lastContainer = container;
      lastStep = number;
      weight += step.value("weight").toDouble();
      const TPackingListItem *item = doc.PackingList[step.value("item").toInt()];
      for (const auto &p : step.value("packages").toArray()) {
        const TPackage *package = item->Items().at(size_t(p.toInt()));
        QVERIFY(package->IsLoaded());
        QCOMPARE(doc.Containers.IndexOf(package->Container), container);
        QVERIFY2(seen.insert({step.value("item").toInt(), p.toInt()}).second, "a package in two steps");
      }
    }
    QCOMPARE(int(seen.size()), totals.Loaded);
    QCOMPARE(weight, totals.Weight);
    // Each step once in the text: no hidden copy of a page's last lines on the next.
    static const QRegularExpression stepLine(QStringLiteral("\\bStep \\d+\\b"));
    QCOMPARE(int(text.count(stepLine)), int(ReadArray(steps).size()));
    QVERIFY(pages > 1);
  }

  // Selected packages (and the loading plan's) print like all others; where
  // OpenGL can be drawn the step pictures are there and show the step.
  void selectionDoesNotShowInReports() {
    QString reason;
    if (!OpenGLAvailable(&reason))
      QSKIP(qPrintable(reason));
    TDocument doc;
    FillTwoContainerPlan(doc);
    for (TReportKind kind : {TReportKind::Instructions, TReportKind::LoadingPlan}) {
      for (TPackingListItem *item : doc.PackingList.List())
        for (TPackage *p : item->Items())
          p->Selected = false;
      QString error;
      auto plain = MakeReport(kind, doc, &error);
      QVERIFY2(plain, qPrintable(error));
      const std::vector<QImage> expected = Pages(*plain);
      for (TPackingListItem *item : doc.PackingList.List())
        for (int i = 0; i < int(item->Items().size()); i += 2)
          item->Items()[size_t(i)]->Selected = true;
      auto selected = MakeReport(kind, doc, &error);
      QVERIFY2(selected, qPrintable(error));
      const std::vector<QImage> pages = Pages(*selected);
      QCOMPARE(pages.size(), expected.size());
      for (size_t p = 0; p < pages.size(); ++p)
        QVERIFY2(pages[p] == expected[p], qPrintable(QStringLiteral("page %1").arg(p + 1)));
    }
    // The first step of the first container: a picture with something besides white.
    const QImage step = ImageCache().Bitmap(QStringLiteral("*STEP-0"));
    QVERIFY(!step.isNull());
    int drawn = 0;
    for (int y = 0; y < step.height(); y += 4)
      for (int x = 0; x < step.width(); x += 4)
        drawn += step.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(drawn > 100);
  }

  // From the window: the 3D view report takes its picture without the
  // selection, and Loading Instructions leaves the view its package objects.
  void fromTheWindow() {
    TForm1 w;
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    w.show();
    if (!w.LoadView())
      QSKIP("no OpenGL here: the reports with pictures have none");
    w.OpenDroppedFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt")});
    EditOptimizeExecute(w);
    w.Action("ReportScreenshot")->trigger();
    const QImage plain = ImageCache().Bitmap(QString::fromLatin1(ScreenshotKey));
    EditSelectAllExecute(w);
    w.Action("ReportScreenshot")->trigger();
    QVERIFY(ImageCache().Bitmap(QString::fromLatin1(ScreenshotKey)) == plain);

    w.Action("ReportInstructions")->trigger();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(w.Reports().PageCount() >= 2); // a container page, then its steps
    bool firstStep = false;
    for (const auto &v : w.Reports().Report()->LayoutDump())
      firstStep |= v.toObject().value("text").toString().startsWith(QStringLiteral("Step 1"));
    QVERIFY(firstStep);
    w.Action("ReportClose")->trigger();
    for (const TPackingListItem *item : w.Document().PackingList.List())
      for (const TPackage *p : item->Items())
        QVERIFY(!p->IsLoaded() || w.LoadView()->Scene().Owns(TLoadScene::PackageObject(*p)));
    w.Document().Modified = false;
  }
};

QTEST_MAIN(InstructionsTest)
#include "instructions_test.moc"
