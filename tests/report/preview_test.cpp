/*
 * Puts a print preview through setter calls, mouse events and paints, then checks scroll
 * positions, page choice, margins and single pixels. The slots share one document, which init
 * rebuilds before each of them, so a slot may change sizes and callbacks freely. MakePreview
 * returns a preview that is given the document's address and is destroyed at the end of its slot,
 * before the document is replaced.
 */
#include "report/printdocument.h"
#include "report/ui/printpreview.h"
#include <QApplication>
#include <QPainter>
#include <QtTest>
#include <cmath>

// The preview, driven by events offscreen.
class PreviewTest : public QObject {
  Q_OBJECT
  TVeskPrintDocument doc;
  int marginEvents = 0;

  void ResetDocument() {
    doc = TVeskPrintDocument();
    doc.Width = doc.PaperWidth = 210;
    doc.Height = doc.PaperHeight = 297;
    doc.NumPages = 1;
    // The setters clamp against the paper size, so the sizes come first. These margins leave 190 ×
    // 277 mm to print on.
    doc.SetLeftMargin(10);
    doc.SetRightMargin(10);
    doc.SetTopMargin(10);
    doc.SetBottomMargin(10);
    marginEvents = 0;
    doc.OnMarginChange = [this](TVeskPrintDocument &) { ++marginEvents; };
  }

  // A preview of 800 × 600 showing page 1 at the given zoom, scrolled home.
  std::unique_ptr<TVeskPrintPreview> MakePreview(double zoom = 1) {
    auto v = std::make_unique<TVeskPrintPreview>();
    v->resize(800, 600);
    v->SetDocument(&doc);
    v->SetCurrentPage(1);
    v->SetZoom(zoom);
    // SetZoom moves the scroll position to hold the centre, so scrolling home has to follow it.
    v->SetScrollHPosition(0);
    v->SetScrollVPosition(0);
    v->show();
    return v;
  }

private slots:
  void init() { ResetDocument(); }

  void sheetsAcrossAndDown() {
    QCOMPARE(doc.PagesAcross(), 1);
    QCOMPARE(doc.PagesDown(), 1);
    doc.Width = 400;
    QCOMPARE(doc.PagesAcross(), 3); // truncate(190 / 190) + 2
    // The overlap exceeds the 190 mm between the margins, so a further sheet would gain no width.
    doc.PageOverlap = 200;          // no printable width left: one sheet
    QCOMPARE(doc.PagesAcross(), 1);
  }

  void marginSettersClampAndReport() {
    doc.SetLeftMargin(-5);
    QCOMPARE(doc.LeftMargin(), 0.0);
    QCOMPARE(marginEvents, 1);
    // 210 wide, less the right margin of 10, less 1 mm kept between the margins: the limit is 199.
    doc.SetLeftMargin(205);
    QCOMPARE(doc.LeftMargin(), 199.0);
    QCOMPARE(marginEvents, 2);
    // Setting the value already held raises no event.
    doc.SetLeftMargin(199);
    QCOMPARE(marginEvents, 2);
    doc.SetLeftMargin(std::nan(""));
    QCOMPARE(doc.LeftMargin(), 199.0);
    // The opposite margin leaves less than 1 mm: never negative.
    doc.SetRightMargin(500);
    QCOMPARE(doc.RightMargin(), 10.0);
    // 0.5 − 199 − 1 is below 0, so the margin becomes 0.
    doc.PaperWidth = 0.5;
    doc.SetRightMargin(3);
    QCOMPARE(doc.RightMargin(), 0.0);
  }

  void currentPageIsClamped() {
    auto v = MakePreview();
    int changes = 0;
    v->OnPageChange = [&](TVeskPrintPreview &) { ++changes; };
    v->SetCurrentPage(5);
    QCOMPARE(v->CurrentPage(), 1);
    QCOMPARE(changes, 0);
    v->SetCurrentPage(-1);
    QCOMPARE(v->CurrentPage(), 0);
    QCOMPARE(changes, 1);
    // PageAt counts from 0 and CurrentPage from 1, hence -1 for current page 0.
    QCOMPARE(v->PageAt(700, 500), -1); // no tiling: the current page wherever the mouse is
  }

  void zoomKeepsTheCentreAndStaysClamped() {
    auto v = MakePreview();
    v->SetZoom(2);
    // Doubling the zoom moves the point at pixel 400 to about 800, so a scroll of 400 keeps it
    // centred unless the content ends sooner.
    const int expected = std::min(400, v->TotalPixelWidth() - (800 - 0));
    QVERIFY(std::abs(v->ScrollHPosition() - 400) <= 20 || v->ScrollHPosition() == expected);
    // 300 divisions would shrink the zoom about 10^45 times; only a clamp ends exactly at MinZoom.
    for (int i = 0; i < 300; ++i)
      v->SetZoom(v->Zoom() / 1.414);
    QCOMPARE(v->Zoom(), TVeskPrintPreview::MinZoom);
    for (int i = 0; i < 100; ++i)
      v->SetZoom(v->Zoom() * 1.414);
    QCOMPARE(v->Zoom(), TVeskPrintPreview::MaxZoom);
    QVERIFY(std::isfinite(v->Zoom()));
    v->SetZoom(v->FitZoom(1, 1));
    QVERIFY(v->Zoom() > 0.05 && v->Zoom() < 1);
    v->resize(0, 0);
    QVERIFY(v->FitZoom(1, 1) >= TVeskPrintPreview::MinZoom);
  }

  void scrollingStopsAtTheEnd() {
    auto v = MakePreview(2);
    v->SetScrollVPosition(1 << 30);
    QVERIFY(v->ScrollVPosition() > 0);
    QVERIFY(v->ScrollVPosition() + 600 - 30 <= v->TotalPixelHeight());
    v->SetScrollHPosition(-100);
    QCOMPARE(v->ScrollHPosition(), 0);
  }

  void tilingAndGrid() {
    doc.NumPages = 5;
    auto v = MakePreview(0.2);
    v->SetTileVertical(true);
    const QPoint second = v->PageOrigin(1);
    QCOMPARE(v->PageAt(second.x() + 5, second.y() + 5), 1);
    v->SetTileHorizontal(true);
    // Columns is read after a paint. update only posts one, so the event loop must run; repaint
    // below paints at once.
    v->update();
    QTest::qWait(20);
    QVERIFY(v->Columns() >= 1);
    v->resize(10, 10); // too narrow for a column: still one
    v->repaint();
    QCOMPARE(v->Columns(), 1);
  }

  void paintsPageOutlineAndMarginLines() {
    auto v = MakePreview(1);
    int renders = 0;
    // The lambda refers to a local counter, so it must not outlive this slot's paints; init drops
    // it with the old document.
    doc.OnRender = [&](QObject *, QPainter &p, int page, QPoint o, double h, double, double z) {
      ++renders;
      QCOMPARE(page, 1);
      p.fillRect(QRect(o.x() + qRound(20 * h * z), o.y() + qRound(20 * h * z), 10, 10), Qt::green);
    };
    v->SetShowMargins(true);
    const QImage img = v->grab().toImage();
    QVERIFY(renders >= 1);
    const double H = v->HorzDpmm();
    QCOMPARE(img.pixel(50, 50), qRgb(0, 0, 0));                // the page outline's corner
    QCOMPARE(img.pixel(51 + 5, 51 + 30), qRgb(255, 255, 255)); // the page
    QCOMPARE(img.pixel(49, 49), v->palette().color(QPalette::Button).rgb());
    const int margin = 50 + qRound(10 * H);
    bool redOnLeftMargin = false;
    // One red pixel in ten rows is enough, so the line need not be solid.
    for (int y = 100; y < 110; ++y)
      redOnLeftMargin |= img.pixel(margin, y) == qRgb(255, 0, 0);
    QVERIFY(redOnLeftMargin);
    QCOMPARE(img.pixel(50 + qRound(20 * H) + 2, 50 + qRound(20 * H) + 2), qRgb(0, 255, 0)); // over the page
    v->SetZoom(0.5); // the shadow, 10 pixels at this zoom, right of the page
    v->SetScrollHPosition(0);
    v->SetScrollVPosition(0);
    const QImage small = v->grab().toImage();
    // At half zoom the outline starts at 25 instead of 50; 6 pixels past the page's right edge
    // falls within the shadow.
    QCOMPARE(small.pixel(25 + qRound(210 * H * 0.5) + 6, 300), qRgb(0x80, 0x80, 0x80));
  }

  void clicksSelectPagesWithinThreePixels() {
    doc.NumPages = 3;
    auto v = MakePreview(0.2);
    v->SetTileVertical(true);
    // With grabbing on, the press would start a drag, as in grabScrolls.
    v->TrackGrab = false;
    const QPoint p = v->PageOrigin(2) + QPoint(10, 10);
    QTest::mousePress(v.get(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(v.get(), Qt::LeftButton, {}, p + QPoint(4, 0));
    QCOMPARE(v->CurrentPage(), 1);
    QTest::mousePress(v.get(), Qt::LeftButton, {}, p);
    // 3 pixels on both axes still count as a click, so each axis is measured by itself.
    QTest::mouseRelease(v.get(), Qt::LeftButton, {}, p + QPoint(3, 3));
    QCOMPARE(v->CurrentPage(), 3);
  }

  void draggingTheMarginCornerMovesBoth() {
    auto v = MakePreview(1);
    v->SetShowMargins(true);
    v->TrackMargins = true;
    const double H = v->HorzDpmm(), V = v->VertDpmm();
    // 3 pixels off the corner on both axes must still catch both margin lines.
    const QPoint corner(50 + qRound(10 * H) + 3, 50 + qRound(10 * V) + 3);
    QTest::mousePress(v.get(), Qt::LeftButton, {}, corner);
    QCOMPARE(v->DragState(), 6);
    QCOMPARE(v->cursor().shape(), Qt::SizeFDiagCursor);
    // Built by hand so that the left button counts as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(50 + 30 * H, 50 + 25 * V), v->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &move);
    QVERIFY(std::abs(doc.LeftMargin() - 30) < 0.5);
    QVERIFY(std::abs(doc.TopMargin() - 25) < 0.5);
    QVERIFY(marginEvents >= 2);
    QTest::mouseRelease(v.get(), Qt::LeftButton, {}, QPoint(50 + qRound(30 * H), 50 + qRound(25 * V)));
    QCOMPARE(v->DragState(), 0);
  }

  void grabScrolls() {
    auto v = MakePreview(2);
    v->SetScrollHPosition(100);
    v->SetScrollVPosition(100);
    QTest::mousePress(v.get(), Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(v->DragState(), 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(380, 270), v->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &move);
    // Dragging 20 pixels left and 30 up adds the same amounts to the scroll position.
    QCOMPARE(v->ScrollHPosition(), 120);
    QCOMPARE(v->ScrollVPosition(), 130);
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
