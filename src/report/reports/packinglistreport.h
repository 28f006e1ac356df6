#pragma once
#include "report/reports/report.h"
#include <QString>
#include <memory>

struct TDocument;
class TPackingListItem;

// What one packing list line prints, copied from the item when the report is made.
struct TReportLine {
  int Quantity = 0;
  QString Description;
  QString IMDGClass;
  QString UNNumber;
  float Width = 0, Depth = 0, Height = 0;
  // The line's weight in kg, printed in a column after the height; below 0 none.
  double Weight = -1;
  // The class as its diamond label before the description.
  bool ClassLabel = false;
  // The item's number in the packing list (from 1), printed before the
  // quantity so a line can be found in the list; 0 prints none.
  int Number = 0;
  static TReportLine Of(const TPackingListItem &item);
};

// Lays out one packing list line as columns: (the item's number,) quantity, description (wrapped
// within its column, with the dangerous goods class and UN number), width,
// depth and height at 115, 135 and 155 mm in the current length unit (and
// with a weight, the lengths at 115, 133 and 151 mm and the weight at 169). A
// column whose text would reach the next one pushes the following columns
// right, so values never run into each other.
class TPackingListItemBuilder : public TDisplayListBuilder {
public:
  void Build(TRenderRect &rect, const void *data) override;
  bool FitsWidth(const TRenderRect &rect, float width) const override;
};

// The grey header block with caption and the document's base name.
void FillReportHeader(TRenderRect &header, const QString &caption, const QString &documentFileName);

// The packing list report of document: header plus one striped line per item.
std::unique_ptr<TReport> BuildPackingListReport(const TDocument &document);

// The 3D view report: header plus the picture, 4:3, at the full width.
std::unique_ptr<TReport> BuildScreenshotReport(const QImage &capture, const QString &documentFileName);

// The image key of the 3D view report's picture.
inline const char *const ScreenshotKey = "*SCREENSHOT";
