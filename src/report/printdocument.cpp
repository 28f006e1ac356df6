#include "report/printdocument.h"
#include <algorithm>
#include <cmath>
#include <limits>

void TVeskPrintDocument::SetMargin(double &margin, double value, double paper, double opposite) {
  if (std::isnan(value) || value == margin)
    return;
  // Never negative, even when the paper leaves no room at all.
  value = std::max(0.0, std::min(value, paper - opposite - 1));
  if (value == margin)
    return;
  margin = value;
  if (OnMarginChange)
    OnMarginChange(*this);
}

void TVeskPrintDocument::SetLeftMargin(double v) {
  SetMargin(m_left, v, PaperWidth, m_right);
}
void TVeskPrintDocument::SetRightMargin(double v) {
  SetMargin(m_right, v, PaperWidth, m_left);
}
void TVeskPrintDocument::SetTopMargin(double v) {
  SetMargin(m_top, v, PaperHeight, m_bottom);
}
void TVeskPrintDocument::SetBottomMargin(double v) {
  SetMargin(m_bottom, v, PaperHeight, m_top);
}

namespace {
int Sheets(double size, double paper, double overlap, double m1, double m2) {
  if (!(size > paper))
    return 1;
  const double printable = paper - overlap - m1 - m2;
  if (!(printable > 0))
    return 1; // no printable width: the page cannot be split
  const double n = std::trunc((size - paper) / printable) + 2;
  return n < 1e6 ? static_cast<int>(n) : 1000000;
}
} // namespace

int TVeskPrintDocument::PagesAcross() const {
  return Sheets(Width, PaperWidth, PageOverlap, m_left, m_right);
}

int TVeskPrintDocument::PagesDown() const {
  return Sheets(Height, PaperHeight, PageOverlap, m_top, m_bottom);
}

void TVeskPrintDocument::RenderPage(QObject *sender, QPainter &painter, int renderPage, QPoint offset,
                                    double horzDpmm, double vertDpmm, double zoom) {
  if (OnRender)
    OnRender(sender, painter, renderPage, offset, horzDpmm, vertDpmm, zoom);
}
