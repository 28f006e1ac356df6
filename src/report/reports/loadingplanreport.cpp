#include "report/reports/loadingplanreport.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/listsort.h"
#include "report/reports/packinglistreport.h"
#include "report/reports/report.h"
#include "rules/axlelines.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {
const QString FontFace = QStringLiteral("Arial");

// An item of a section with its package count; the order is the loading order.
struct TPlanLine {
  const TPackingListItem *Item = nullptr;
  int Count = 0;
};

// The items' numbers in the packing list (from 1), looked up once per report.
using TItemNumbers = std::unordered_map<const TPackingListItem *, int>;

TItemNumbers ItemNumbers(const TDocument &doc) {
  TItemNumbers numbers;
  for (int i = 0; i < doc.PackingList.Count(); ++i)
    numbers.emplace(doc.PackingList[i], i + 1);
  return numbers;
}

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
  // With several stops the lines go stop by stop, the last stop first as it
  // is loaded first; each keeps the loading order within its stop.
  if (loaded)
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TPlanLine &a, const TPlanLine &b) { return a.Item->Stop > b.Item->Stop; });
  return lines;
}

// Whether the plan's items go to more than one stop.
bool SeveralStops(const TDocument &doc) {
  const auto &items = doc.PackingList.List();
  return std::any_of(items.begin(), items.end(),
                     [&](const TPackingListItem *item) { return item->Stop != items.front()->Stop; });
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

// The rows of image that are not all white, with a few rows around them:
// a view from above is a long strip that would leave most of its picture empty.
QImage CroppedToContent(const QImage &image) {
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); x += 2)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        top = std::min(top, y);
        bottom = y;
        break;
      }
  if (bottom < top)
    return image;
  const int margin = image.height() / 40;
  top = std::max(0, top - margin);
  bottom = std::min(image.height() - 1, bottom + margin);
  return image.copy(0, top, image.width(), bottom - top + 1);
}

// One picture across the page, as tall as its proportions ask, at most aspect × width.
void AddPicture(TReport &report, const QImage &image, const QString &key, float aspect) {
  TRenderRect &pic = report.AddBlock(nullptr, nullptr);
  pic.FixedHeight = true;
  const float own = image.isNull() ? aspect : float(image.height()) / float(std::max(1, image.width()));
  pic.OnLayout = [height = std::min(own, aspect)](TRenderRect &r) { r.Height = r.Width * height; };
  pic.SetImage(key, image);
  pic.Frame.KeepAspect = true;
}

void AddPictures(TReport &report, const QImage &angle, const QImage &top, int container) {
  AddPicture(report, angle, QStringLiteral("*PLAN-%1-0").arg(container), 0.6f);
  AddPicture(report, top.isNull() ? top : CroppedToContent(top), QStringLiteral("*PLAN-%1-1").arg(container),
             0.4f);
}

// The columns' titles over the lines, where the lines put their values.
void AddColumnTitles(TReport &report) {
  TRenderRect &b = report.AddBlock(nullptr, nullptr);
  b.Frame.BackgroundVisible = false;
  b.SetFont(FontFace, FontBold, 10, 0);
  const struct {
    int text;
    float at;
  } columns[] = {{5166, 0}, {5002, 10}, {5003, 20}, {5004, 115}, {5005, 133}, {5006, 151}, {5007, 169}};
  for (const auto &c : columns) {
    if (c.at > 0)
      b.AddTab(c.at);
    b.AddText(c.text == 5002 ? QStringLiteral("#") : Text(c.text));
  }
}

// count packages weighing kg, after a caption.
void AddTotal(TReport &report, const QString &caption, int count, double kg) {
  TRenderRect &b = TextBlock(report, FontBold, 11);
  b.AddText(QStringLiteral("%1: %2 %3").arg(caption).arg(count).arg(Text(count == 1 ? 5154 : 5149)));
  b.AddTab(169);
  b.AddText(FormatWeightCurrent(true, kg));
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

void AddLines(TReport &report, TDisplayListBuilder *builder, const std::vector<TPlanLine> &lines,
              const TItemNumbers &numbers, bool stops) {
  for (size_t i = 0; i < lines.size(); ++i) {
    TReportLine copy = TReportLine::Of(*lines[i].Item);
    copy.Number = numbers.at(lines[i].Item);
    copy.Quantity = lines[i].Count;
    copy.Weight = lines[i].Count * std::max(0.0f, lines[i].Item->Weight);
    copy.ClassLabel = true;
    if (stops)
      copy.Description =
          QStringLiteral("%1 %2: %3").arg(Text(5019)).arg(lines[i].Item->Stop).arg(copy.Description);
    TRenderRect &b = report.AddBlock(report.Keep(std::make_unique<TReportLine>(copy)), builder);
    b.Frame.BackgroundVisible = i % 2 == 1;
    b.Frame.BackgroundColor = 0xE0E0E0;
  }
}
// A road vehicle's axle loads, as it leaves and after each stop.
void AddAxleLoads(TReport &report, const TDocument &doc, int container) {
  TPlanUnits units;
  units.Weight = [](double kg) { return FormatWeightCurrent(true, kg); };
  for (const TAxleLine &line : AxleLoadLines(doc.PackingList, doc.Containers, container, units)) {
    TRenderRect &b = TextBlock(report, 0, 10);
    b.AddText(line.Caption + QStringLiteral(": ") + line.Text).ShowMarker = true;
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
  report->SetPageFooter(Text(1306));
  TDisplayListBuilder *builder = report->Own(std::make_unique<TPackingListItemBuilder>());
  const TItemNumbers numbers = ItemNumbers(doc);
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
    AddAxleLoads(*report, doc, i);
    TextBlock(*report, 0, 6); // a little space before the items
    AddColumnTitles(*report);
    AddLines(*report, builder, LinesInLoadingOrder(doc, c, true), numbers, SeveralStops(doc));
    AddTotal(*report, Text(9722), stats.Packages, stats.Weight);
  }
  const std::vector<TPlanLine> parked = LinesInLoadingOrder(doc, nullptr, false);
  if (!parked.empty()) {
    AddSectionTitle(*report, Text(1304), sections > 0);
    AddLines(*report, builder, parked, numbers, SeveralStops(doc));
  }
  const TLoadTotals totals = ComputeLoadTotals(doc.PackingList);
  if (sections > 0) {
    report->BeginSection(nullptr);
    TextBlock(*report, 0, 6);
    AddTotal(*report, Text(5125), totals.Loaded, totals.Weight);
  }
  return report;
}
