/*
 * Paints a picture of fixed size: a title, the area under the payload curve, the scale, and the
 * plan's own load as a point on top. Positions and weights become pixels through one helper. The
 * rows must come sorted by rising Position, because the limit for the point is found by binary
 * search.
 */
#include "app/loadplanchart.h"
#include "settings/units.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QImage LoadPlanChart(const std::vector<TLoadPlanRow> &rows, double length, double maxPayload, double position,
                     double payload, const QString &title) {
  const QSize size(340, 200);
  const QRectF plot(76, 26, size.width() - 88, size.height() - 52);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(255, 255, 255, 235));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.drawText(QRectF(6, 4, size.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter, title);
  // A zero, negative or NaN length or payload leaves just the title on its background; the negated
  // comparisons are what catch NaN.
  if (rows.empty() || !(length > 0) || !(maxPayload > 0))
    return image;
  // A tenth of headroom: with maxPayload 20000 and payload 25000 the top stands for 27500, so the
  // point stays below the upper edge.
  const double top = std::max(maxPayload, payload) * 1.1;
  const auto at = [&](double x, double kg) {
    return QPointF(plot.left() + plot.width() * std::clamp(x / length, 0.0, 1.0),
                   plot.bottom() - plot.height() * std::clamp(kg / top, 0.0, 1.0));
  };
  p.setPen(QColor(160, 160, 160));
  p.drawRect(plot);
  // The allowed area under the curve, then the curve itself.
  QPainterPath curve(at(rows.front().Position, 0));
  for (const TLoadPlanRow &r : rows)
    curve.lineTo(at(r.Position, r.MaxPayload));
  curve.lineTo(at(rows.back().Position, 0));
  p.fillPath(curve, QColor(120, 180, 120, 90));
  p.setPen(QPen(QColor(0, 110, 0), 2));
  for (std::size_t i = 1; i < rows.size(); ++i)
    p.drawLine(at(rows[i - 1].Position, rows[i - 1].MaxPayload), at(rows[i].Position, rows[i].MaxPayload));
  // The scale: payload at the top of the plot, the length along the bottom.
  p.setPen(Qt::black);
  p.drawText(QRectF(0, plot.top() - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
             FormatWeightCurrent(true, top));
  p.drawText(QRectF(0, plot.bottom() - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("0"));
  p.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 16), Qt::AlignRight | Qt::AlignTop,
             FormatLengthCurrent(true, length));
  // The plan's own load: inside the curve it keeps every axle rule.
  const auto allowed = std::lower_bound(rows.begin(), rows.end(), position,
                                        [](const TLoadPlanRow &r, double x) { return r.Position < x; });
  // The first row at or beyond the position decides: with rows at 1000 and 1100, position 1040 is
  // held against the row at 1100. Past the last row nothing is allowed. Up to 0.5 above the limit
  // still passes.
  const bool legal = allowed != rows.end() && payload <= allowed->MaxPayload + 0.5;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(legal ? QColor(0, 90, 200) : QColor(200, 0, 0));
  p.drawEllipse(at(position, payload), 5, 5);
  return image;
}
