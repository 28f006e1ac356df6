#include "report/gradient.h"
#include "report/pixelround.h"
#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

QColor ToQColor(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {
QColor Blend(TColor a, TColor b, double u) {
  auto channel = [u](TColor x, TColor y, int shift) {
    return static_cast<int>(std::nearbyint(((x >> shift) & 0xFF) * (1 - u) + ((y >> shift) & 0xFF) * u));
  };
  return QColor(channel(a, b, 0), channel(a, b, 8), channel(a, b, 16));
}
} // namespace

void DrawGradient(QPainter &p, int l, int t, int r, int b, TColor a, TColor c, int angle) {
  if (r <= l || b <= t)
    return;
  // Normalise into (-45, 135], swapping the colours with each half turn.
  angle %= 360;
  while (angle > 135) {
    angle -= 180;
    std::swap(a, c);
  }
  while (angle <= -45) {
    angle += 180;
    std::swap(a, c);
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::SolidLine);
  pen.setWidth(1);
  auto line = [&](double u, int x1, int y1, int x2, int y2) {
    pen.setColor(Blend(a, c, u));
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
  };
  if (angle == 0) {
    for (int y = t; y < b; ++y)
      line(double(y - t) / (b - t), l, y, r, y);
  } else if (angle == 90) {
    for (int x = r - 1; x >= l; --x)
      line(double(r - x) / (r - l), x, t, x, b);
  } else {
    p.setClipRect(QRect(l, t, r - l, b - t));
    const double rad = angle * std::numbers::pi / 180.0;
    double g, sweep;
    if (angle > 45) {
      g = (b - t) / std::tan(rad);
      sweep = std::abs(g) + (r - l);
    } else {
      g = std::tan(rad) * (r - l);
      sweep = (b - t) + std::abs(g);
    }
    const int steps = PixelRound(2 * sweep);
    for (int k = 0; k <= steps; ++k) {
      const double u = std::min(1.0, k / sweep / 2), q = k / 2.0;
      if (angle >= 90)
        line(u, PixelRound(r - q - g), t, PixelRound(r - q), b);
      else if (angle > 45)
        line(u, PixelRound(r - q), t, PixelRound(r - q + g), b);
      else if (angle >= 0)
        line(u, r, PixelRound(t + q), l, PixelRound(t + q - g));
      else
        line(u, r, PixelRound(t + q + g), l, PixelRound(t + q));
    }
  }
  p.restore();
}
