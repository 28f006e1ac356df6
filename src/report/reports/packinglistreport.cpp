#include "report/reports/packinglistreport.h"
#include "model/document.h"
#include "report/reports/hazardlabel.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {
constexpr float ColumnGap = 2; // mm kept free between a value and the next column
constexpr TColor StripeColor = 0xE0E0E0;
const QString FontFace = QStringLiteral("Arial");

// A rectangle of the line holding one column.
TRenderRect &Column(TRenderRect &line, float width) {
  auto *c = new TRenderRect(&line, nullptr, nullptr);
  c->Kind = KindFlow;
  c->Width = width;
  c->Height = 0;
  c->Frame.BackgroundVisible = false;
  c->SetFont(FontFace, 0, 12, 0);
  return *c;
}

// Splits text into pieces that each fit width mm: at line-break opportunities,
// and inside a word only when the word alone is wider than the column.
QStringList WrapPieces(const QString &text, float width) {
  QStringList pieces;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  int start = 0;
  for (int end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    if (end <= start)
      continue;
    const QString word = text.mid(start, end - start);
    start = end;
    if (MeasureText(word.trimmed(), FontFace, 0, 12).Width <= width) {
      pieces << word;
      continue;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    QString chunk;
    int from = 0;
    for (int to = graphemes.toNextBoundary(); to != -1; to = graphemes.toNextBoundary()) {
      const QString g = word.mid(from, to - from);
      from = to;
      if (!chunk.isEmpty() && MeasureText(chunk + g, FontFace, 0, 12).Width > width) {
        pieces << chunk;
        chunk.clear();
      }
      chunk += g;
    }
    if (!chunk.isEmpty())
      pieces << chunk;
  }
  return pieces;
}

// Adds user text to a column; it is printed even when it starts with "@".
void AddUserText(TRenderRect &column, const QString &text) {
  // Right-to-left text keeps its word order only as one run.
  const QStringList pieces = text.isRightToLeft() ? QStringList{text} : WrapPieces(text, column.Width);
  for (const QString &piece : pieces)
    column.AddText(piece).ShowMarker = true;
}

// A column of at least width mm that holds text with the gap behind it (a
// column of width 0 is the last: no gap).
TRenderRect &ValueColumn(TRenderRect &line, float width, const QString &text) {
  const float gap = width > 0 ? ColumnGap : 0;
  const float needed = text.isEmpty() ? 0 : MeasureText(text, FontFace, 0, 12).Width + gap;
  TRenderRect &c = Column(line, std::max(width, needed));
  if (!text.isEmpty())
    c.AddText(text);
  return c;
}
// The description column's width on a line of lineWidth mm (the gap after it excluded).
float DescriptionWidth(float lineWidth, float quantity, float lengths) {
  return std::max(20.0f, std::min(115 - quantity, lineWidth - quantity - lengths - 0.1f)) - ColumnGap;
}
} // namespace

TReportLine TReportLine::Of(const TPackingListItem &item) {
  return {item.Quantity(), item.Description, item.IMDGClass, item.UNNumber,
          item.Width,      item.Depth,       item.Height};
}

void TPackingListItemBuilder::Build(TRenderRect &rect, const void *data) {
  while (rect.ChildCount())
    delete rect.Child(rect.ChildCount() - 1);
  const auto &line = *static_cast<const TReportLine *>(data);
  rect.SetFont(FontFace, 0, 12, 0);
  const float number = line.Number > 0 ? ValueColumn(rect, 10, QString::number(line.Number)).Width : 0;
  const float quantity = number + ValueColumn(rect, 10, QString::number(line.Quantity)).Width;
  const QString width = FormatLengthCurrent(true, line.Width);
  const QString depth = FormatLengthCurrent(true, line.Depth);
  const QString height = FormatLengthCurrent(true, line.Height);
  // The description takes what is left up to the first length column; on a
  // narrow page it gives way so that the lengths still fit on the line.
  const QString weight = line.Weight >= 0 ? FormatWeightCurrent(true, line.Weight) : QString();
  const float heightWidth = MeasureText(height, FontFace, 0, 12).Width;
  // With a weight the lengths move closer (18 mm apart), so the weight fits at 169 mm.
  const float step = weight.isEmpty() ? 20 : 18;
  const float lengths = std::max(step, MeasureText(width, FontFace, 0, 12).Width + ColumnGap) +
                        std::max(step, MeasureText(depth, FontFace, 0, 12).Width + ColumnGap) +
                        (weight.isEmpty() ? heightWidth
                                          : std::max(step, heightWidth + ColumnGap) +
                                                MeasureText(weight, FontFace, 0, 12).Width);
  TRenderRect &description = Column(rect, DescriptionWidth(rect.Width, quantity, lengths));
  if (line.ClassLabel && !line.IMDGClass.isEmpty()) {
    auto *label = new TRenderRect(&description, nullptr, nullptr);
    label->Kind = KindFlow;
    label->Width = 6; // the diamond and a little room before the text
    label->Height = 5;
    label->FixedHeight = true;
    label->SetImage(QStringLiteral("*CLASS-") + line.IMDGClass, HazardLabelImage(line.IMDGClass, 120));
    label->Frame.KeepAspect = true;
  }
  AddUserText(description, line.Description);
  if (!line.IMDGClass.isEmpty())
    description.AddText(QStringLiteral(" IMDG:") + line.IMDGClass);
  if (!line.UNNumber.isEmpty())
    AddUserText(description, QStringLiteral(" ") + line.UNNumber);
  Column(rect, ColumnGap); // keeps the description off the first length
  ValueColumn(rect, step, width);
  ValueColumn(rect, step, depth);
  ValueColumn(rect, weight.isEmpty() ? 0 : step, height);
  if (!weight.isEmpty())
    ValueColumn(rect, 0, weight);
  rect.AddTab(175); // the line's own list: marks it built
}

bool TPackingListItemBuilder::FitsWidth(const TRenderRect &rect, float width) const {
  // Columns: (number,) quantity, description, gap, width, depth, height (and weight).
  const int first = rect.Data && static_cast<const TReportLine *>(rect.Data)->Number > 0 ? 1 : 0;
  if (rect.ChildCount() != first + 6 && rect.ChildCount() != first + 7)
    return false;
  float lengths = 0, quantity = 0;
  for (int i = 0; i <= first; ++i)
    quantity += rect.Child(i)->Width;
  for (int i = first + 3; i < rect.ChildCount(); ++i)
    lengths += rect.Child(i)->Width;
  return DescriptionWidth(width, quantity, lengths) == rect.Child(first + 1)->Width;
}

void FillReportHeader(TRenderRect &header, const QString &caption, const QString &documentFileName) {
  header.SetFont(FontFace, FontBold, 16, 0xFFFFFF);
  header.AddText(caption + QStringLiteral(" ") + QFileInfo(documentFileName).completeBaseName()).ShowMarker =
      true;
  header.Frame.BackgroundColor = 0x808080;
}

std::unique_ptr<TReport> BuildPackingListReport(const TDocument &document) {
  auto report = std::make_unique<TReport>();
  FillReportHeader(report->Header(), Text(1301), document.DocumentFileName);
  report->SetPageFooter(Text(1306));
  TDisplayListBuilder *builder = report->Own(std::make_unique<TPackingListItemBuilder>());
  for (int i = 0; i < document.PackingList.Count(); ++i) {
    const TReportLine *line =
        report->Keep(std::make_unique<TReportLine>(TReportLine::Of(*document.PackingList[i])));
    TRenderRect &block = report->AddBlock(line, builder);
    block.Frame.BackgroundVisible = i % 2 == 1;
    block.Frame.BackgroundColor = StripeColor;
  }
  return report;
}

std::unique_ptr<TReport> BuildScreenshotReport(const QImage &capture, const QString &documentFileName) {
  auto report = std::make_unique<TReport>();
  FillReportHeader(report->Header(), Text(1302), documentFileName);
  TRenderRect &picture = report->AddBlock(nullptr, nullptr);
  picture.SetImage(QString::fromLatin1(ScreenshotKey), capture);
  picture.Frame.KeepAspect = true;
  picture.FixedHeight = true;
  picture.OnLayout = [](TRenderRect &r) { r.Height = r.Width * 0.75f; };
  return report;
}
