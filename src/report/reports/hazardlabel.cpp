#include "report/reports/hazardlabel.h"
#include <QPainter>
#include <QPainterPath>

namespace {
struct TLabelColours {
  QColor Top, Bottom, Text;
};

TLabelColours ColoursOf(const QString &code) {
  const QColor orange(247, 148, 29), red(225, 30, 40), green(0, 150, 70), blue(0, 90, 170),
      yellow(255, 220, 0), white(Qt::white), black(Qt::black);
  if (code.startsWith(QLatin1Char('1')))
    return {orange, orange, black};
  if (code == QLatin1String("2.1") || code == QLatin1String("3"))
    return {red, red, black};
  if (code == QLatin1String("2.2"))
    return {green, green, black};
  if (code == QLatin1String("4.1") || code == QLatin1String("4.2"))
    return {white, red, black};
  if (code == QLatin1String("4.3"))
    return {blue, blue, white};
  if (code == QLatin1String("5.1"))
    return {yellow, yellow, black};
  if (code == QLatin1String("5.2"))
    return {red, yellow, black};
  if (code == QLatin1String("7"))
    return {yellow, white, black};
  if (code == QLatin1String("8"))
    return {white, black, white};
  return {white, white, black}; // 2.3, 6.1, 6.2, 9
}
} // namespace

QImage HazardLabelImage(const QString &code, int size) {
  if (size < 4)
    return {};
  const TLabelColours c = ColoursOf(code);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double h = size / 2.0, m = 0.5;
  QPainterPath diamond;
  diamond.moveTo(h, m);
  diamond.lineTo(size - m, h);
  diamond.lineTo(h, size - m);
  diamond.lineTo(m, h);
  diamond.closeSubpath();
  p.setClipPath(diamond);
  p.fillRect(QRectF(0, 0, size, h), c.Top);
  p.fillRect(QRectF(0, h, size, h), c.Bottom);
  p.setClipping(false);
  p.setPen(QPen(Qt::black, std::max(1.0, size / 20.0)));
  p.drawPath(diamond);
  QFont font = p.font();
  font.setPixelSize(std::max(5, size * (code.size() > 1 ? 3 : 4) / 10));
  font.setBold(true);
  p.setFont(font);
  p.setPen(c.Text);
  p.drawText(QRectF(0, h * 0.55, size, h), Qt::AlignHCenter | Qt::AlignTop, code);
  p.end();
  return image;
}
