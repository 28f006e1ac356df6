// Report timings: building and laying out packing lists, the re-layout after
// a margin drag, painting one page for the screen and writing the PDF.
#include "model/document.h"
#include "report/printdocument.h"
#include "report/reports/packinglistreport.h"
#include "report/reports/report.h"
#include "report/reports/reportexport.h"
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Heights run from 800 to 806 and quantities from 1 to 9, so a pair of the two comes back only
// after 63 items.
void FillList(TDocument &doc, int items) {
  for (int i = 0; i < items; ++i) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Description = QStringLiteral("Crate %1 of machine parts, handle with care").arg(i);
    item->Width = 1200;
    item->Depth = 1000;
    item->Height = 800 + i % 7;
    item->SetQuantity(1 + i % 9);
  }
}

// Sizes are in millimetres; the margins leave 190 x 277 for the content.
void A4(TVeskPrintDocument &d) {
  d.Width = d.PaperWidth = 210;
  d.Height = d.PaperHeight = 297;
  d.SetLeftMargin(10), d.SetRightMargin(10), d.SetTopMargin(10), d.SetBottomMargin(10);
}

// A laid-out packing list report of items lines on A4, drawn by print.
struct TListFixture {
  TDocument Doc;
  TVeskPrintDocument Print;
  std::unique_ptr<TReport> Report;
  // The order matters: the paper is set before Arrange, and the pages are counted after it.
  // OnRender captures this, so a fixture must stay where it was built; a copy's callback would
  // still draw the first one's report.
  explicit TListFixture(int items) {
    FillList(Doc, items);
    A4(Print);
    Report = BuildPackingListReport(Doc);
    Report->Arrange(Print);
    Print.NumPages = Report->PageCount();
    Print.OnRender = [this](QObject *, QPainter &p, int page, QPoint o, double h, double v, double z) {
      Report->RenderPage(p, page, o, h, v, z);
    };
  }
};

// Document and paper are prepared once; each pass builds a new report and lays it out, and its
// destruction is timed as well.
void BuildAndLayOut(benchmark::State &state) {
  TDocument doc;
  FillList(doc, static_cast<int>(state.range(0)));
  TVeskPrintDocument print;
  A4(print);
  for (auto _ : state) {
    auto report = BuildPackingListReport(doc);
    report->Arrange(print);
    benchmark::DoNotOptimize(report->PageCount());
  }
}
BENCHMARK(BuildAndLayOut)->Arg(54)->Arg(1000)->Unit(benchmark::kMillisecond);

// One step of a margin drag: the width changes, the lines are built anew.
void MarginDragStep(benchmark::State &state) {
  TListFixture f(static_cast<int>(state.range(0)));
  double margin = 10;
  for (auto _ : state) {
    // Switching between 10 and 11 gives every pass a width other than the last, 189 or 190 mm, so
    // no layout can be reused unchanged. The exact comparison holds because margin only ever takes
    // these two literals.
    margin = margin == 10 ? 11 : 10;
    f.Print.SetLeftMargin(margin);
    f.Report->Arrange(f.Print);
  }
}
BENCHMARK(MarginDragStep)->Arg(54)->Arg(1000)->Unit(benchmark::kMillisecond);

void PaintPageOnScreen(benchmark::State &state) {
  TListFixture f(54);
  QImage image(900, 1200, QImage::Format_RGB32);
  // Pixels per millimetre at 96 dpi, about 3.78. An A4 page is then some 794 x 1123 pixels, which
  // fits the 900 x 1200 image even when moved by 50.
  const double dpmm = 96 / 25.4;
  for (auto _ : state) {
    image.fill(Qt::white);
    // The painter lives for one pass only, so it has let go of the image before the next fill.
    QPainter p(&image);
    f.Report->RenderPage(p, 1, QPoint(50, 50), dpmm, dpmm, 1.0);
  }
}
BENCHMARK(PaintPageOnScreen)->Unit(benchmark::kMillisecond);

// The fixture lays the report out before the timing starts, so only the export is measured. Each
// pass writes to the same file name.
void WritePdf(benchmark::State &state) {
  TListFixture f(static_cast<int>(state.range(0)));
  QTemporaryDir dir;
  QString error;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ExportDocumentPdf(f.Print, dir.filePath(QStringLiteral("list.pdf")), "bench", &error));
}
BENCHMARK(WritePdf)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first. It
  // lets the benchmark run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
