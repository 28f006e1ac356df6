/*
 * Exercises the packing list and loading plan reports by three routes: the command line called
 * in-process, report objects arranged directly on a paper size, and a real main window whose
 * dialogs are replaced by lambdas. Most checks read the layout back as JSON text runs, with page,
 * top, left and width in millimetres, so position and wording can be compared without drawing
 * anything. PDFs are read back with the poppler tools instead. Saved plans and outputs mostly go
 * to one shared temporary directory, where a reused name overwrites the earlier file. Some tests
 * change process-wide state, such as the length unit or the file size limit, and must put it back
 * before a check can return early.
 */
#include "app/mainwindow.h"
#include "app/optimizecommands.h"
#include "app/reportcli.h"
#include "app/reportcommands.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/xmlwriter.h"
#include "report/imagecache.h"
#include "report/printdocument.h"
#include "report/reports/loadingplanreport.h"
#include "report/reports/packinglistreport.h"
#include "report/reports/report.h"
#include "report/ui/printpreview.h"
#include "reporttesting.h"
#include "settings/units.h"
#include "view3d/loadview.h"
#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>

// The reports from the command line, in the main window, printed and exported.
class ReportTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // The item is created for the document's packing list and is not deleted here, so callers only
  // borrow the pointer. Each package weighs 10 kg, which the weight checks of the loading plan
  // count on. A width of 0 is allowed and stands for a length that is not printed.
  static TPackingListItem *AddItem(TDocument &doc, const QString &description, int quantity,
                                   float width = 1200) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Description = description;
    item->Width = width;
    item->Depth = 1000;
    item->Height = 800;
    item->Weight = 10;
    item->SetQuantity(quantity);
    return item;
  }

  // A document of n numbered items saved as name.
  QString SaveList(int n, const QString &name) {
    TDocument doc;
    // The number is padded to three digits because the tests count substrings: unpadded, "Crate 1"
    // would also be found in "Crate 10" and "Crate 149".
    for (int i = 0; i < n; ++i)
      AddItem(doc, QStringLiteral("Crate %1").arg(i, 3, 10, QLatin1Char('0')), 1);
    const QString file = m_dir.filePath(name);
    WriteDocument(doc, file);
    return file;
  }

  // The command runs inside the test process, so a length unit or file size limit set by a test
  // applies to it as well. The result is its exit code: 0 for success, 1 when reading or writing
  // fails, 2 for unusable arguments.
  static int Run(const QStringList &args) { return RunReportCommand(args); }

  QJsonArray LayoutOf(const QString &document) {
    const QString json = m_dir.filePath(QStringLiteral("layout.json"));
    // QCOMPARE returns without a value when it fails, which does not compile in a function that
    // returns an array. The lambda takes that return: a failure is still recorded, but this
    // function goes on and parses whatever the file holds.
    [&] { QCOMPARE(Run({"--report", "packinglist", "--layout-json", json, document}), 0); }();
    QFile f(json);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).array();
  }

  // Gives -1 when pdfinfo cannot be started, takes over 30 seconds or prints no page count, so
  // each of these fails a comparison with an expected number of pages.
  static int PdfPages(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  // The loading plan without pictures, laid out on A4.
  static std::unique_ptr<TReport> LoadingPlanOnA4(const TDocument &doc) {
    // The printable size is set equal to the paper size, so there are no margins: lefts in this
    // layout count from 0, while those from the command line include a 10 mm margin.
    auto report = BuildLoadingPlanReport(doc, nullptr);
    TVeskPrintDocument print;
    print.Width = print.PaperWidth = 210;
    print.Height = print.PaperHeight = 297;
    report->Arrange(print);
    return report;
  }
  // Matches the whole text of a run, so a description wrapped into several runs is not found by
  // its full text. The result keeps layout order and may be empty; callers that index it directly
  // rely on the text being there.
  static QJsonArray Runs(const QJsonArray &layout, const QString &text) {
    QJsonArray found;
    for (const auto &v : layout)
      if (v.toObject().value("text").toString() == text)
        found.append(v);
    return found;
  }

private slots:
  // A skip in this function skips all tests of the class, so none of them has to look for the PDF
  // tools itself.
  void initTestCase() {
    PrepareReportTests(m_dir);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is needed to read the PDFs back");
  }

  void threeItemsInColumnsWithTheSecondStriped() {
    TDocument doc;
    AddItem(doc, QStringLiteral("Crate"), 12);
    AddItem(doc, QStringLiteral("Drum"), 3)->IMDGClass = QStringLiteral("3");
    AddItem(doc, QStringLiteral("Pallet"), 5, 0);
    const QString file = m_dir.filePath(QStringLiteral("three.quolt"));
    WriteDocument(doc, file);
    const QJsonArray layout = LayoutOf(file);
    QCOMPARE(Runs(layout, "Packing List three").size(), 1);
    // All three items have the depth 1000 mm and the height 800 mm, so those texts occur once per
    // line. Index 0 is the crate's, as runs follow the order of the items, and index 2 further
    // down is the pallet's.
    const double crateTop = Runs(layout, "Crate")[0].toObject().value("top").toDouble();
    for (const char *text : {"12", "Crate", "1200 mm", "1000 mm", "800 mm"})
      QCOMPARE(Runs(layout, text)[0].toObject().value("top").toDouble(), crateTop);
    // Columns from the line's left edge (10 mm margin): 0, 10, 115, 135, 155.
    const struct {
      const char *text;
      double left;
    } columns[] = {{"12", 10}, {"Crate", 20}, {"1200 mm", 125}, {"1000 mm", 145}, {"800 mm", 165}};
    for (const auto &c : columns)
      QCOMPARE(Runs(layout, c.text)[0].toObject().value("left").toDouble(), c.left);
    // The class is a run of its own beginning with a space, which is why "Drum" can still be
    // looked up by its bare name.
    QCOMPARE(Runs(layout, " IMDG:3").size(), 1);
    QVERIFY(Runs(layout, "Drum")[0].toObject().value("background").toString() == "#e0e0e0");
    // Lines without a stripe have no background key at all, rather than a white one.
    QVERIFY(!Runs(layout, "Crate")[0].toObject().contains("background"));
    QVERIFY(!Runs(layout, "Pallet")[0].toObject().contains("background"));
    // The pallet's width of 0 prints nothing: 1000 mm is its first length, at the depth column.
    QCOMPARE(Runs(layout, "1000 mm")[2].toObject().value("left").toDouble(), 145.0);
  }

  void longListsContinueOnFurtherPages() {
    // 54 items have to fit on one page. At that density two pages take 108 lines and three take
    // 162, so 150 items need exactly three.
    const struct { int items, pages; } cases[] = {{150, 3}, {54, 1}};
    for (const auto &c : cases) {
      const QString pdf = m_dir.filePath(QStringLiteral("list%1.pdf").arg(c.items));
      QCOMPARE(
          Run({"--report", "packinglist", "--output", pdf, SaveList(c.items, QStringLiteral("list.quolt"))}),
          0);
      QCOMPARE(PdfPages(pdf), c.pages);
      const QString text = PdfText(pdf);
      QCOMPARE(text.count(QStringLiteral("Packing List list")), c.pages); // the header on every page
      for (int page = 1; page <= c.pages; ++page)                         // and its number at the foot
        QCOMPARE(text.count(QStringLiteral("Page %1 of %2").arg(page).arg(c.pages)), 1);
      // Exactly one hit for each item shows that a page break neither drops a line nor prints it
      // on both pages.
      for (int i = 0; i < c.items; ++i)
        QCOMPARE(text.count(QStringLiteral("Crate %1").arg(i, 3, 10, QLatin1Char('0'))), 1);
    }
  }

  void unicodeMarkersAndImperialColumns() {
    TDocument doc;
    const QStringList descriptions = {QStringLiteral("Ящик для инструментов"),
                                      QStringLiteral("Κιβώτιο ξύλινο"), QStringLiteral("木箱 货物"),
                                      QStringLiteral("صندوق خشبي"), QStringLiteral("@fragile, top only")};
    for (const QString &d : descriptions)
      AddItem(doc, d, 2);
    // A five-digit quantity and a width with a fraction make the texts long, to strain the columns
    // when they are printed in feet and inches below.
    AddItem(doc, QStringLiteral("Screws"), 12345, 12345.6f);
    const QString file = m_dir.filePath(QStringLiteral("Łódź-Ящик.quolt"));
    WriteDocument(doc, file);
    const QString pdf = m_dir.filePath(QStringLiteral("unicode.pdf"));
    QCOMPARE(Run({"--report", "packinglist", "--output", pdf, file}), 0);
    // Text taken out of a PDF may come back in compatibility forms, for example the joined shapes
    // of Arabic letters. Normalizing both sides to NFKC makes them comparable.
    const QString text = PdfText(pdf).normalized(QString::NormalizationForm_KC);
    QVERIFY2(text.contains(QStringLiteral("Łódź-Ящик")), qPrintable(text));
    for (const QString &d : descriptions)
      QVERIFY2(text.contains(d.normalized(QString::NormalizationForm_KC)), qPrintable(d));

    // The unit is global and is put back straight after the layout is taken, before any check can
    // leave the function and hand feet and inches to the later tests.
    LengthUnit = 8; // feet and inches with sixteenths
    const QJsonArray layout = LayoutOf(file);
    LengthUnit = 0;
    // Collects the runs that share their top with the quantity 12345, that is, the line of the
    // screws. Tab runs are left out because they fill the very gaps that are measured below.
    std::vector<QJsonObject> line;
    for (const auto &v : layout)
      if (v.toObject().value("top").toDouble() ==
              Runs(layout, "12345")[0].toObject().value("top").toDouble() &&
          !v.toObject().contains("tab"))
        line.push_back(v.toObject());
    // Quantity, description and three lengths make at least five runs; with fewer, the spacing
    // check could pass without having compared the columns.
    QVERIFY(line.size() >= 5);
    // Sorted by left edge so that each run can be compared with its neighbour, which must end at
    // least 1 mm before the next begins.
    std::sort(line.begin(), line.end(), [](const QJsonObject &a, const QJsonObject &b) {
      return a["left"].toDouble() < b["left"].toDouble();
    });
    for (size_t i = 1; i < line.size(); ++i)
      QVERIFY2(line[i]["left"].toDouble() >=
                   line[i - 1]["left"].toDouble() + line[i - 1]["width"].toDouble() + 1,
               qPrintable(line[i]["text"].toString()));
  }

  void failuresLeaveFilesAloneAndSaySo() {
    const QString list = SaveList(3, QStringLiteral("small.quolt"));
    const QString existing = m_dir.filePath(QStringLiteral("existing.pdf"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    QCOMPARE(Run({"--report", "packinglist", "--output", existing, m_dir.filePath("missing.quolt")}), 1);
    // The existing PDF is a plain file, so nothing can be created beneath it: this is an output
    // path that cannot be opened, whatever rights the user has.
    QCOMPARE(Run({"--report", "packinglist", "--output", existing + "/inside.pdf", list}), 1);
    // An unknown file ending and a resolution of 0 are mistakes in the arguments, hence 2 instead
    // of the 1 given for file errors.
    QCOMPARE(Run({"--report", "packinglist", "--output", m_dir.filePath("x.doc"), list}), 2);
    QCOMPARE(Run({"--report", "packinglist", "--dpi", "0", "--output", m_dir.filePath("x.png"), list}), 2);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
    const QString png = m_dir.filePath(QStringLiteral("page.png"));
    QCOMPARE(Run({"--report", "packinglist", "--dpi", "50", "--output", png, list}), 0);
    // A4 at 50 dpi: 210 / 25.4 * 50 = 413.4 and 297 / 25.4 * 50 = 584.6, rounded to 413 by 585
    // pixels.
    QCOMPARE(QImage(png).size(), QSize(413, 585));
  }

  // Reports read every kind the window opens, not only plans.
  void reportsReadEveryKindOfPlan() {
    const QString csv = m_dir.filePath(QStringLiteral("list.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Quantity,Description,Width mm,Depth mm,Height mm,Weight kg\n3,Crate,1200,800,1000,50\n");
    f.close();
    const QString pdf = m_dir.filePath(QStringLiteral("from-csv.pdf"));
    QCOMPARE(Run({"--report", "packinglist", "--output", pdf, csv}), 0);
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  // A full disk (here: a file size limit) fails every export loudly and
  // leaves the old file as it was, without a temporary file beside it.
  void aFullDiskKeepsTheOldFileAndFails() {
    const QString list = SaveList(30, QStringLiteral("full.quolt"));
    // A directory of its own, so that the count of files at the end shows any temporary file left
    // behind.
    QTemporaryDir out;
    const struct {
      const char *file;
      QStringList options;
    } cases[] = {
        {"r.pdf", {"--output"}}, {"r.png", {"--dpi", "50", "--output"}}, {"r.json", {"--layout-json"}}};
    // By default the signal for exceeding the limit ends the process. Ignored, it lets the write
    // fail with an error instead, which is what a full disk looks like to the program.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    for (const auto &c : cases) {
      const QString file = out.filePath(QString::fromLatin1(c.file));
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("keep me");
      f.close();
      rlimit small = old;
      // Only the soft limit is lowered, since a process may raise that again up to the hard limit
      // without special rights. The old content is written before this and is far below 256 bytes.
      small.rlim_cur = 256;
      setrlimit(RLIMIT_FSIZE, &small);
      // The options of each case end with the one that takes a file name, so the file must follow
      // them directly and the plan comes last.
      const int code = Run(QStringList{"--report", "packinglist"} + c.options + QStringList{file, list});
      // Restored before the first check: a failing QCOMPARE returns at once and would otherwise
      // leave the limit in force for all later tests.
      setrlimit(RLIMIT_FSIZE, &old);
      QCOMPARE(code, 1);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("keep me"));
      f.close();
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 3);
  }

  void loadingPlanHasOneSectionPerContainer() {
    TDocument doc;
    for (int i = 0; i < 3; ++i) {
      TContainer *c = doc.Containers.AddNew();
      c->Width = 2330, c->Height = 2356, c->Length = 5918, c->MaxLoad = 21687;
      c->Description = QStringLiteral("Box %1").arg(i + 1);
      c->TypeName = QStringLiteral("20' Standard Container");
    }
    TPackingListItem *crates = AddItem(doc, QStringLiteral("Crate"), 5);
    TPackingListItem *drums = AddItem(doc, QStringLiteral("Drum"), 2);
    for (int i = 0; i < 5; ++i) {
      TPackage *p = crates->Package(i);
      p->Container =
          doc.Containers[i < 3 ? 0 : 1]; // three in the first, two in the second, none in the third
      // Z runs along the container's length. The first container gets crates at 0, 1000 and 2000,
      // the second at 3000 and 4000.
      p->X = 0, p->Y = 0, p->Z = 1000.0f * i;
    }
    drums->Package(0)->Container = doc.Containers[1];
    drums->Package(0)->X = drums->Package(0)->Y = drums->Package(0)->Z = 100;
    // The second drum stays parked.
    const auto report = LoadingPlanOnA4(doc);
    const QJsonArray layout = report->LayoutDump();
    QCOMPARE(Runs(layout, "Box 1 – 20' Standard Container").size(), 1);
    QCOMPARE(Runs(layout, "Box 2 – 20' Standard Container").size(), 1);
    // The third container is empty and gets no section. The three pages are the two loaded
    // containers and the packages that are not loaded.
    QCOMPARE(Runs(layout, "Box 3 – 20' Standard Container").size(), 0);
    QCOMPARE(Runs(layout, "Not loaded").size(), 1);
    QCOMPARE(report->PageCount(), 3);
    // Per section the item's number in the packing list (at the margin) and
    // its count there (10 mm right of it): page 1 holds 3 crates, page 2 2 crates
    // and 1 drum, page 3 the parked drum.
    auto cellOn = [&](int page, const char *item, double left) {
      // Finds the height of the item's line on the given page first, then the run on that line
      // within 0.5 mm of the wanted left edge. Tops are compared exactly, since the runs of one
      // line share the same value. An item that is not on the page gives -1 and so an empty text,
      // which fails the comparison.
      const double top = [&] {
        for (const auto &v : Runs(layout, item))
          if (v.toObject()["page"].toInt() == page)
            return v.toObject()["top"].toDouble();
        return -1.0;
      }();
      for (const auto &v : layout)
        if (v.toObject()["page"].toInt() == page && v.toObject()["top"].toDouble() == top &&
            std::abs(v.toObject()["left"].toDouble() - left) < 0.5)
          return v.toObject()["text"].toString();
      return QString();
    };
    const struct {
      int page;
      const char *item, *number, *count;
    } lines[] = {
        {1, "Crate", "1", "3"}, {2, "Crate", "1", "2"}, {2, "Drum", "2", "1"}, {3, "Drum", "2", "1"}};
    for (const auto &l : lines) {
      QCOMPARE(cellOn(l.page, l.item, 0), QString::fromLatin1(l.number));
      QCOMPARE(cellOn(l.page, l.item, 10), QString::fromLatin1(l.count));
    }
    // Two, not three: the container sections have column titles, the section of packages not
    // loaded has none.
    QCOMPARE(Runs(layout, "No.").size(), 2);
    QCOMPARE(Runs(layout, "Crate")[0].toObject().value("left").toDouble(), 20.0);
    // Column titles over each container's lines, the weight of each line, the
    // container's total and the load's.
    QCOMPARE(Runs(layout, "Description").size(), 2);
    QCOMPARE(Runs(layout, "20 kg").size(), 1);             // the second container's two crates
    QCOMPARE(Runs(layout, "Total: 3 packages").size(), 2); // three packages in each
    // Seven packages exist, but the parked drum does not count towards the load: 6 packages of 10
    // kg are the 60 kg below.
    QCOMPARE(Runs(layout, "Load: 6 packages").size(), 1);
    QCOMPARE(Runs(layout, "60 kg").size(), 1);
    QCOMPARE(Runs(layout, "Page 3 of 3").size(), 1);
    const TContainerStats stats = ComputeContainerStats(doc.PackingList, doc.Containers[0]);
    QCOMPARE(stats.Packages, 3);
    // The last crate in the first container starts at 2000 mm and is 1000 mm deep, so the load
    // reaches to 3000 mm.
    QCOMPARE(stats.LoadingLength, 2000.0 + 1000);
  }

  // With several stops the lines go stop by stop, the last stop first (it is
  // loaded first), each naming its stop; the loading order holds within a stop.
  void loadingPlanLinesGoStopByStop() {
    TDocument doc;
    TContainer *c = doc.Containers.AddNew();
    c->Width = 2330, c->Height = 2356, c->Length = 12000, c->MaxLoad = 21687;
    // By position alone the order would be Crate, Drum, Carton, Sack. By stop it becomes Drum,
    // Sack for stop 2, then Crate, Carton for stop 1, so the two rules cannot be confused.
    const struct {
      const char *name;
      int stop;
      float z;
    } items[] = {{"Crate", 1, 0}, {"Drum", 2, 1000}, {"Carton", 1, 2000}, {"Sack", 2, 3000}};
    for (const auto &i : items) {
      TPackingListItem *item = AddItem(doc, QString::fromLatin1(i.name), 1);
      item->Stop = i.stop;
      TPackage *p = item->Package(0);
      p->Container = c;
      p->X = p->Y = 0, p->Z = i.z;
    }
    const auto report = LoadingPlanOnA4(doc);
    const QJsonArray layout = report->LayoutDump();
    // The line of an item: where its name stands, and every run on that line
    // before the sizes joined (the description wraps in pieces).
    const auto top = [&](const char *name, int stop) {
      // Gives -1 unless the name occurs exactly once and its line also reads "Stop 2: Drum" or the
      // like, so a wrong or missing stop fails the test just as a missing item does.
      const QJsonArray runs = Runs(layout, QString::fromLatin1(name));
      if (runs.size() != 1)
        return -1.0;
      const double at = runs[0].toObject()["top"].toDouble();
      QString line;
      for (const auto &v : layout)
        if (v.toObject()["top"].toDouble() == at)
          line += v.toObject()["text"].toString();
      return line.contains(QStringLiteral("Stop %1: %2").arg(stop).arg(QLatin1String(name))) ? at : -1.0;
    };
    const double order[] = {top("Drum", 2), top("Sack", 2), top("Crate", 1), top("Carton", 1)};
    // Only the first needs this check: a later -1 cannot be greater than the one before it and
    // fails in the loop.
    QVERIFY(order[0] >= 0);
    for (int i = 1; i < 4; ++i)
      QVERIFY2(order[i] > order[i - 1], qPrintable(QString::number(i)));
  }

  // A container section running over pages names its container again on each.
  void continuationPagesNameTheirContainer() {
    TDocument doc;
    TContainer *c = doc.Containers.AddNew();
    c->Width = 2330, c->Height = 2356, c->Length = 12000, c->MaxLoad = 21687;
    c->Description = QStringLiteral("Box 1");
    for (int i = 0; i < 80; ++i) {
      // The name has no space, so it stays a single run and can be matched as a whole. The cartons
      // overlap, being 1000 mm deep at steps of 100 mm; only their lines in the report matter
      // here.
      TPackage *p = AddItem(doc, QStringLiteral("Carton%1").arg(i), 1)->Package(0);
      p->Container = c;
      p->X = p->Y = 0, p->Z = 100.0f * i;
    }
    const auto report = LoadingPlanOnA4(doc);
    // With a single page there would be no continuation and the test would show nothing.
    QVERIFY(report->PageCount() >= 2);
    const QJsonArray layout = report->LayoutDump();
    QSet<int> pages;
    for (const auto &v : Runs(layout, "Box 1"))
      pages.insert(v.toObject()["page"].toInt());
    // All packages are in this one container, so every page belongs to its section. The set counts
    // a page once even if the title stood on it twice.
    QCOMPARE(pages.size(), report->PageCount());
    // Nothing is lost or hidden under the repeated title.
    for (int i = 0; i < 80; ++i)
      QCOMPARE(Runs(layout, QStringLiteral("Carton%1").arg(i)).size(), 1);
  }

  void previewMarginsPrintAndExport() {
    TForm1 w;
    QStringList errors;
    // Replaces the message box, which would block the test, and collects the texts so that both
    // the absence of errors and the one expected error can be checked.
    w.ShowError = [&](const QString &text) { errors << text; };
    for (int i = 0; i < 60; ++i)
      AddItem(w.Document(),
              QStringLiteral("Crate %1 with a rather long description that needs more room than "
                             "its column gives it, so it wraps")
                  .arg(i),
              1);
    w.resize(1000, 700);
    w.show();
    TReportCommands &r = w.Reports();
    w.Action("ReportPackingList")->trigger();
    QCOMPARE(w.ViewMode, 1);
    QVERIFY(r.Preview()->isVisible());
    const int pages = r.PageCount();
    QVERIFY(pages >= 2);
    QVERIFY(r.Thumbnails()->isVisible());
    QVERIFY(w.Action("ReportPrint")->isEnabled());

    // The right end of the widest line. Tab runs are not text and are left out.
    const auto rightmost = [&] {
      double right = 0;
      for (const auto &v : r.Report()->LayoutDump())
        if (!v.toObject().contains("tab"))
          right = std::max(right, v.toObject()["left"].toDouble() + v.toObject()["width"].toDouble());
      return right;
    };
    // The paper is 210 mm wide and the right margin 10 mm, so text must end at 200; the hundredth
    // allows for rounding.
    QVERIFY(rightmost() <= 200.01);
    r.PrintDocument().SetLeftMargin(30);
    // Setting a margin arranges the report again at once: 210 - 30 - 10 leaves 170 mm.
    QCOMPARE(r.Report()->Root().Width, 170.0f);
    QVERIFY(rightmost() <= 200.01);
    r.PrintDocument().SetLeftMargin(80); // the descriptions give way so the lengths stay on the line
    QVERIFY(r.PageCount() > pages);
    QVERIFY(rightmost() <= 200.01);
    // Back to the first margin, which must give the first page count again; the print and export
    // checks below also expect that number.
    r.PrintDocument().SetLeftMargin(10);
    QCOMPARE(r.PageCount(), pages);

    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    // Stands in for the print dialog and directs the printer to a PDF file, so the print path can
    // be read back and compared with the export. Returning true means that the user accepted.
    r.ChoosePrinter = [&](QPrinter &printer, int pageCount) {
      [&] { QCOMPARE(pageCount, pages); }();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printed);
      return true;
    };
    w.Action("ReportPrint")->trigger();
    const QString exported = m_dir.filePath(QStringLiteral("exported.pdf"));
    r.ChoosePdfFile = [&](const QString &) { return exported; };
    w.Action("ReportExportPdf")->trigger();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(PdfPages(printed), pages);
    QCOMPARE(PdfText(printed), PdfText(exported));
    QVERIFY(PdfText(printed).contains(QStringLiteral("Crate 59")));

    // The exported file now exists, so a path beneath it cannot be written. The failure must
    // arrive as one message naming the file.
    r.ChoosePdfFile = [&](const QString &) { return exported + QStringLiteral("/no.pdf"); };
    w.Action("ReportExportPdf")->trigger();
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains(QStringLiteral("no.pdf")));

    QTest::qWait(50); // the splitter lays the strip and the page out
    QVERIFY(r.Preview()->x() >= r.Thumbnails()->x() + r.Thumbnails()->width());
    if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES"))
      w.grab().save(QStringLiteral("preview-window.png"));
    // The report is a copy: the document may change under it.
    w.Document().PackingList.Clear();
    // Paints immediately, after the items are gone, so a report still pointing into the packing
    // list would show up here.
    r.Preview()->repaint();
    const double zoom = r.Preview()->Zoom();
    QWheelEvent wheel(QPointF(100, 100), r.Preview()->mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(r.Preview(), &wheel);
    // A delta of 120 is one notch of the wheel, and one notch enlarges by 15 percent.
    QVERIFY(std::abs(r.Preview()->Zoom() - zoom * 1.15) < 1e-6);
    w.Action("ReportClose")->trigger();
    QCOMPARE(w.ViewMode, 0);
    QVERIFY(!r.Report());
    QVERIFY(!w.Action("ReportPrint")->isEnabled());
    w.Document().Modified = false;
  }

  // Every view command returns from the preview to the 3D view, and the idle
  // update does not bring the preview back; the report stays open behind it.
  void viewCommandsLeaveThePreview() {
    TForm1 w;
    AddItem(w.Document(), QStringLiteral("Crate"), 3);
    w.resize(1000, 700);
    w.show();
    if (!w.LoadView())
      QSKIP("no OpenGL here: the view commands are disabled");
    for (const char *view : {"ViewTop", "ViewLeft", "ViewFront", "ViewRight", "ViewN", "ViewXRay",
                             "ViewWeightDistribution", "ViewNormal"}) {
      // Opened anew in each round because the view command before it has left the preview.
      w.Action("ReportPackingList")->trigger();
      QCOMPARE(w.ViewMode, 1);
      w.Action(view)->trigger();
      // Gives the idle update its turn, as it is the one that might switch the mode back to the
      // preview.
      QCoreApplication::processEvents();
      QCOMPARE(w.ViewMode, 0);
      QVERIFY2(!w.Reports().Preview()->isVisible(), view);
      QVERIFY2(w.Reports().Report(), view);
    }
    // The view asked for is the one shown, also after the view has grown by
    // the preview's tool bar; closing a report returns to the view before it.
    const struct {
      const char *report, *view;
      TStandardView shown;
    } standard[] = {{"ReportPackingList", "ViewLeft", TStandardView::Left},
                    {"ReportPackingList", "ViewFront", TStandardView::Front},
                    {"ReportLoadingPlan", "ViewRight", TStandardView::Right},
                    {"ReportPackingList", "ViewN", TStandardView::Angle}};
    for (const auto &s : standard) {
      w.Action(s.report)->trigger();
      w.Action(s.view)->trigger();
      QTest::qWait(50); // the window lays the view out anew
      QVERIFY2(w.LoadView()->Controller().AtStandardView(), s.view);
      QVERIFY2(w.LoadView()->Controller().LastView() == s.shown, s.view);
      QVERIFY2(w.Action(s.view)->isChecked(), s.view);
      if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES")) {
        // Ends the camera's movement so that the saved picture shows the final view. The checks
        // above do not need it, as they ask for the view that was chosen.
        w.LoadView()->Controller().FinishFlight();
        w.grab().save(QStringLiteral("view-from-preview-%1.png").arg(QLatin1String(s.view)));
      }
      // The second half of the round: the report is opened over the chosen view and closed again,
      // and that view must still be the last one.
      w.Action(s.report)->trigger();
      QTest::qWait(50);
      w.Action("ReportClose")->trigger();
      QTest::qWait(50);
      QVERIFY2(w.LoadView()->Controller().LastView() == s.shown, s.report);
    }
    w.Document().Modified = false;
  }

  // Where the 3D view can be drawn (the test display): its picture and the loading plan's.
  void screenshotAndLoadingPlanFromTheWindow() {
    TForm1 w;
    QStringList errors;
    w.ShowError = [&](const QString &text) { errors << text; };
    w.show();
    if (!w.LoadView()) {
      QVERIFY(!w.Action("ReportScreenshot")->isEnabled());
      QSKIP("no OpenGL here: the 3D view report is disabled");
    }
    w.OpenDroppedFiles({QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt")});
    EditOptimizeExecute(w);
    // At once, while the camera still flies to the new view: the finished view is taken.
    w.Action("ReportScreenshot")->trigger();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(w.Reports().PageCount(), 1);
    // The report refers to its picture by a key in the shared image cache, so the picture can be
    // fetched from there without going through the page.
    const QImage shot = ImageCache().Bitmap(QString::fromLatin1(ScreenshotKey));
    QCOMPARE(shot.size(), QSize(1024, 768));
    // Looks at every eighth pixel in both directions, 128 * 96 = 12288 samples. More than a
    // twentieth of them, 614, must differ from the white background, which an empty or unfinished
    // view would not reach.
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 8)
      for (int x = 0; x < shot.width(); x += 8)
        drawn += shot.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY2(drawn > 128 * 96 / 20, qPrintable(QString::number(drawn))); // the load fills a good part
    // The picture fills the 190 mm between the margins and keeps its proportions: 190 * 768 / 1024
    // = 142.5.
    QCOMPARE(w.Reports().Report()->Root().Child(1)->Height, 142.5f);
    w.Action("ReportLoadingPlan")->trigger();
    QVERIFY(w.Reports().PageCount() >= 1);
    QVERIFY(Runs(w.Reports().Report()->LayoutDump(), "Loading Plan sample").size() >= 1);
    if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES")) {
      w.resize(1100, 800);
      QTest::qWait(100);
      w.grab().save(QStringLiteral("loading-plan-window.png"));
    }
    w.Action("ReportClose")->trigger();
    QVERIFY(w.LoadView()->isVisible());
    w.Document().Modified = false;
  }
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
