// Drawing of render rectangles: millimetres to device pixels, frames, text runs.
#include "report/fittedtext.h"
#include "report/fontmapping.h"
#include "report/gradient.h"
#include "report/imagecache.h"
#include "report/pixelround.h"
#include "report/renderobjects.h"
#include <QPainter>

namespace {
TColor Shown(const TRenderTarget &t, TColor c) {
  return t.Dimmed ? Lighten(c) : c;
}

void DrawFrame(const TRenderRect &r, const TRenderTarget &t, double absLeft, double absTop) {
  QPainter &p = *t.Painter;
  const TFrameSettings &f = r.Frame;
  const double L = t.Zoom * t.HorzDpmm * absLeft + t.OffsetX;
  const double T = t.Zoom * t.VertDpmm * absTop + t.OffsetY;
  const double W = t.Zoom * t.HorzDpmm * r.Width;
  const double Hp = t.Zoom * t.VertDpmm * r.Height;
  const int l = PixelRound(L), tp = PixelRound(T), rr = PixelRound(L + W), bb = PixelRound(T + Hp);
  if (f.BackgroundVisible) {
    if (f.GradientVisible) {
      DrawGradient(p, l, tp, rr, bb, Shown(t, f.BackgroundColor), Shown(t, f.GradientColor), f.GradientAngle);
    } else if (!f.HasImage) {
      // One pixel larger than the rectangle, so neighbouring fills meet.
      const int r1 = PixelRound(L + W + 1), b1 = PixelRound(T + Hp + 1);
      if (r1 > l && b1 > tp)
        p.fillRect(QRect(l, tp, r1 - l, b1 - tp), ToQColor(Shown(t, f.BackgroundColor)));
    }
  }
  if (f.BorderVisible) {
    const int vw = std::max(1, PixelRound(t.Zoom * t.HorzDpmm * f.BorderWidth / 10.0));
    const int hw = std::max(1, PixelRound(t.Zoom * t.VertDpmm * f.BorderWidth / 10.0));
    QPen pen(ToQColor(Shown(t, f.BorderColor)));
    pen.setCapStyle(Qt::FlatCap);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    pen.setWidth(vw);
    p.setPen(pen);
    p.drawLine(l, tp, l, bb - 1);
    p.drawLine(rr - 1, tp, rr - 1, bb - 1);
    pen.setWidth(hw);
    p.setPen(pen);
    p.drawLine(l, tp, rr - 1, tp);
    p.drawLine(l, bb - 1, rr - 1, bb - 1);
    p.restore();
  }
  if (f.BackgroundVisible && f.HasImage && !f.ImageKey.isEmpty() && W > 0 && Hp > 0) {
    TCachedImage *cached = ImageCache().Find(f.ImageKey);
    if (!cached || cached->Bitmap.isNull())
      return;
    int left = l, top = tp, right = PixelRound(L + W + 1), bottom = PixelRound(T + Hp + 1);
    if (f.KeepAspect) {
      const double iw = cached->Bitmap.width(), ih = cached->Bitmap.height();
      if (W / Hp > iw / ih) {
        const double c = L + W / 2;
        left = PixelRound(c - Hp / ih * iw / 2);
        right = PixelRound(c + Hp / ih * iw / 2);
      } else {
        const double c = T + Hp / 2;
        top = PixelRound(c - W / iw * ih / 2);
        bottom = PixelRound(c + W / iw * ih / 2);
      }
    }
    if (left >= right || top >= bottom)
      return;
    const QImage image = cached->ImageFor(PixelRound(W), PixelRound(Hp));
    if (image.isNull())
      return;
    // The copies keep their alpha channel: drawing them over the page is what
    // the mask would do, on every kind of device.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(left, top, right - left, bottom - top), image);
    p.restore();
  }
}

bool IsMarker(const TDisplayListEntry &e) {
  return e.Text.size() > 1 && e.Text.at(0) == QLatin1Char('@');
}

void DrawEntry(const TDisplayListEntry &e, const TRenderTarget &t, double ol, double ot) {
  const int size = PixelTrunc(e.FontSize * t.Zoom);
  if (e.Text.isEmpty() || size <= 0)
    return;
  const int x = PixelRound((ol + e.Left) * t.HorzDpmm * t.Zoom);
  const int y = PixelRound((ot + e.Top) * t.VertDpmm * t.Zoom);
  const int w = PixelRound(e.Width * t.HorzDpmm * t.Zoom);
  const int b = PixelRound(e.Baseline * t.VertDpmm * t.Zoom);
  if (IsMarker(e) && !e.ShowMarker)
    return;
  const int pixelSize = PixelRound(size / 72.0 * 25.4 * t.VertDpmm);
  if (pixelSize <= 0)
    return;
  QPainter &p = *t.Painter;
  p.save();
  p.setFont(ReportFont(e.FontName, e.FontStyle, pixelSize));
  p.setBrush(Qt::NoBrush);
  const int ox = PixelRound(t.OffsetX + x), oy = PixelRound(t.OffsetY + y);
  if (t.Dimmed) {
    p.setPen(ToQColor(0x808080));
    DrawFittedText(p, ox, oy, e.Text, b, w);
    p.setPen(Qt::white);
    DrawFittedText(p, ox - 1, oy - 1, e.Text, b, w);
  } else {
    p.setPen(ToQColor(e.Color));
    DrawFittedText(p, ox, oy, e.Text, b, w);
  }
  p.restore();
}
} // namespace

void TRenderRect::Render(const TRenderTarget &target, double originTop, double originLeft) const {
  const double absLeft = originLeft + Left, absTop = originTop + Top;
  DrawFrame(*this, target, absLeft, absTop);
  for (const TRenderRect *c : m_children)
    c->Render(target, absTop, absLeft);
  if (DisplayList)
    for (const auto &e : *DisplayList)
      DrawEntry(*e, target, absLeft, absTop);
}
