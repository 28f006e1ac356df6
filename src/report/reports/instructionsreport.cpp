#include "report/reports/instructionsreport.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "report/imagecache.h"
#include "report/reports/hazardlabel.h"
#include "report/reports/loadingplanreport.h"
#include "report/reports/packinglistreport.h"
#include "rules/axlelines.h"
#include "settings/itemtexts.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
const QString FontFace = QStringLiteral("Arial");
constexpr TColor Stripe = 0xE0E0E0;
constexpr float CellGap = 6;               // mm between the two steps of a row
constexpr float StepPictureAspect = 0.55f; // height per width: three rows of steps fit a page
constexpr int StepsPerRow = 2;

TRenderRect &TextBlock(TReport &report, int style, int size, bool startsPage = false) {
  TRenderRect &b = report.AddBlock(nullptr, nullptr, startsPage);
  b.Frame.BackgroundVisible = false;
  b.SetFont(FontFace, style, size, 0);
  return b;
}

// A line of a step's cell.
TRenderRect &CellLine(TRenderRect &cell, int style, int size) {
  auto *line = new TRenderRect(&cell, nullptr, nullptr);
  line->Kind = KindBlock;
  line->Frame.BackgroundVisible = false;
  line->SetFont(FontFace, style, size, 0);
  return *line;
}

// User text as one run per word, so that the line breaks between words
// (right-to-left text stays whole to keep its order). Printed even when it
// begins with "@".
void AddWords(TRenderRect &r, const QString &text) {
  if (text.isRightToLeft()) {
    r.AddText(text).ShowMarker = true;
    return;
  }
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 0; i < words.size(); ++i)
    r.AddText(i + 1 < words.size() ? words[i] + QLatin1Char(' ') : words[i]).ShowMarker = true;
}

QString DirectionWords(int direction) {
  return direction == 0 ? Text(5156) : direction == 1 ? Text(5157) : Text(5158);
}

QString SizeText(const TPackingListItem &item) {
  const QString times = QStringLiteral(" × ");
  return FormatLengthCurrent(true, item.Width) + times + FormatLengthCurrent(true, item.Depth) + times +
         FormatLengthCurrent(true, item.Height);
}

void AddSectionTitle(TReport &report, const QString &title, bool startsPage) {
  report.BeginSection(nullptr);
  TRenderRect &b = TextBlock(report, FontBold, 14, startsPage);
  b.Frame.BackgroundVisible = true;
  b.Frame.BackgroundColor = Stripe;
  b.AddText(title).ShowMarker = true;
  report.BeginSection(&b);
}

// caption: value at a tab, one line.
void AddFact(TReport &report, const QString &caption, const QString &value) {
  TRenderRect &b = TextBlock(report, 0, 11);
  b.AddText(caption);
  b.AddTab(50);
  b.AddText(value).ShowMarker = true;
}

QString OfMaximum(const QString &value, const QString &max, double percent) {
  QString text = value + QStringLiteral(" (") + Text(5119) + QStringLiteral(" ") + max;
  if (!std::isnan(percent))
    text += QStringLiteral(", ") + FormatPercent(percent);
  return text + QStringLiteral(")");
}

void AddPicture(TRenderRect &parent, const QString &key, const QImage &image, float aspect) {
  parent.FixedHeight = true;
  parent.OnLayout = [aspect](TRenderRect &r) { r.Height = r.Width * aspect; };
  parent.SetImage(key, image);
  parent.Frame.KeepAspect = true;
}

TPlanUnits ReportUnits() {
  TPlanUnits units;
  units.Weight = [](double kg) { return FormatWeightCurrent(true, kg); };
  return units;
}

void AddContainerPage(TReport &report, const TDocument &doc, int index, const TInstructionsInput &input) {
  const TContainer &c = *doc.Containers[index];
  const TContainerStats stats = ComputeContainerStats(doc.PackingList, &c);
  const QString times = QStringLiteral(" × ");
  AddFact(report, Text(5155),
          FormatLengthCurrent(true, c.Length) + times + FormatLengthCurrent(true, c.Width) + times +
              FormatLengthCurrent(true, c.Height));
  AddFact(report, Text(5163), QString::number(stats.Packages));
  AddFact(report, Text(5162),
          OfMaximum(FormatWeightCurrent(true, stats.Weight), FormatWeightCurrent(true, stats.MaxWeight),
                    stats.WeightPercent));
  AddFact(report, Text(5110),
          OfMaximum(FormatVolumeCurrent(true, stats.Cubage), FormatVolumeCurrent(true, stats.MaxCubage),
                    stats.CubagePercent));
  AddFact(report, Text(5112),
          OfMaximum(FormatLengthCurrent(true, stats.LoadingLength),
                    FormatLengthCurrent(true, stats.MaxLength), stats.LengthPercent));
  if (stats.HasCentreOfGravity) {
    // Signed offsets, which FormatLengthCurrent would leave empty.
    const auto offset = [](double mm) { return FormatLength(LengthUnit, true, mm); };
    AddFact(report, Text(5113), Text(5114).arg(offset(stats.CentreAlong), offset(stats.CentreAcross)));
  }
  for (const TAxleLine &line : AxleLoadLines(doc.PackingList, doc.Containers, index, ReportUnits()))
    AddFact(report, line.Caption, line.Text);
  AddFact(report, Text(5151), input.RulesLine);
  TextBlock(report, 0, 6);
  TRenderRect &picture = report.AddBlock(nullptr, nullptr);
  AddPicture(picture, QStringLiteral("*LOAD-%1").arg(index),
             input.LoadPicture ? input.LoadPicture(index) : QImage(), 0.75f);
}

// stops: whether the plan's items go to more than one stop (then each step names its own).
void FillStepCell(TRenderRect &cell, const TLoadingStep &step, int number, const QImage &image,
                  std::size_t index, bool stops) {
  const TPackingListItem &item = *step.Item;
  auto *picture = new TRenderRect(&cell, nullptr, nullptr);
  picture->Kind = KindBlock;
  AddPicture(*picture, QStringLiteral("*STEP-%1").arg(index), image, StepPictureAspect);
  TRenderRect &title = CellLine(cell, FontBold, 11);
  title.Frame.BackgroundVisible = true;
  title.Frame.BackgroundColor = Stripe;
  title.AddText(QStringLiteral("%1 %2: ").arg(Text(5140)).arg(number));
  title.AddText(QStringLiteral("%1 × ").arg(step.Packages.size()));
  AddWords(title, item.Description);
  const auto fact = [&cell](const QString &caption, const QString &value) {
    TRenderRect &line = CellLine(cell, 0, 9);
    line.AddText(caption + QStringLiteral(": "));
    line.AddTab(22);
    AddWords(line, value);
  };
  fact(Text(5150), SizeText(item));
  fact(Text(5111), FormatWeightCurrent(true, step.Weight));
  fact(Text(5159), DirectionWords(step.Direction));
  if (stops)
    fact(Text(5019), QString::number(item.Stop));
  if (const QString restrictions = RestrictionsText(item); !restrictions.isEmpty())
    fact(Text(5010), restrictions);
  if (!item.IMDGClass.isEmpty()) {
    TRenderRect &line = CellLine(cell, FontBold, 9);
    auto *label = new TRenderRect(&line, nullptr, nullptr);
    label->Kind = KindFlow;
    label->Width = label->Height = 9;
    label->FixedHeight = true;
    label->SetImage(QStringLiteral("*CLASS-") + item.IMDGClass, HazardLabelImage(item.IMDGClass, 120));
    label->Frame.KeepAspect = true;
    line.AddTab(11);
    QString text = Text(5160).arg(item.IMDGClass);
    if (!item.UNNumber.isEmpty())
      text = QStringLiteral("UN %1, ").arg(item.UNNumber) + text;
    line.AddText(text).ShowMarker = true;
  }
  CellLine(cell, 0, 4); // space below the step
}

// Removes the pictures of an earlier, longer report from the cache.
void ForgetStepPictures(std::size_t from) {
  for (std::size_t i = from;; ++i) {
    const QString key = QStringLiteral("*STEP-%1").arg(i);
    if (!ImageCache().Find(key))
      break;
    ImageCache().Remove(key);
  }
}

// The whole load in two lines, before the first container.
void AddLoadTotals(TReport &report, const TDocument &doc) {
  const TLoadTotals totals = ComputeLoadTotals(doc.PackingList);
  TRenderRect &title = TextBlock(report, FontBold, 11);
  title.AddText(Text(5125));
  TRenderRect &line = TextBlock(report, 0, 11);
  line.AddText(Text(5126).arg(totals.ContainersUsed).arg(totals.Loaded).arg(totals.NotLoaded));
  AddFact(report, Text(5162), FormatWeightCurrent(true, totals.Weight));
  AddFact(report, Text(5110), FormatVolumeCurrent(true, totals.Cubage));
  TextBlock(report, 0, 6);
}

void AddNotLoaded(TReport &report, const TDocument &doc, bool startsPage) {
  bool any = false;
  for (const TPackingListItem *item : doc.PackingList.List()) {
    int count = 0;
    for (const TPackage *p : item->Items())
      count += p->IsLoaded() ? 0 : 1;
    if (count == 0)
      continue;
    if (!any)
      AddSectionTitle(report, Text(1304), startsPage);
    any = true;
    TRenderRect &line = TextBlock(report, 0, 11);
    line.AddText(QStringLiteral("%1 × ").arg(count));
    AddWords(line, item->Description);
    line.AddText(QStringLiteral(" (") + SizeText(*item) + QStringLiteral(")"));
  }
  report.BeginSection(nullptr);
}
} // namespace

std::unique_ptr<TReport> BuildInstructionsReport(const TDocument &doc, const TInstructionsInput &input) {
  auto report = std::make_unique<TReport>();
  FillReportHeader(report->Header(), Text(1305), doc.DocumentFileName);
  if (!input.Date.isEmpty())
    report->Header().AddText(QStringLiteral(" – ") + input.Date);
  report->SetPageFooter(Text(1306));
  ForgetStepPictures(input.Steps.size());
  AddLoadTotals(*report, doc);
  const auto &items = doc.PackingList.List();
  const bool stops = std::any_of(items.begin(), items.end(), [&](const TPackingListItem *item) {
    return item->Stop != items.front()->Stop;
  });
  int sections = 0;
  for (int c = 0; c < doc.Containers.Count(); ++c) {
    std::vector<std::size_t> steps;
    for (std::size_t i = 0; i < input.Steps.size(); ++i)
      if (input.Steps[i].Container == c)
        steps.push_back(i);
    if (steps.empty())
      continue;
    AddSectionTitle(*report, ContainerHeading(*doc.Containers[c], c), sections++ > 0);
    AddContainerPage(*report, doc, c, input);
    for (std::size_t first = 0; first < steps.size(); first += StepsPerRow) {
      TRenderRect &row = report->AddBlock(nullptr, nullptr, first == 0);
      row.Frame.BackgroundVisible = false;
      row.OnLayout = [](TRenderRect &r) {
        for (int i = 0; i < r.ChildCount(); ++i)
          r.Child(i)->Width = i % 2 == 1 ? CellGap : (r.Width - CellGap) / StepsPerRow - 0.01f;
      };
      for (std::size_t k = first; k < std::min(steps.size(), first + StepsPerRow); ++k) {
        if (k > first) {
          auto *gap = new TRenderRect(&row, nullptr, nullptr);
          gap->Kind = KindFlow;
          gap->Frame.BackgroundVisible = false;
          gap->Height = 0;
        }
        auto *cell = new TRenderRect(&row, nullptr, nullptr);
        cell->Kind = KindFlow;
        cell->Frame.BackgroundVisible = false;
        const std::size_t index = steps[k];
        FillStepCell(*cell, input.Steps[index], static_cast<int>(k + 1),
                     input.StepPicture ? input.StepPicture(index) : QImage(), index, stops);
      }
    }
  }
  AddNotLoaded(*report, doc, sections > 0);
  return report;
}

QJsonArray InstructionStepsJson(const TDocument &doc, const std::vector<TLoadingStep> &steps) {
  std::unordered_map<const TPackage *, int> packageIndex;
  for (const TPackingListItem *item : doc.PackingList.List())
    for (int i = 0; i < static_cast<int>(item->Items().size()); ++i)
      packageIndex[item->Items()[static_cast<std::size_t>(i)]] = i;
  QJsonArray out;
  int number = 0, container = -1;
  for (const TLoadingStep &step : steps) {
    number = step.Container == container ? number + 1 : 1;
    container = step.Container;
    QJsonArray packages;
    for (const TPackage *p : step.Packages)
      packages.append(packageIndex.at(p));
    out.append(QJsonObject{{"step", number},
                           {"container", step.Container},
                           {"item", doc.PackingList.IndexOf(step.Item)},
                           {"packages", packages},
                           {"weight", step.Weight}});
  }
  return out;
}
