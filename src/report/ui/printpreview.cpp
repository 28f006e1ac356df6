#include "report/ui/printpreview.h"
#include "report/pixelround.h"
#include "report/printdocument.h"
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
constexpr int Border = 50;    // pixels around the pages at zoom 1
constexpr double GapH = 20;   // mm between pages side by side
constexpr double GapV = 80;   // mm between pages one below the other
constexpr int SmallStep = 50; // pixels per scroll bar arrow click
constexpr int NearMargin = 5; // a margin line is near within this many pixels

// Limits a double before it becomes an int (huge zooms of huge documents).
int ClampedRound(double v) {
  if (!std::isfinite(v))
    return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

int ClampedTrunc(double v) {
  if (!std::isfinite(v))
    return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// A filled rectangle from (x1, y1) to (x2, y2), right and bottom exclusive, outline included.
void DrawBox(QPainter &p, int x1, int y1, int x2, int y2) {
  if (x2 - x1 < 1 || y2 - y1 < 1)
    return;
  if (p.pen().style() == Qt::NoPen)
    p.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
  else
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}
} // namespace

TVeskPrintPreview::TVeskPrintPreview(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  m_hBar = new QScrollBar(Qt::Horizontal, this);
  m_vBar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar *bar : {m_hBar, m_vBar}) {
    bar->setSingleStep(SmallStep);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  }
  PageNumberFont = QFont(QStringLiteral("Arial"));
  PageNumberFont.setPixelSize(48);
}

void TVeskPrintPreview::SetDocument(TVeskPrintDocument *document) {
  m_doc = document;
  SetCurrentPage(m_currentPage);
  UpdateScrollBars();
  update();
}

void TVeskPrintPreview::SetFlag(bool &flag, bool on) {
  if (flag == on)
    return;
  flag = on;
  UpdateColumns();
  UpdateScrollBars();
  update();
}

void TVeskPrintPreview::SetShowBottomPageNumberPrefix(const QString &prefix) {
  if (m_prefix == prefix)
    return;
  m_prefix = prefix;
  update();
}

double TVeskPrintPreview::HorzDpmm() const {
  return logicalDpiX() / 25.4;
}
double TVeskPrintPreview::VertDpmm() const {
  return logicalDpiY() / 25.4;
}

int TVeskPrintPreview::VisibleWidth() const {
  return width() - (m_vBar->isVisibleTo(this) ? m_vBar->sizeHint().width() : 0);
}

int TVeskPrintPreview::VisibleHeight() const {
  return height() - (m_hBar->isVisibleTo(this) ? m_hBar->sizeHint().height() : 0);
}

double TVeskPrintPreview::PrintableWidth() const {
  return m_doc ? m_doc->PaperWidth - m_doc->LeftMargin() - m_doc->RightMargin() : 0;
}

double TVeskPrintPreview::PrintableHeight() const {
  return m_doc ? m_doc->PaperHeight - m_doc->TopMargin() - m_doc->BottomMargin() : 0;
}

double TVeskPrintPreview::SheetLeft(int n) const {
  if (!m_doc)
    return 0;
  const int across = m_doc->PagesAcross();
  if (across < 2)
    return m_doc->LeftMargin();
  return ((n - 1) % across) * (PrintableWidth() - m_doc->PageOverlap) + m_doc->LeftMargin();
}

double TVeskPrintPreview::SheetTop(int n) const {
  if (!m_doc)
    return 0;
  const int down = m_doc->PagesDown();
  if (down < 2)
    return m_doc->TopMargin();
  return ((n - 1) % down) * (PrintableHeight() - m_doc->PageOverlap) + m_doc->TopMargin();
}

double TVeskPrintPreview::ShownWidth() const {
  if (!m_doc)
    return 0;
  if (m_showFullPages)
    return (m_doc->PagesAcross() - 1) * (PrintableWidth() - m_doc->PageOverlap) + m_doc->PaperWidth;
  return m_doc->Width;
}

double TVeskPrintPreview::ShownHeight() const {
  if (!m_doc)
    return 0;
  if (m_showFullPages)
    return (m_doc->PagesDown() - 1) * (PrintableHeight() - m_doc->PageOverlap) + m_doc->PaperHeight;
  return m_doc->Height;
}

void TVeskPrintPreview::UpdateColumns() {
  if (!(m_tileH && m_tileV)) {
    m_columns = 0;
    return;
  }
  const double z = m_zoom;
  const double denominator = (ShownWidth() + GapH) * HorzDpmm() * z;
  const double available = width() - 2 * Border * z - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_columns = denominator > 0 ? std::max(1, ClampedTrunc(available / denominator)) : 1;
}

QPoint TVeskPrintPreview::PageOrigin(int i) const {
  const double z = m_zoom, H = HorzDpmm(), V = VertDpmm();
  const int border = ClampedRound(Border * z);
  if (m_tileH && m_tileV) {
    const int columns = std::max(1, m_columns);
    const int c = i % columns, r = i / columns;
    return {ClampedRound(z * H * (ShownWidth() + GapH) * c + Border * z) - m_scrollH,
            ClampedRound((ShownHeight() + GapV) * r * V * z + Border * z) - m_scrollV};
  }
  if (m_tileV)
    return {border - m_scrollH, ClampedRound(((ShownHeight() + GapV) * V * i + Border) * z) - m_scrollV};
  if (m_tileH)
    return {ClampedRound((i * (ShownWidth() + GapH) * H + Border) * z) - m_scrollH, border - m_scrollV};
  return {border - m_scrollH, border - m_scrollV};
}

int TVeskPrintPreview::PageAt(int x, int y) const {
  const double z = m_zoom, H = HorzDpmm(), V = VertDpmm();
  if (!m_doc || H == 0 || V == 0 || z == 0)
    return 0;
  if (!m_tileH && !m_tileV)
    return m_currentPage - 1;
  const double pageH = z * (ShownHeight() + GapV) * V;
  const double pageW = z * (ShownWidth() + GapH) * H;
  const int row = pageH > 0 ? ClampedTrunc((y + m_scrollV - Border * z) / pageH) : 0;
  const int column = pageW > 0 ? ClampedTrunc((x + m_scrollH - Border * z) / pageW) : 0;
  if (m_tileV && !m_tileH)
    return row;
  if (m_tileH && !m_tileV)
    return column;
  const int columns = std::max(1, m_columns);
  return std::min(column, columns - 1) + columns * row;
}

int TVeskPrintPreview::TotalPixelWidth() const {
  if (!m_doc)
    return 1;
  const double z = m_zoom, H = HorzDpmm(), W = ShownWidth();
  if (m_tileH && m_tileV) {
    const int c = std::max(1, m_columns);
    return ClampedRound(z * (W * H * c + H * GapH * (c - 1) + 2 * Border));
  }
  if (m_tileH) {
    const int n = std::max(1, m_doc->NumPages);
    return ClampedRound(z * (W * H * n + H * GapH * (n - 1) + 2 * Border));
  }
  return ClampedRound((W * H + 2 * Border) * z);
}

int TVeskPrintPreview::TotalPixelHeight() const {
  if (!m_doc)
    return 1;
  const double z = m_zoom, V = VertDpmm(), Hm = ShownHeight();
  if (m_tileH && m_tileV) {
    const int rows = (std::max(1, m_doc->NumPages) - 1) / std::max(1, m_columns) + 1;
    return ClampedRound(z * (Hm * V * rows + V * GapV * (rows - 1) + 2 * Border));
  }
  if (m_tileV) {
    const int n = std::max(1, m_doc->NumPages);
    return ClampedRound(z * (Hm * V * n + V * GapV * (n - 1) + 2 * Border));
  }
  return ClampedRound((Hm * V + 2 * Border) * z);
}

double TVeskPrintPreview::FitZoom(int rows, int columns) const {
  if (!m_doc)
    return 1;
  const double H = HorzDpmm(), V = VertDpmm();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  const double byHeight = (height() - bar) / (ShownHeight() * V * rows + V * GapV * (rows - 1) + 2 * Border);
  const double byWidth =
      (width() - bar) / (ShownWidth() * H * columns + H * GapH * (columns - 1) + 2 * Border);
  const double fit = std::min(byHeight, byWidth);
  if (!std::isfinite(fit) || fit <= MinZoom)
    return MinZoom;
  return std::min(fit, MaxZoom);
}

void TVeskPrintPreview::SetZoom(double zoom) {
  if (std::isnan(zoom))
    return;
  zoom = std::clamp(zoom, MinZoom, MaxZoom);
  if (zoom == m_zoom)
    return;
  const double z0 = m_zoom, z1 = zoom;
  const int oldH = m_scrollH, oldV = m_scrollV;
  m_zoom = z1;
  UpdateColumns();
  UpdateScrollBars();
  SetScrollVPosition(ClampedRound(z1 * oldV / z0 + (z1 / z0 - 1) * height() / 2));
  SetScrollHPosition(ClampedRound(z1 * oldH / z0 + (z1 / z0 - 1) * width() / 2));
  update();
}

void TVeskPrintPreview::SetScrollHPosition(int v) {
  StoreScrollPosition(m_scrollH, std::max(0, std::min(v, TotalPixelWidth() - VisibleWidth())));
}

void TVeskPrintPreview::SetScrollVPosition(int v) {
  StoreScrollPosition(m_scrollV, std::max(0, std::min(v, TotalPixelHeight() - VisibleHeight())));
}

void TVeskPrintPreview::StoreScrollPosition(int &position, int v) {
  if (v == position)
    return;
  position = v;
  UpdateScrollBars();
  update();
  if (OnScrollEvent)
    OnScrollEvent(*this);
}

void TVeskPrintPreview::ScrollBarMoved() {
  if (m_updatingBars)
    return;
  SetScrollHPosition(m_hBar->value());
  SetScrollVPosition(m_vBar->value());
}

void TVeskPrintPreview::UpdateScrollBars() {
  if (m_updatingBars)
    return;
  m_updatingBars = true;
  const int totalW = TotalPixelWidth(), totalH = TotalPixelHeight();
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Whether each bar is needed depends on the other one.
  bool needH = width() < totalW, needV = height() < totalH;
  needH = needH || (needV && width() - extent < totalW);
  needV = needV || (needH && height() - extent < totalH);
  const int visibleW = std::max(1, width() - (needV ? extent : 0));
  const int visibleH = std::max(1, height() - (needH ? extent : 0));
  m_hBar->setVisible(needH);
  m_vBar->setVisible(needV);
  m_hBar->setGeometry(0, height() - extent, visibleW, extent);
  m_vBar->setGeometry(width() - extent, 0, extent, visibleH);
  m_hBar->setRange(0, std::max(0, totalW - visibleW));
  m_hBar->setPageStep(visibleW);
  m_vBar->setRange(0, std::max(0, totalH - visibleH));
  m_vBar->setPageStep(visibleH);
  m_scrollH = std::clamp(m_scrollH, 0, m_hBar->maximum());
  m_scrollV = std::clamp(m_scrollV, 0, m_vBar->maximum());
  m_hBar->setValue(m_scrollH);
  m_vBar->setValue(m_scrollV);
  m_updatingBars = false;
}

void TVeskPrintPreview::resizeEvent(QResizeEvent *) {
  UpdateColumns();
  UpdateScrollBars();
}

void TVeskPrintPreview::SetCurrentPage(int page) {
  if (page < 0 || !m_doc)
    page = 0;
  else if (page > m_doc->NumPages)
    page = std::max(0, m_doc->NumPages);
  if (page == m_currentPage)
    return;
  m_currentPage = page;
  update();
  if (OnPageChange)
    OnPageChange(*this);
}

void TVeskPrintPreview::PaintPageNumber(QPainter &p, const QString &text, const QRect &box) {
  const double size =
      PageNumberFont.pixelSize() > 0 ? PageNumberFont.pixelSize() : PageNumberFont.pointSizeF();
  const double scaled = size * m_zoom;
  if (!(scaled > 2) || box.width() <= 0 || box.height() <= 0)
    return;
  QFont font = PageNumberFont;
  font.setPixelSize(std::max(1, ClampedRound(scaled)));
  const QFontMetricsF m(font, this);
  double scale = 1;
  const double tw = m.horizontalAdvance(text), th = m.height();
  if (tw > box.width())
    scale = box.width() / tw;
  if (th * scale > box.height())
    scale = box.height() / th;
  if (!(scaled * scale > 2))
    return;
  font.setPixelSize(ClampedTrunc(scaled * scale));
  p.setFont(font);
  p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  p.drawText(box, Qt::AlignCenter, text);
}

void TVeskPrintPreview::paintEvent(QPaintEvent *) {
  UpdateColumns();
  UpdateScrollBars();
  if (!m_doc)
    return;
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const double z = m_zoom, H = HorzDpmm(), V = VertDpmm();
  const int first = PageAt(0, 0);
  const int last = std::min(PageAt(width(), height()), m_doc->NumPages - 1);
  const int pw = ClampedRound(ShownWidth() * H * z), ph = ClampedRound(ShownHeight() * V * z);
  const int docW = ClampedRound(m_doc->Width * H * z), docH = ClampedRound(m_doc->Height * V * z);
  const bool sheetsDiffer = m_doc->Width != m_doc->PaperWidth || m_doc->Height != m_doc->PaperHeight;
  // With no tiling and no current page the first (empty) page is still shown.
  const int from = std::max(0, first);
  const int to = std::max(last, from);
  for (int i = from; i <= to; ++i) {
    const QPoint o = PageOrigin(i);
    const int s = ClampedRound(20 * z);
    if (s >= 1) {
      p.setPen(QColor(0x80, 0x80, 0x80));
      p.setBrush(QColor(0x80, 0x80, 0x80));
      DrawBox(p, o.x() + s, o.y() + s, o.x() + pw + s, o.y() + ph + s);
    }
    if (m_showFullPages && sheetsDiffer) {
      p.setPen(Qt::black);
      p.setBrush(QColor(0xE0, 0xE0, 0xE0));
      DrawBox(p, o.x(), o.y(), o.x() + pw, o.y() + ph);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      DrawBox(p, o.x() + 1, o.y() + 1, o.x() + docW + 1, o.y() + docH);
    } else {
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      DrawBox(p, o.x(), o.y(), o.x() + docW + 1, o.y() + docH);
    }
  }
  p.setBrush(Qt::NoBrush);
  if (m_showBottomNumbers) {
    const int n = m_doc->PagesAcross() * m_doc->PagesDown();
    for (int i = from; i <= last; ++i) {
      const QPoint o = PageOrigin(i);
      const QString number =
          n == 1 ? QString::number(i * n + 1) : QStringLiteral("%1-%2").arg(i * n + 1).arg(n * (i + 1));
      PaintPageNumber(p, m_prefix + number, QRect(o.x(), o.y() + ph, pw, ClampedRound(GapV / 2 * V * z)));
    }
  }
  if (m_showCurrentBorder && m_currentPage - 1 >= first && m_currentPage - 1 <= last) {
    const QPoint o = PageOrigin(m_currentPage - 1);
    QPen pen(Qt::blue);
    pen.setWidth(3);
    p.setPen(pen);
    p.drawRect(QRect(o.x() - 1, o.y() - 1, pw + 2, ph + 2));
  }
  for (int i = std::max(0, first); i <= last; ++i) {
    p.save();
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    try {
      m_doc->RenderPage(this, p, i + 1, PageOrigin(i), H, V, z);
    } catch (const ERenderRange &) {
      // A page whose pixels cannot be computed stops drawing; the rest stays.
    }
    p.restore();
  }
  if (m_showMargins) {
    QPen pen(Qt::red);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    p.setPen(pen);
    const double pwMm = PrintableWidth(), phMm = PrintableHeight();
    for (int i = from; i <= to; ++i) {
      const QPoint o = PageOrigin(i);
      for (int n = 1; n <= m_doc->PagesAcross(); ++n) {
        const int x1 = o.x() + ClampedRound(SheetLeft(n) * H * z);
        p.drawLine(x1, o.y(), x1, o.y() + ph);
        const int x2 = o.x() + ClampedRound((SheetLeft(n) + pwMm) * H * z);
        if (x2 <= o.x() + pw)
          p.drawLine(x2, o.y(), x2, o.y() + ph);
      }
      for (int k = 0; k < m_doc->PagesDown(); ++k) {
        const double step = (phMm - m_doc->PageOverlap) * k;
        const int y1 = o.y() + ClampedRound((step + m_doc->TopMargin()) * V * z);
        p.drawLine(o.x(), y1, o.x() + pw, y1);
        const int y2 = o.y() + ClampedRound((step + m_doc->PaperHeight - m_doc->BottomMargin()) * V * z);
        if (y2 <= o.y() + ph)
          p.drawLine(o.x(), y2, o.x() + pw, y2);
      }
    }
  }
  if (m_showBackgroundNumbers) {
    const int across = m_doc->PagesAcross(), down = m_doc->PagesDown();
    for (int i = from; i <= last; ++i) {
      const QPoint o = PageOrigin(i);
      for (int r = 0; r < down; ++r)
        for (int c = 0; c < across; ++c) {
          const double l = SheetLeft(c + 1), t = SheetTop(r + 1);
          const double w = std::min(ShownWidth() - l, PrintableWidth());
          const double h = std::min(ShownHeight() - t, PrintableHeight());
          const QRect box(o.x() + ClampedRound(l * H * z), o.y() + ClampedRound(t * V * z),
                          ClampedRound(w * H * z), ClampedRound(h * V * z));
          PaintPageNumber(p, QString::number(i * across * down + r * across + c + 1), box);
        }
    }
  }
}

void TVeskPrintPreview::MoveLogic(QPoint pos, bool leftDown) {
  const int x = pos.x(), y = pos.y();
  const double z = m_zoom, H = HorzDpmm(), V = VertDpmm();
  if (m_dragState == 0) {
    if (m_doc && m_showMargins && TrackMargins) {
      const int page = PageAt(x, y) + 1;
      const QPoint o = PageOrigin(page - 1);
      auto px = [&](double mm) { return o.x() + ClampedRound(mm * H * z); };
      auto py = [&](double mm) { return o.y() + ClampedRound(mm * V * z); };
      const bool nearLeft = std::abs(x - px(SheetLeft(page))) < NearMargin;
      const bool nearRight = !nearLeft && std::abs(x - px(SheetLeft(page) + PrintableWidth())) < NearMargin;
      const bool nearTop = std::abs(y - py(SheetTop(page))) < NearMargin;
      const bool nearBottom = !nearTop && std::abs(y - py(SheetTop(page) + PrintableHeight())) < NearMargin;
      int state = 0;
      Qt::CursorShape shape = Qt::ArrowCursor;
      if (nearLeft || nearRight) {
        state = nearLeft ? 2 : 3;
        shape = Qt::SizeHorCursor;
        if (nearTop) {
          state = nearLeft ? 6 : 7;
          shape = nearLeft ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        } else if (nearBottom) {
          state = nearLeft ? 8 : 9;
          shape = nearLeft ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
        }
      } else if (nearTop || nearBottom) {
        state = nearTop ? 4 : 5;
        shape = Qt::SizeVerCursor;
      }
      if (state) {
        setCursor(shape);
        if (leftDown)
          m_dragState = state;
        m_last = pos;
        return;
      }
    }
    if (TrackGrab) {
      const Qt::CursorShape shape = leftDown ? GrabCursor2 : GrabCursor1;
      if (shape == Qt::ArrowCursor)
        unsetCursor();
      else
        setCursor(shape);
      if (leftDown)
        m_dragState = 1;
    } else {
      unsetCursor();
    }
    m_last = pos;
    return;
  }
  if (!leftDown) {
    m_dragState = 0;
    unsetCursor();
    return;
  }
  if (m_dragState == 1) {
    SetScrollHPosition(m_scrollH + m_last.x() - x);
    SetScrollVPosition(m_scrollV + m_last.y() - y);
    m_last = pos;
    return;
  }
  if (!m_doc)
    return;
  const QPoint o = PageOrigin(PageAt(m_last.x(), m_last.y()));
  const double mx = (x - o.x()) / z / H, my = (y - o.y()) / z / V;
  const int s = m_dragState;
  if (s == 2 || s == 6 || s == 8)
    m_doc->SetLeftMargin(mx);
  if (s == 3 || s == 7 || s == 9)
    m_doc->SetRightMargin(m_doc->PaperWidth - mx);
  if (s == 4 || s == 6 || s == 7)
    m_doc->SetTopMargin(my);
  if (s == 5 || s == 8 || s == 9)
    m_doc->SetBottomMargin(m_doc->PaperHeight - my);
  update();
}

void TVeskPrintPreview::mousePressEvent(QMouseEvent *event) {
  m_pressed = event->position().toPoint();
  m_last = m_pressed;
  MoveLogic(m_pressed, event->buttons() & Qt::LeftButton);
}

void TVeskPrintPreview::mouseMoveEvent(QMouseEvent *event) {
  MoveLogic(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void TVeskPrintPreview::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  MoveLogic(pos, event->buttons() & Qt::LeftButton);
  if (std::abs(pos.x() - m_pressed.x()) <= 3 && std::abs(pos.y() - m_pressed.y()) <= 3)
    SetCurrentPage(PageAt(pos.x(), pos.y()) + 1);
}
