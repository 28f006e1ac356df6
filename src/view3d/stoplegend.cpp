/*
 * Collects the stops that have a loaded package and paints them as a small translucent image.
 * StopLegend takes its rows from LoadedStops and measures the texts before it creates the image,
 * whose width depends on the widest one.
 */
#include "view3d/stoplegend.h"
#include "model/packinglist.h"
#include "settings/translation.h"
#include "view3d/materials.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

std::vector<int> LoadedStops(const TPackingList &list) {
  std::vector<int> stops;
  for (const TPackingListItem *item : list.List())
    if (std::any_of(item->Items().begin(), item->Items().end(),
                    [](const TPackage *p) { return p->IsLoaded(); }))
      stops.push_back(item->Stop);
  std::sort(stops.begin(), stops.end());
  // unique drops only adjacent duplicates, hence the sort: 3, 1, 3 becomes 1, 3, 3 and then 1, 3.
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  return stops;
}

QImage StopLegend(const TPackingList &list) {
  const std::vector<int> stops = LoadedStops(list);
  if (stops.empty())
    return {};
  const QFont font = QGuiApplication::font();
  const QFontMetrics metrics(font);
  const int row = metrics.height() + 4, swatch = metrics.height(), pad = 6;
  int width = 0;
  QStringList texts;
  for (int stop : stops) {
    texts << QStringLiteral("%1 %2").arg(Text(5019)).arg(stop);
    width = std::max(width, metrics.horizontalAdvance(texts.back()));
  }
  // Three pads across: left, between swatch and text, right. Two rows of 20 give a height of 12 +
  // 40 = 52.
  QImage image(pad * 3 + swatch + width, pad * 2 + row * int(stops.size()),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(255, 255, 255, 220));
  QPainter p(&image);
  p.setFont(font);
  p.setPen(QColor(60, 60, 60));
  // An outline one pixel wide reaches one pixel past its rectangle, so it is drawn one smaller.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const int y = pad + row * int(i);
    p.fillRect(QRect(pad, y + 2, swatch, swatch), StopColor(stops[i]));
    p.drawRect(QRect(pad, y + 2, swatch, swatch));
    p.drawText(QRect(pad * 2 + swatch, y, width + pad, row), Qt::AlignLeft | Qt::AlignVCenter, texts[int(i)]);
  }
  return image;
}
