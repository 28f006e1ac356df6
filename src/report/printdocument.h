#pragma once
#include <QPoint>
#include <functional>

class QObject;
class QPainter;

// Draws page renderPage (1-based) so that a point (x mm, y mm) of the page
// lands on pixel (offset.x + x × horzDpmm × zoom, offset.y + y × vertDpmm × zoom).
using TPageRenderEvent = std::function<void(QObject *sender, QPainter &painter, int renderPage, QPoint offset,
                                            double horzDpmm, double vertDpmm, double zoom)>;

// A document in millimetres: its page size, the paper, the margins and the
// page count. It draws nothing itself; OnRender does.
class TVeskPrintDocument {
public:
  double Width = 0;
  double Height = 0;
  double PageOverlap = 0;
  int NumPages = 0;
  double PaperWidth = 0;
  double PaperHeight = 0;

  TPageRenderEvent OnRender;
  std::function<void(TVeskPrintDocument &sender)> OnMarginChange;

  double LeftMargin() const { return m_left; }
  double RightMargin() const { return m_right; }
  double TopMargin() const { return m_top; }
  double BottomMargin() const { return m_bottom; }
  // Each setter keeps the margin within [0, paper - opposite margin - 1] and
  // raises OnMarginChange when the stored value changed.
  void SetLeftMargin(double v);
  void SetRightMargin(double v);
  void SetTopMargin(double v);
  void SetBottomMargin(double v);

  // Sheets of paper per document page across and down (at least 1).
  int PagesAcross() const;
  int PagesDown() const;

  // Raises OnRender, when set.
  virtual void RenderPage(QObject *sender, QPainter &painter, int renderPage, QPoint offset, double horzDpmm,
                          double vertDpmm, double zoom);
  virtual ~TVeskPrintDocument() = default;

private:
  double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
  void SetMargin(double &margin, double value, double paper, double opposite);
};
