/*
 * Builds the colour legend of a load view: packing list or container data becomes rows of colour
 * and text, which are then painted on a translucent image. ViewLegend takes the title and rows
 * from ViewLegendContent and hands them to LegendImage, which gives a null image when there are no
 * rows, even if there is a title. The package legends count an item as soon as one of its packages
 * is loaded. No state is kept between calls, so a legend has to be built again after the document
 * changes.
 */
#include "view3d/viewlegend.h"
#include "model/document.h"
#include "settings/translation.h"
#include "settings/units.h"
#include "view3d/colourscales.h"
#include "view3d/loadscene.h"
#include "view3d/materials.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <set>

namespace {
bool HasLoadedPackage(const TPackingListItem &item) {
  return std::any_of(item.Items().begin(), item.Items().end(),
                     [](const TPackage *p) { return p->IsLoaded(); });
}
} // namespace

std::vector<int> LoadedStops(const TPackingList &list) {
  std::vector<int> stops;
  for (const TPackingListItem *item : list.List())
    if (HasLoadedPackage(*item))
      stops.push_back(item->Stop);
  // Sorting comes first because std::unique drops only equal neighbours: 3, 1, 3 becomes 1, 3, 3
  // and then 1, 3.
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  return stops;
}

QImage LegendImage(const QString &title, const std::vector<TLegendRow> &rows) {
  if (rows.empty())
    return {};
  const QFont font = QGuiApplication::font();
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(font), boldMetrics(bold);
  // A row is 4 pixels higher than its swatch, which leaves 2 above and 2 below it. With a font
  // height of 16, three rows and a title need 2 * 6 + 4 * 20 = 92 pixels.
  const int row = metrics.height() + 4, swatch = metrics.height(), pad = 6;
  const int titleHeight = title.isEmpty() ? 0 : row;
  // The width is that of the text column alone. The title also runs over the swatch and the gap
  // beside it, so these are taken off: a title of 100 pixels with a swatch of 16 asks for 78, and
  // the image of 18 + 16 + 78 = 112 leaves it exactly 100 between the pads.
  int width = title.isEmpty() ? 0 : boldMetrics.horizontalAdvance(title) - swatch - pad;
  for (const TLegendRow &r : rows)
    width = std::max(width, metrics.horizontalAdvance(r.Text));
  QImage image(pad * 3 + swatch + width, pad * 2 + titleHeight + row * int(rows.size()),
               QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so the fill must come before any drawing. Alpha 220 lets
  // a little of what lies beneath show through.
  image.fill(QColor(255, 255, 255, 220));
  QPainter p(&image);
  p.setPen(QColor(60, 60, 60));
  // An outline reaches one pixel past its rectangle to the right and below; without the -1 those
  // two edges would fall outside the image.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  if (!title.isEmpty()) {
    p.setFont(bold);
    p.drawText(QRect(pad, pad, image.width() - 2 * pad, row), Qt::AlignLeft | Qt::AlignVCenter, title);
  }
  p.setFont(font);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int y = pad + titleHeight + row * int(i);
    p.fillRect(QRect(pad, y + 2, swatch, swatch), rows[i].Colour);
    p.drawRect(QRect(pad, y + 2, swatch, swatch));
    p.drawText(QRect(pad * 2 + swatch, y, width + pad, row), Qt::AlignLeft | Qt::AlignVCenter, rows[i].Text);
  }
  return image;
}

std::vector<TLegendRow> StopLegendRows(const TPackingList &list) {
  std::vector<TLegendRow> rows;
  for (int stop : LoadedStops(list))
    rows.push_back({StopColor(stop), QStringLiteral("%1 %2").arg(Text(5019)).arg(stop)});
  return rows;
}

std::vector<TLegendRow> DangerousGoodsLegendRows(const TPackingList &list) {
  // The set lists each class once and in ascending order, so class 0, which has a wording of its
  // own, comes before the positive ones.
  std::set<int> classes;
  for (const TPackingListItem *item : list.List())
    if (HasLoadedPackage(*item))
      classes.insert(DangerousGoodsClass(*item));
  std::vector<TLegendRow> rows;
  for (int c : classes)
    rows.push_back({DangerousGoodsColor(c), c == 0 ? Text(5164) : Text(5160).arg(c)});
  return rows;
}

std::vector<TLegendRow> WeightLegendRows(const TPackingList &list) {
  // This must be settled before the range is read, as the code below would give rows for weights
  // that no loaded package has.
  if (std::none_of(list.List().begin(), list.List().end(),
                   [](const TPackingListItem *item) { return HasLoadedPackage(*item); }))
    return {};
  double lightest = 0, heaviest = 0;
  LoadedWeightRange(list, &lightest, &heaviest);
  if (!(heaviest > lightest)) // one weight: one colour
    return {{WeightBandColor(0), FormatWeightCurrent(true, lightest)}};
  std::vector<TLegendRow> rows;
  // Neighbouring bands share a bound: the upper end of band b is the lower end of band b + 1. Both
  // texts go into one arg call, so a % sign in the first cannot be taken for a place marker.
  for (int b = 0; b < kWeightBands; ++b)
    rows.push_back(
        {WeightBandColor(b), QStringLiteral("%1 – %2").arg(
                                 FormatWeightCurrent(false, WeightBandFrom(b, lightest, heaviest)),
                                 FormatWeightCurrent(true, WeightBandFrom(b + 1, lightest, heaviest)))});
  return rows;
}

std::vector<TLegendRow> LoadLegendRows(const TContainer &container) {
  const double area = double(container.Width) * container.Length / 1e6; // m²
  const double even = container.MaxLoad / area;                         // kg per m²
  // A container without floor area or payload has no even load to compare with. The division above
  // may have given infinity or NaN, which these tests also catch.
  if (!(area > 0) || !std::isfinite(even) || !(even > 0))
    return {};
  // Imperial lengths show the load per square foot.
  const bool imperial = LengthUnit % 128 >= 3;
  const double perArea = imperial ? even * 0.09290304 : even;
  const QString unit = imperial ? QStringLiteral("/ft²") : QStringLiteral("/m²");
  const auto load = [&](double share) { return FormatWeightCurrent(true, share * perArea) + unit; };
  // The weight view's ramp: blue at no load to white at the even load of the
  // full payload, red beyond it.
  return {{QColor(0, 0, 255), load(0)},
          {QColor(128, 128, 255), load(0.5)},
          {QColor(255, 255, 255), load(1) + QStringLiteral(" (") + Text(5165) + QStringLiteral(")")},
          {QColor(255, 0, 0), QStringLiteral("> ") + load(1)}};
}

TLegend ViewLegendContent(TViewMode mode, const TDocument &document, int container) {
  const TPackingList &list = document.PackingList;
  switch (mode) {
  case TViewMode::ByStop: return {{}, StopLegendRows(list)};
  case TViewMode::ByDangerousGoods: return {Text(5036), DangerousGoodsLegendRows(list)};
  case TViewMode::ByWeight: return {Text(5007), WeightLegendRows(list)};
  case TViewMode::WeightDistribution:
    // An index outside the list falls back to the first container; the count is checked afterwards
    // because index 0 is not valid in an empty list either.
    if (container < 0 || container >= document.Containers.Count())
      container = 0;
    if (document.Containers.Count() == 0)
      return {};
    return {Text(1216), LoadLegendRows(*document.Containers[container])};
  default: return {};
  }
}

QImage ViewLegend(TViewMode mode, const TDocument &document, int container) {
  const TLegend legend = ViewLegendContent(mode, document, container);
  return LegendImage(legend.Title, legend.Rows);
}
