/*
 * Renders report rectangles, gradients, fitted text and cached pictures into small in-memory
 * images and judges them by their pixels. The usual path is White for a blank image, then Paint or
 * a direct drawing call, then Inked for the box around what is no longer white; an invalid box
 * means that nothing was drawn. The picture tests put their images into the shared cache and must
 * remove them again, while the cache tests at the end use a cache of their own and ask it directly
 * for copies and masks.
 */
#include "guiapp.h"
#include "report/fittedtext.h"
#include "report/gradient.h"
#include "report/imagecache.h"
#include "report/pixelround.h"
#include "report/renderobjects.h"
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// RGB32 has no transparency, so pixels compare exactly with qRgb values.
QImage White(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Renders root onto img at 1 pixel per mm and the given zoom.
void Paint(const TRenderRect &root, QImage &img, double zoom = 1, double offset = 0) {
  // The painter ends with this function, before callers read the image's pixels.
  QPainter p(&img);
  root.Render({&p, offset, offset, false, zoom, 1, 1});
}

// The bounding box of pixels that are not white.
QRect Inked(const QImage &img) {
  // Uniting a null rectangle with another gives the other one, so the box starts at the first
  // inked pixel and stays null when there is none.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255))
        box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Render, FillIsOnePixelLargerAndZoomHalvesDistances) {
  const struct {
    double zoom;
    QRect fill;
  } cases[] = {{1, QRect(10, 20, 41, 31)}, {0.5, QRect(5, 10, 21, 16)}};
  for (const auto &c : cases) {
    TRenderRect r(nullptr, nullptr, nullptr);
    r.Left = 10, r.Top = 20, r.Width = 40, r.Height = 30;
    // TColor keeps red in its lowest byte, the reverse of qRgb.
    r.Frame.BackgroundColor = 0x0000FF; // red
    QImage img = White(100, 100);
    Paint(r, img, c.zoom);
    EXPECT_EQ(Inked(img), c.fill) << c.zoom;
    EXPECT_EQ(img.pixel(c.fill.topLeft()), qRgb(255, 0, 0));
  }
}

TEST(Render, BorderEdgesLieInsideTheRectangle) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Left = 10, r.Top = 10, r.Width = 40, r.Height = 20;
  r.Frame.BackgroundVisible = false;
  r.Frame.BorderVisible = true;
  r.Frame.BorderWidth = 0; // becomes one pixel
  QImage img = White(100, 100);
  Paint(r, img);
  // The border stays within 40 × 20, whereas a fill of the same rectangle would cover 41 × 21. The
  // background is off so that only the border leaves ink.
  EXPECT_EQ(Inked(img), QRect(10, 10, 40, 20));
  EXPECT_EQ(img.pixel(30, 20), qRgb(255, 255, 255));
}

TEST(Render, FontSizeIsTruncatedAndMarkersKeepTheirPlace) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Left = 0, r.Top = 0, r.Width = 190;
  r.Frame.BackgroundVisible = false;
  r.SetFont(QStringLiteral("Arial"), 0, 13, 0);
  // Text of "@" plus a name takes up its width but is drawn only when ShowMarker is set; a lone
  // "@" is ordinary text. The reference is used after the next AddText, so entries must keep their
  // addresses as the list grows.
  TDisplayListEntry &marker = r.AddText(QStringLiteral("@hidden"));
  TDisplayListEntry &at = r.AddText(QStringLiteral("@"));
  // Widths and positions are read and painted below, so the layout has to be done first.
  r.Layout();
  QImage img = White(800, 100);
  Paint(r, img, 1, 0);
  // At 1 pixel per mm 13 points stay 13 points; the marker's space stays empty.
  const int markerEnd = static_cast<int>(std::lround(marker.Width));
  const QRect ink = Inked(img);
  ASSERT_TRUE(ink.isValid());
  EXPECT_GE(ink.left(), markerEnd - 1);
  EXPECT_NEAR(at.Left, marker.Width, 1e-4);
  marker.ShowMarker = true;
  QImage shown = White(800, 100);
  Paint(r, shown);
  EXPECT_LT(Inked(shown).left(), markerEnd / 2);
  // Zoom 0.05 makes 13 points 0.65: truncated to 0, nothing is drawn.
  QImage tiny = White(100, 100);
  Paint(r, tiny, 0.05);
  EXPECT_FALSE(Inked(tiny).isValid());
}

TEST(Render, GradientDirections) {
  // The angle turns the first colour's side clockwise from the top: 0 puts it at the top, 90 at
  // the right, 180 at the bottom, and -90 equals 270 at the left. The slanted cases are sampled
  // near opposite corners.
  const TColor black = 0x000000, white = 0xFFFFFF;
  const struct {
    int angle;
    QPoint dark, light; // where the first colour and the second lie
  } cases[] = {{0, {50, 0}, {50, 99}},   {90, {99, 50}, {0, 50}},  {180, {50, 99}, {50, 0}},
               {-90, {0, 50}, {99, 50}}, {270, {0, 50}, {99, 50}}, {30, {99, 5}, {0, 94}},
               {60, {94, 0}, {5, 99}},   {120, {94, 99}, {5, 0}}};
  for (const auto &c : cases) {
    QImage img = White(100, 100);
    QPainter p(&img);
    DrawGradient(p, 0, 0, 100, 100, black, white, c.angle);
    p.end();
    EXPECT_LT(qRed(img.pixel(c.dark)), 40) << c.angle;
    EXPECT_GT(qRed(img.pixel(c.light)), 215) << c.angle;
  }
  QImage img = White(10, 10);
  QPainter p(&img);
  // The four numbers are edges, not sizes: left equals right here, and top equals bottom in the
  // next call. One straight and one slanted angle are tried.
  DrawGradient(p, 5, 5, 5, 9, black, white, 0); // empty: nothing
  DrawGradient(p, 5, 5, 9, 5, black, white, 33);
  p.end();
  EXPECT_FALSE(Inked(img).isValid());
}

TEST(Render, ImageKeepsItsAspectCentred) {
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Left = 0, r.Top = 0, r.Width = 80, r.Height = 80;
  r.SetImage(QStringLiteral("wide-test"), wide);
  r.Frame.KeepAspect = true;
  QImage img = White(100, 100);
  Paint(r, img);
  // 80 wide, 20 high, centred vertically: rows 30 to 50.
  EXPECT_EQ(Inked(img), QRect(0, 30, 81, 20));
  // An existing key keeps its image, so a leftover entry in the shared cache would win over a
  // later one of the same name.
  ImageCache().Remove(QStringLiteral("wide-test"));
}

TEST(Render, BadNumbersEndTheRenderAndEmptyImagesDrawNothing) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Left = 0, r.Top = 0, r.Width = 10, r.Height = 10;
  QImage img = White(20, 20);
  QPainter p(&img);
  // NaN, infinity and 10 × 1e300 have no int value, and converting them anyway is undefined in
  // C++. The render has to stop with an exception before that.
  for (double zoom :
       {std::numeric_limits<double>::quiet_NaN(), 1e300, std::numeric_limits<double>::infinity()})
    EXPECT_THROW(r.Render({&p, 0, 0, false, zoom, 1, 1}), ERenderRange) << zoom;
  p.end();
  EXPECT_EQ(PixelRound(2.5), 2); // ties to even
  EXPECT_EQ(PixelRound(-3.5), -4);
  // 3e9 is finite but above the largest int, 2147483647.
  EXPECT_THROW(PixelRound(3e9), ERenderRange);

  TRenderRect pic(nullptr, nullptr, nullptr);
  pic.Left = 0, pic.Top = 0, pic.Width = 10, pic.Height = 10;
  pic.SetImage(QStringLiteral("empty-test"), QImage());
  // With a size of 0 × 0 there is no aspect ratio to keep; the render must neither throw nor draw.
  pic.Frame.KeepAspect = true;
  QImage out = White(20, 20);
  Paint(pic, out);
  EXPECT_FALSE(Inked(out).isValid());
  ImageCache().Remove(QStringLiteral("empty-test"));
}

// In each case the expected advances add up to the target exactly. Whole passes over all
// characters come first, and the remainder is then spread one pixel at a time, added or taken
// away.
TEST(FittedText, SpreadsTheDifferenceByTheRoundingRule) {
  const struct {
    std::vector<int> advances;
    int target;
    std::vector<int> expected;
  } cases[] = {
      // 40 → 43: one extra pixel at indices round(8 × f / 3) = 0, 3, 5.
      {{5, 5, 5, 5, 5, 5, 5, 5}, 43, {6, 5, 5, 6, 5, 6, 5, 5}},
      // 40 → 38: indices round(8 × f / 2) = 0, 4.
      {{5, 5, 5, 5, 5, 5, 5, 5}, 38, {4, 5, 5, 5, 4, 5, 5, 5}},
      // 10 → 17 over 3: two whole passes, then index 0.
      {{3, 3, 4}, 17, {6, 5, 6}},
      {{3, 3, 4}, 10, {3, 3, 4}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FittedAdvances(c.advances, c.target), c.expected) << c.target;
  // Ties go to the even index: 6 × f / 4 = 0, 1.5, 3, 4.5 → 0, 2, 3, 4.
  EXPECT_EQ(FittedAdvances({1, 1, 1, 1, 1, 1}, 10), (std::vector<int>{2, 1, 2, 2, 2, 1}));
}

// Draws text into target pixels and returns the inked columns.
QRect DrawnRun(const QString &text, int target, QImage &img) {
  // The 100 spare pixels let a run that is too long show up in the ink box instead of being cut
  // off at the image's edge.
  img = White(target + 100, 60);
  QPainter p(&img);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(20);
  p.setFont(font);
  p.setPen(Qt::black);
  DrawFittedText(p, 10, 10, text, 20, target);
  p.end();
  return Inked(img);
}

TEST(FittedText, RunsOfAnyLengthAndScriptFillTheirWidth) {
  // 18 repeats of 17 characters make 306, cut to 300.
  const QString long300 = QString(QStringLiteral("Crate 0123456789 ")).repeated(18).left(300);
  const struct {
    const char *name;
    QString text;
    int target;
  } cases[] = {
      {"300 characters", long300, 2600},
      {"Cyrillic", QStringLiteral("Ящик для инструментов"), 260},
      {"Chinese", QStringLiteral("木箱 托盘 货物"), 180},
      {"Arabic", QStringLiteral("صندوق خشبي كبير"), 170},
      {"combining marks", QStringLiteral("Cafe\u0301 Zu\u0308rich"), 150},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QImage img;
    const QRect ink = DrawnRun(c.text, c.target, img);
    ASSERT_TRUE(ink.isValid());
    EXPECT_NEAR(ink.left(), 10, 4);
    // The tolerance allows for glyphs that don't reach the ends of their advance widths.
    EXPECT_NEAR(ink.right(), 10 + c.target, 8);
    if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES"))
      img.save(QStringLiteral("fitted-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-')));
  }
  QImage img;
  EXPECT_FALSE(DrawnRun(QStringLiteral("abc"), 0, img).isValid());
  // Arabic letters join and change shape with their neighbours, so they can't be placed one by
  // one; Cyrillic and Chinese characters can.
  EXPECT_TRUE(NeedsWholeShaping(QStringLiteral("صندوق")));
  EXPECT_FALSE(NeedsWholeShaping(QStringLiteral("Ящик 木箱")));
}

TEST(ImageCache, ReducedCopiesFollowTheTargetSizes) {
  TImageCache cache;
  QImage original(1024, 768, QImage::Format_RGB32);
  original.fill(Qt::green);
  cache.Add(QStringLiteral("k"), original);
  // The pointer is kept while copies are added, so the entry must not move; it is not used after
  // Remove.
  TCachedImage *c = cache.Find(QStringLiteral("k"));
  ASSERT_TRUE(c);
  // A mild reduction, 1024 to 600, uses the original. 108 × 81 makes a copy, 100 × 75 reuses it as
  // slightly larger, and 200 × 150 needs a new one because the copy is too small.
  EXPECT_EQ(cache.ImageFor(QStringLiteral("k"), 600, 450).size(), QSize(1024, 768));
  EXPECT_TRUE(c->MipMaps.empty());
  EXPECT_EQ(cache.ImageFor(QStringLiteral("k"), 108, 81).size(), QSize(108, 81));
  EXPECT_EQ(cache.ImageFor(QStringLiteral("k"), 100, 75).size(), QSize(108, 81));
  EXPECT_EQ(c->MipMaps.size(), 1u);
  EXPECT_EQ(cache.ImageFor(QStringLiteral("k"), 200, 150).size(), QSize(200, 150));
  EXPECT_EQ(c->MipMaps.size(), 2u);
  EXPECT_TRUE(cache.MaskFor(QStringLiteral("k"), 100, 75).isNull()); // opaque
  EXPECT_TRUE(cache.ImageFor(QStringLiteral("k"), 0, 10).isNull());
  // Dragging margins at a small zoom asks for ever new sizes: the copies stay few.
  for (int w = 300; w > 100; --w)
    cache.ImageFor(QStringLiteral("k"), w, w * 3 / 4 - 80);
  // Heights run from 145 at width 300 down to 0 at 107 and below 0 after that, so the loop asks
  // for empty sizes too.
  EXPECT_LE(c->MipMaps.size(), static_cast<size_t>(TCachedImage::MaxMipMaps));

  QImage other(10, 10, QImage::Format_RGB32);
  cache.Add(QStringLiteral("k"), other); // an existing key keeps its image
  EXPECT_EQ(cache.Bitmap(QStringLiteral("k")).size(), QSize(1024, 768));
  EXPECT_TRUE(cache.ImageFor(QStringLiteral("K"), 10, 10).isNull()); // keys are case-sensitive
  EXPECT_EQ(cache.Count(), 1);
  cache.Remove(QStringLiteral("k"));
  EXPECT_EQ(cache.Count(), 0);
}

TEST(ImageCache, TransparentImagesGetMasksOfTheCopySize) {
  TImageCache cache;
  QImage img(100, 100, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter(&img).fillRect(0, 0, 50, 100, Qt::red);
  cache.Add(QStringLiteral("t"), img);
  const QImage mask = cache.MaskFor(QStringLiteral("t"), 20, 20);
  ASSERT_EQ(mask.size(), QSize(20, 20));
  // The samples lie well away from the seam at column 10, where scaling may blend the two halves.
  EXPECT_EQ(qGray(mask.pixel(2, 10)), 0);                           // opaque: black
  EXPECT_EQ(qGray(mask.pixel(17, 10)), 255);                        // transparent: white
  EXPECT_TRUE(cache.MaskFor(QStringLiteral("t"), 60, 60).isNull()); // the original itself
}
} // namespace
