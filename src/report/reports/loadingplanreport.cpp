#include "report/reports/loadingplanreport.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/listsort.h"
#include "report/reports/packinglistreport.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <cmath>
#include <map>

namespace {
const QString FontFace = QStringLiteral("Arial");

// An item of a section with its package count; the order is the loading order.
struct TPlanLine {
  const TPackingListItem *Item = nullptr;
  int Count = 0;
};

std::vector<TPlanLine> LinesInLoadingOrder(const TDocument &doc, const TContainer *container, bool loaded) {
  std::vector<TPackage *> packages;
  for (const TPackingListItem *item : doc.PackingList.List())
    for (TPackage *p : item->Items())
      if (loaded ? (p->Container == container && p->IsLoaded()) : !p->IsLoaded())
        packages.push_back(p);
  if (loaded) {
    try {
      ListSort(packages,
               [&doc](TPackage *a, TPackage *b) { return CompareLoadingOrder(a, b, doc.Containers); });
    } catch (...) {
      // A package with a direction no file may hold: keep the packing list order.
    }
  }
  std::vector<TPlanLine> lines;
  std::map<const TPackingListItem *, size_t> index;
  for (const TPackage *p : packages) {
    auto [it, added] = index.try_emplace(p->Item, lines.size());
    if (added)
      lines.push_back({p->Item, 0});
    ++lines[it->second].Count;
  }
  return lines;
}

TRenderRect &TextBlock(TReport &report, int style, int size, bool startsPage = false) {
  TRenderRect &b = report.AddBlock(nullptr, nullptr, startsPage);
  b.Frame.BackgroundVisible = false;
  b.SetFont(FontFace, style, size, 0);
  return b;
}

void AddSectionTitle(TReport &report, const QString &title, bool startsPage) {
  report.BeginSection(nullptr);
  TRenderRect &b = TextBlock(report, FontBold, 14, startsPage);
  b.Frame.BackgroundVisible = true;
  b.Frame.BackgroundColor = 0xE0E0E0;
  b.AddText(title).ShowMarker = true;
  report.BeginSection(&b);
}

void AddPictures(TReport &report, const QImage &angle, const QImage &top, int container) {
  TRenderRect &row = report.AddBlock(nullptr, nullptr);
  row.Frame.BackgroundVisible = false;
  row.FixedHeight = true;
  row.OnLayout = [](TRenderRect &r) { r.Height = r.Width / 2 * 0.75f; };
  int n = 0;
  for (const QImage &image : {angle, top}) {
    auto *pic = new TRenderRect(&row, nullptr, nullptr);
    pic->Kind = KindFlow;
    pic->FixedHeight = true;
    pic->OnLayout = [](TRenderRect &r) {
      r.Width = r.Parent->Width / 2 - 0.01f;
      r.Height = r.Width * 0.75f;
    };
    pic->Width = 0;
    pic->Height = 0;
    pic->SetImage(QStringLiteral("*PLAN-%1-%2").arg(container).arg(n++), image);
    pic->Frame.KeepAspect = true;
  }
}

void AddFigure(TReport &report, const QString &caption, const QString &total, const QString &max,
               double percent) {
  TRenderRect &b = TextBlock(report, 0, 11);
  b.AddText(caption);
  b.AddTab(45);
  b.AddText(total);
  b.AddTab(85);
  b.AddText(Text(5119) + QStringLiteral(" ") + max);
  b.AddTab(135);
  if (!std::isnan(percent)) // no percentage of a maximum of 0
    b.AddText(FormatPercent(percent));
}

void AddLines(TReport &report, TDisplayListBuilder *builder, const std::vector<TPlanLine> &lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    TReportLine copy = TReportLine::Of(*lines[i].Item);
    copy.Quantity = lines[i].Count;
    TRenderRect &b = report.AddBlock(report.Keep(std::make_unique<TReportLine>(copy)), builder);
    b.Frame.BackgroundVisible = i % 2 == 1;
    b.Frame.BackgroundColor = 0xE0E0E0;
  }
}
} // namespace

QString ContainerHeading(const TContainer &c, int index) {
  const QString name =
      c.Description.isEmpty() ? QStringLiteral("%1 %2").arg(Text(5100)).arg(index + 1) : c.Description;
  return c.TypeName.isEmpty() ? name : name + QStringLiteral(" – ") + c.TypeName;
}

std::unique_ptr<TReport> BuildLoadingPlanReport(const TDocument &doc, const TContainerPicture &picture) {
  auto report = std::make_unique<TReport>();
  FillReportHeader(report->Header(), Text(1303), doc.DocumentFileName);
  TDisplayListBuilder *builder = report->Own(std::make_unique<TPackingListItemBuilder>());
  int sections = 0;
  for (int i = 0; i < doc.Containers.Count(); ++i) {
    const TContainer *c = doc.Containers[i];
    const TContainerStats stats = ComputeContainerStats(doc.PackingList, c);
    if (stats.Packages == 0)
      continue;
    AddSectionTitle(*report, ContainerHeading(*c, i), sections++ > 0);
    AddPictures(*report, picture ? picture(i, false) : QImage(), picture ? picture(i, true) : QImage(), i);
    AddFigure(*report, Text(5110), FormatVolumeCurrent(true, stats.Cubage),
              FormatVolumeCurrent(true, stats.MaxCubage), stats.CubagePercent);
    AddFigure(*report, Text(5111), FormatWeightCurrent(true, stats.Weight),
              FormatWeightCurrent(true, stats.MaxWeight), stats.WeightPercent);
    AddFigure(*report, Text(5112), FormatLengthCurrent(true, stats.LoadingLength),
              FormatLengthCurrent(true, stats.MaxLength), stats.LengthPercent);
    TextBlock(*report, 0, 6); // a little space before the items
    AddLines(*report, builder, LinesInLoadingOrder(doc, c, true));
  }
  const std::vector<TPlanLine> parked = LinesInLoadingOrder(doc, nullptr, false);
  if (!parked.empty()) {
    AddSectionTitle(*report, Text(1304), sections > 0);
    AddLines(*report, builder, parked);
  }
  return report;
}
