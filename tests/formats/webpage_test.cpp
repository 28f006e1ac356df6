// The web page in a real browser: headless Chromium opens the exported file
// (file://, software WebGL) and the test reads what the viewer wrote into
// the page and a screenshot of it.
#include "formats/filekinds.h"
#include "formats/webpage.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/libraries.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

const char *const kHostile = "</script><img src=x onerror=\"document.body.setAttribute('data-hacked','1')\">";

// Two containers: a pallet, a drum and a dangerous good in the first, boxes
// with a hostile description in the second.
void FillPlan(TDocument &doc) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  TContainer *first = AddContainer(doc.Containers, types, QString());
  TContainer *second = AddContainer(doc.Containers, types, QString());
  const auto add = [&doc](const char *description, TShape shape, float w, float h, float d) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Description = QString::fromUtf8(description);
    item->Shape = shape;
    item->Width = w, item->Height = h, item->Depth = d, item->Weight = 100;
    return item;
  };
  const auto put = [](TPackingListItem *item, TContainer *c, float x, float y, float z) {
    auto *p = new TPackage(item, c);
    p->X = x, p->Y = y, p->Z = z;
  };
  TPackingListItem *pallet = add("Pallet of parts", ShapePallet, 1200, 1000, 800);
  pallet->BaseHeight = 150;
  put(pallet, first, 0, 0, 0);
  put(pallet, first, 1200, 0, 0);
  TPackingListItem *drum = add("Drum", ShapeCylinder, 600, 900, 600);
  put(drum, first, 0, 0, 800);
  TPackingListItem *paint = add("Paint", ShapeBox, 400, 400, 400);
  paint->UNNumber = QStringLiteral("1263"), paint->IMDGClass = QStringLiteral("3");
  put(paint, first, 600, 0, 800);
  TPackingListItem *hostile = add(kHostile, ShapeBox, 500, 500, 500);
  for (int i = 0; i < 4; ++i)
    put(hostile, second, 500.0f * i, 0, 0);
  new TPackage(hostile, nullptr); // one not loaded
}

QString Browser() {
  for (const char *name : {"chromium", "chromium-browser", "google-chrome"})
    if (const QString path = QStandardPaths::findExecutable(QLatin1String(name)); !path.isEmpty())
      return path;
  return QString();
}

// Runs the browser headless on url with extra arguments; its standard output.
QByteArray RunBrowser(const QString &profile, const QStringList &arguments) {
  QProcess browser;
  browser.start(Browser(),
                QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                            QStringLiteral("--use-angle=swiftshader"),
                            QStringLiteral("--enable-unsafe-swiftshader"),
                            QStringLiteral("--ignore-gpu-blocklist"), QStringLiteral("--no-first-run"),
                            QStringLiteral("--user-data-dir=") + profile,
                            QStringLiteral("--virtual-time-budget=15000")} +
                    arguments);
  EXPECT_TRUE(browser.waitForFinished(120000)) << "the browser did not end";
  return browser.readAllStandardOutput();
}

QString Attribute(const QByteArray &dom, const char *name) {
  const QRegularExpression attribute(QStringLiteral("<body[^>]*\\b%1=\"([^\"]*)\"").arg(QLatin1String(name)));
  return attribute.match(QString::fromUtf8(dom)).captured(1);
}

// Pixels of the view (left of the panel) of a screenshot of url for which
// pick holds, among those looked at.
struct TPixelCount {
  int Matching = 0, Total = 0;
};
// A screenshot of url in a window of 1200 × 800 (kept in QUOLT_SCREENSHOT_DIR when set).
QImage Screenshot(const QTemporaryDir &dir, const QString &url) {
  const QString shot = dir.filePath(QStringLiteral("shot.png"));
  QFile::remove(shot);
  RunBrowser(dir.filePath(QStringLiteral("profile")),
             {QStringLiteral("--screenshot=") + shot, QStringLiteral("--window-size=1200,800"), url});
  QImage image(shot);
  EXPECT_FALSE(image.isNull());
  if (const QString keep = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !keep.isEmpty())
    image.save(QDir(keep).filePath(QStringLiteral("webpage-") + QUrl(url).fragment() + ".png"));
  return image;
}

// The view's width in a screenshot: the panel (300 px and its padding) is on the right.
constexpr int kPanelWidth = 330;

template <class TPick> TPixelCount CountPixels(const QTemporaryDir &dir, const QString &url, TPick pick) {
  const QImage image = Screenshot(dir, url);
  TPixelCount count;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width() - kPanelWidth; x += 4, ++count.Total)
      count.Matching += pick(image.pixelColor(x, y));
  return count;
}

const QColor kBackground(0xf4, 0xf4, 0xee);

TEST(WebPage, OpensOfflineInABrowser) {
  ASSERT_FALSE(Browser().isEmpty()) << "no Chromium: the set-up script installs it";
  QTemporaryDir dir;
  TDocument doc;
  FillPlan(doc);
  const QString page = dir.filePath(QStringLiteral("plan.html"));
  ASSERT_FALSE(WriteDocumentByKind(doc, page, 0, 1)); // an export: the plan is not saved by it

  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray html = file.readAll();
  // Nothing to fetch: addresses only as inert text, the authors named in the
  // library's comments, the XHTML namespace name and a paper it cites.
  static const QRegularExpression address(QStringLiteral("https?://[^\"'\\s)]*|src=\"//"));
  const QString text = QString::fromUtf8(html);
  for (auto it = address.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch found = it.next();
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), found.capturedStart()) + 1;
    const QString line = text.mid(lineStart, found.capturedStart() - lineStart);
    EXPECT_TRUE(line.contains(QLatin1String("@author")) ||
                found.captured() == QLatin1String("http://www.w3.org/1999/xhtml") ||
                found.captured().startsWith(QLatin1String("https://graphics.stanford.edu/")))
        << found.captured().toStdString();
  }
  EXPECT_FALSE(html.contains(kHostile)); // only escaped

  const QString url = QUrl::fromLocalFile(page).toString();
  const QByteArray dom =
      RunBrowser(dir.filePath(QStringLiteral("profile")), {QStringLiteral("--dump-dom"), url});
  ASSERT_EQ(Attribute(dom, "data-ready"), QStringLiteral("1")) << dom.left(2000).constData();
  EXPECT_EQ(Attribute(dom, "data-packages"), QStringLiteral("8")); // the loaded ones
  EXPECT_EQ(Attribute(dom, "data-visible"), QStringLiteral("8"));
  EXPECT_TRUE(Attribute(dom, "data-hacked").isEmpty()) << "the hostile description ran";
  EXPECT_TRUE(dom.contains("&lt;/script&gt;&lt;img src=x")) << "the description is not shown as text";

  // The first step shows only its packages; the last one all of them.
  const QByteArray first =
      RunBrowser(dir.filePath(QStringLiteral("profile")), {QStringLiteral("--dump-dom"), url + "#step=1"});
  EXPECT_LT(Attribute(first, "data-visible").toInt(), 8);
  const QByteArray last =
      RunBrowser(dir.filePath(QStringLiteral("profile")), {QStringLiteral("--dump-dom"), url + "#step=last"});
  EXPECT_EQ(Attribute(last, "data-visible"), QStringLiteral("8"));

  // The screenshot shows the load, not an empty page.
  const TPixelCount drawn = CountPixels(dir, url, [&](QColor c) { return c != kBackground; });
  EXPECT_GT(drawn.Matching, drawn.Total / 20) << drawn.Matching << " of " << drawn.Total;
}

// A road vehicle's axle loads go on the page; a container has none.
TEST(WebPage, VehiclesGiveTheirAxleLoads) {
  TDocument doc;
  TContainerTypes types;
  types.CreateFactoryTypes();
  AddContainer(doc.Containers, types, QStringLiteral("Truck 7.2 m 18 t"));
  AddContainer(doc.Containers, types, QString());
  const QJsonArray containers = PlanToViewerJson(doc)["containers"].toArray();
  ASSERT_EQ(containers.size(), 2);
  const QJsonArray axles = containers[0].toObject()["axles"].toArray();
  ASSERT_EQ(axles.size(), 1);
  EXPECT_TRUE(axles[0].toString().startsWith("Axle loads: front ")) << axles[0].toString().toStdString();
  EXPECT_FALSE(containers[1].toObject().contains("axles"));
}

// Containers stand side by side, away from the origin: each one shown alone
// draws its packages (the last one's are the only ochre ones of the plan).
TEST(WebPage, EveryContainerDrawsItsPackages) {
  ASSERT_FALSE(Browser().isEmpty()) << "no Chromium: the set-up script installs it";
  QTemporaryDir dir;
  TDocument doc;
  TContainerTypes types;
  types.CreateFactoryTypes();
  constexpr int containers = 6;
  for (int i = 0; i < containers; ++i) {
    TContainer *c = AddContainer(doc.Containers, types, QString());
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = item->Height = item->Depth = 1000;
    item->Weight = 100;
    item->ColorIndex = i + 1 == containers ? 3 : 0;
    for (int k = 0; k < 10; ++k) {
      auto *p = new TPackage(item, c);
      p->X = 1000.0f * (k % 2), p->Y = 0, p->Z = 1000.0f * (k / 2);
    }
  }
  const QString page = dir.filePath(QStringLiteral("plan.html"));
  ASSERT_FALSE(WriteDocumentByKind(doc, page, 0, 1));
  const QString url = QUrl::fromLocalFile(page).toString();
  const auto ochre = [](QColor c) { return c.red() - c.blue() > 50; };
  for (int shown : {0, containers - 1}) {
    SCOPED_TRACE(shown);
    const TPixelCount count = CountPixels(dir, url + "#container=" + QString::number(shown), ochre);
    if (shown == 0)
      EXPECT_EQ(count.Matching, 0);
    else
      EXPECT_GT(count.Matching, count.Total / 50) << count.Matching << " of " << count.Total;
  }
}

// A plan of n containers, each holding two rows of 1 m boxes of the item
// colour and stop given per container.
void FillContainers(TDocument &doc, int n, const std::function<std::pair<int, int>(int)> &colourAndStop) {
  TContainerTypes types;
  types.CreateFactoryTypes();
  for (int i = 0; i < n; ++i) {
    TContainer *c = AddContainer(doc.Containers, types, QString());
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Description = QStringLiteral("Crate %1").arg(i + 1);
    item->Width = item->Height = item->Depth = 1000;
    item->Weight = 100;
    std::tie(item->ColorIndex, item->Stop) = colourAndStop(i);
    for (int k = 0; k < 10; ++k) {
      auto *p = new TPackage(item, c);
      p->X = 1000.0f * (k % 2), p->Y = 0, p->Z = 1000.0f * (k / 2);
    }
  }
}

QString WritePage(const QTemporaryDir &dir, TDocument &doc) {
  const QString page = dir.filePath(QStringLiteral("plan.html"));
  EXPECT_FALSE(WriteDocumentByKind(doc, page, 0, 1));
  return QUrl::fromLocalFile(page).toString();
}

// The box around what is drawn in the view (left of the panel).
QRect DrawnArea(const QImage &image) {
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() - kPanelWidth; ++x)
      if (image.pixelColor(x, y) != kBackground)
        area |= QRect(x, y, 1, 1);
  return area;
}

// Many containers stand in rows that fill the view, not in one thin line;
// the first view shows all of what it shows and little else, for all of
// them and for one alone.
TEST(WebPage, ContainersFillTheViewInRowsAndTheFirstViewFramesThem) {
  ASSERT_FALSE(Browser().isEmpty()) << "no Chromium: the set-up script installs it";
  QTemporaryDir dir;
  TDocument doc;
  FillContainers(doc, 40, [](int) { return std::pair{0, 1}; });
  const QString url = WritePage(dir, doc);
  for (const char *fragment : {"", "#container=39"}) {
    SCOPED_TRACE(fragment);
    const QImage image = Screenshot(dir, url + QLatin1String(fragment));
    const QRect view(0, 0, image.width() - kPanelWidth, image.height());
    const QRect drawn = DrawnArea(image);
    ASSERT_FALSE(drawn.isEmpty());
    // Nothing cut off at the view's edges, and the load spans most of it one way.
    EXPECT_TRUE(view.adjusted(2, 2, -2, -2).contains(drawn))
        << "drawn " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "×" << drawn.height();
    EXPECT_TRUE(drawn.width() > view.width() * 0.7 || drawn.height() > view.height() * 0.7);
    // Rows, not a line: the load is tall as well as wide on the screen.
    EXPECT_GT(drawn.height(), view.height() / 3);
  }
}

// Stops: the packages coloured by stop with a legend of the stops, and what
// is unloaded at one stop listed by container. Stop 1 is red; the items' own
// colour is lavender.
TEST(WebPage, ColoursByStopAndListsWhatIsUnloadedAtAStop) {
  ASSERT_FALSE(Browser().isEmpty()) << "no Chromium: the set-up script installs it";
  QTemporaryDir dir;
  TDocument doc;
  FillContainers(doc, 3, [](int i) { return std::pair{0, i == 1 ? 2 : 1}; }); // the second goes to stop 2
  const QString url = WritePage(dir, doc);
  const auto red = [](QColor c) {
    return c.hsvSaturationF() > 0.4 && (c.hsvHue() < 12 || c.hsvHue() > 348) && c.valueF() > 0.3;
  };
  const struct {
    const char *fragment;
    bool red;
  } colourings[] = {{"#colours=item", false}, {"#colours=stop", true}};
  for (const auto &c : colourings) {
    SCOPED_TRACE(c.fragment);
    const TPixelCount count = CountPixels(dir, url + QLatin1String(c.fragment), red);
    if (c.red)
      EXPECT_GT(count.Matching, count.Total / 100) << count.Matching << " of " << count.Total;
    else
      EXPECT_EQ(count.Matching, 0);
  }
  const QByteArray dom = RunBrowser(dir.filePath(QStringLiteral("profile")),
                                    {QStringLiteral("--dump-dom"), url + "#colours=stop&stop=2"});
  ASSERT_EQ(Attribute(dom, "data-ready"), QStringLiteral("1"));
  const QString page = QString::fromUtf8(dom);
  EXPECT_TRUE(page.contains(QStringLiteral("Unloaded at stop 2"))) << "the list of stop 2";
  EXPECT_TRUE(page.contains(QStringLiteral("10 × Crate 2"))) << "what comes off there";
  EXPECT_FALSE(page.contains(QStringLiteral("× Crate 1"))) << "goods of stop 1 are not unloaded at stop 2";
  EXPECT_TRUE(page.contains(QStringLiteral("Stop 1 (20 packages)"))) << "the legend of stops";
  EXPECT_TRUE(page.contains(QStringLiteral("Stop 2 (10 packages)")));
}

// Barrels are round and pallets stand on their wooden base: seen alone, a
// drum covers less of the picture than a box of its size, and a pallet shows
// wood while a box of its size does not.
TEST(WebPage, BarrelsAreRoundAndPalletsHaveTheirBase) {
  ASSERT_FALSE(Browser().isEmpty()) << "no Chromium: the set-up script installs it";
  QTemporaryDir dir;
  const auto pixels = [&](TShape shape, const std::function<bool(QColor)> &pick) {
    TDocument doc;
    FillContainers(doc, 1, [](int) { return std::pair{0, 1}; });
    TPackingListItem *item = doc.PackingList[0];
    item->Shape = shape;
    item->Width = item->Depth = 2000, item->Height = 2000;
    item->BaseHeight = shape == ShapePallet ? 400 : 0;
    item->SetQuantity(1); // the first, at the front wall's corner
    return CountPixels(dir, WritePage(dir, doc), pick).Matching;
  };
  const auto lavender = [](QColor c) {
    return c.hsvSaturationF() > 0.12 && c.hsvHue() > 225 && c.hsvHue() < 265 && c.valueF() > 0.45;
  };
  const int box = pixels(ShapeBox, lavender), drum = pixels(ShapeCylinder, lavender);
  EXPECT_GT(box, 100);
  EXPECT_LT(drum, box * 0.92) << "a drum drawn as a box";
  EXPECT_GT(drum, box * 0.5);
  const auto wood = [](QColor c) { return std::abs(c.hsvHue() - 35) < 10 && c.hsvSaturationF() > 0.35; };
  EXPECT_GT(pixels(ShapePallet, wood), 50);
  EXPECT_EQ(pixels(ShapeBox, wood), 0);
}

} // namespace
