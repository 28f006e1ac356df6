// The loading instructions of a large plan: 20 containers of 100 packages,
// each package its own item, so 2,000 steps with 2,000 pictures, built with
// their pictures, laid out and written as PDF. Needs OpenGL (xvfb-run).
#include "app/reportbuild.h"
#include "model/document.h"
#include "report/printdocument.h"
#include "report/reports/report.h"
#include "report/reports/reportexport.h"
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
// The index i alone gives each package its place: i % 4 is the column, i / 4 % 5 the layer and i /
// 20 the row along the length. Package 99 lands at X 1740, Y 1880, Z 4400 and ends at 2320, 2350
// and 5500 mm, inside the 2352 x 2393 x 5898 box.
void FillPlan(TDocument &doc, int containers) {
  for (int c = 0; c < containers; ++c) {
    TContainer *box = doc.Containers.AddNew();
    box->Description = QStringLiteral("Container %1").arg(c + 1);
    box->Width = 2352, box->Height = 2393, box->Length = 5898, box->MaxLoad = 28000;
    // 4 across, 5 high, 5 along: 100 packages of 580 × 470 × 1100 mm.
    for (int i = 0; i < 100; ++i) {
      auto *item = new TPackingListItem(&doc.PackingList);
      item->Description = QStringLiteral("Carton %1-%2 of spare parts").arg(c + 1).arg(i + 1);
      item->Width = 580, item->Height = 470, item->Depth = 1100, item->Weight = 25 + i % 7;
      item->ColorIndex = i % 16;
      auto *p = new TPackage(item, box);
      p->X = 580.0f * (i % 4), p->Y = 470.0f * (i / 4 % 5), p->Z = 1100.0f * (i / 20);
    }
  }
}

void InstructionsToPdf(benchmark::State &state) {
  TDocument doc;
  FillPlan(doc, static_cast<int>(state.range(0)));
  QTemporaryDir dir;
  int pages = 0;
  for (auto _ : state) {
    QString error;
    auto report = MakeReport(TReportKind::Instructions, doc, &error);
    if (!report) {
      state.SkipWithError(qPrintable(error));
      return;
    }
    TVeskPrintDocument print;
    SetUpA4(print);
    report->Arrange(print);
    // The count is taken after Arrange has laid the report out for this paper, and must be set
    // before the export.
    pages = print.NumPages = report->PageCount();
    // The callback holds report by reference. That works because print is declared after report,
    // so it is destroyed first in each iteration.
    print.OnRender = [&report](QObject *, QPainter &p, int page, QPoint o, double h, double v, double z) {
      report->RenderPage(p, page, o, h, v, z);
    };
    if (!ExportDocumentPdf(print, dir.filePath(QStringLiteral("steps.pdf")), "bench", &error))
      state.SkipWithError(qPrintable(error));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pages"] = pages;
  // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, filling the plan
  // included.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(InstructionsToPdf)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char **argv) {
  // Fonts and painting need the application object, so it is made before any benchmark runs.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
