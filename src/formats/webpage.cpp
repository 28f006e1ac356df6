/*
 * Turns a plan into JSON for a browser viewer and inserts it, with the scripts and styles, into a
 * page template held in the program's resources. Geometry goes out as plain numbers, while
 * weights, volumes and item sizes go out as finished text, so the viewer needs no unit conversion.
 * The arrays refer to one another by position: a package names its item and container, a step its
 * item, container and packages. Packages must therefore be numbered before the steps are written.
 */
#include "formats/webpage.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/itemcolours.h"
#include "model/loadingsteps.h"
#include "rules/axlelines.h"
#include "rules/notloaded.h"
#include "rules/plancheck.h"
#include "rules/rulesline.h"
#include "settings/itemtexts.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <set>
#include <unordered_map>

namespace {

// A resource that cannot be opened gives an empty array, not an error, so the page is built
// without that part.
QByteArray Resource(const char *name) {
  QFile f(QStringLiteral(":/web/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ItemSize(const TPackingListItem &item) {
  return QStringLiteral("%1 × %2 × %3")
      .arg(FormatLengthCurrent(false, item.Width), FormatLengthCurrent(false, item.Depth),
           FormatLengthCurrent(true, item.Height));
}

// The interface texts the viewer shows, in the current language.
QJsonObject Labels() {
  const struct {
    const char *key;
    int text;
  } labels[] = {{"step", 5140},      {"of", 5141},         {"previous", 5142},    {"next", 5143},
                {"all", 5144},       {"container", 5100},  {"loaded", 5145},      {"notLoaded", 5146},
                {"weight", 5111},    {"cubage", 5110},     {"utilisation", 5147}, {"restrictions", 5010},
                {"dangerous", 5030}, {"legend", 5148},     {"packages", 5149},    {"size", 5150},
                {"rules", 5151},     {"containers", 5152}, {"steps", 5153},       {"package", 5154},
                {"stop", 5019},      {"colours", 5167},    {"byItem", 5168},      {"byStop", 5169},
                {"allStops", 5192},  {"unloadedAt", 5193}};
  QJsonObject o;
  // The keys are the names under which the labels stand in the JSON, so renaming one here means
  // renaming it in the viewer too. Ampersands are removed because a web page would show them as
  // ordinary characters.
  for (const auto &l : labels)
    o.insert(QLatin1String(l.key), StripAllAmpersands(Text(l.text)));
  return o;
}

// A road vehicle's axle loads, as it leaves and after each stop, one line
// each; none for a container.
QJsonArray AxleLines(const TDocument &doc, int container) {
  // Only the weight formatter is replaced; the other members of units keep their defaults.
  TPlanUnits units;
  units.Weight = [](double kg) { return FormatWeightCurrent(true, kg); };
  QJsonArray lines;
  for (const TAxleLine &line : AxleLoadLines(doc.PackingList, doc.Containers, container, units))
    lines.append(line.Caption + QStringLiteral(": ") + line.Text);
  return lines;
}

// A stop's colour: the hues of the window's Colour by Stop (saturation 0.75,
// value 0.95), repeating after eight stops. QtCore has no colour type.
QString StopColour(int stop) {
  constexpr int kHues = 8;
  // The double modulo keeps the hue number within 0 to 7 for zero and negative stops too: stop 0
  // gives -1 % 8 = -1, then 7. The largest h is 7 / 8 * 6 = 5.25, so sector stays within 0 to 5.
  const double h = double((((stop - 1) % kHues) + kHues) % kHues) / kHues * 6, s = 0.75, v = 0.95;
  const int sector = static_cast<int>(h);
  const double f = h - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // Each row holds red, green and blue for one sixth of the colour circle. Stop 2 gives h = 0.75,
  // sector 0 and t = 0.771875, so v, t, p become 242, 197, 61 and the result is "#f2c53d". Stop 10
  // gives the same.
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  QString out = QStringLiteral("#");
  for (double c : rgb[sector % 6])
    out += QStringLiteral("%1").arg(qRound(c * 255), 2, 16, QLatin1Char('0'));
  return out;
}

// The stops of the plan's items, first to last, with their colours.
QJsonArray Stops(const TPackingList &list) {
  // The set sorts the stops and drops duplicates. Items with nothing loaded count as well.
  std::set<int> stops;
  for (const TPackingListItem *item : list.List())
    stops.insert(item->Stop);
  QJsonArray out;
  for (int stop : stops)
    out.append(QJsonObject{{"stop", stop}, {"colour", StopColour(stop)}});
  return out;
}

} // namespace

QJsonObject PlanToViewerJson(const TDocument &doc) {
  const TContainers &containers = doc.Containers;
  QJsonArray jsonContainers;
  for (int c = 0; c < containers.Count(); ++c) {
    const TContainer &box = *containers[c];
    const TContainerStats s = ComputeContainerStats(doc.PackingList, &box);
    // The box sizes stay unconverted, like the package positions below. A percentage that is not a
    // number becomes an empty text.
    QJsonObject container{
        {"name", box.Description},
        {"type", box.TypeName},
        {"width", box.Width},
        {"height", box.Height},
        {"length", box.Length},
        {"packages", s.Packages},
        {"weight", FormatWeightCurrent(true, s.Weight)},
        {"cubage", FormatVolumeCurrent(true, s.Cubage)},
        {"utilisation", std::isnan(s.CubagePercent) ? QString() : FormatPercent(s.CubagePercent)}};
    // The key is left out altogether when there are no axle lines, so a reader must not expect it
    // in each container.
    if (const QJsonArray axles = AxleLines(doc, c); !axles.isEmpty())
      container.insert(QStringLiteral("axles"), axles);
    jsonContainers.append(container);
  }
  QJsonArray items, packages;
  // Maps each package to its place in the packages array; the steps further down look their
  // members up here.
  std::unordered_map<const TPackage *, int> packageIndex;
  const TItemColour *colours = ItemColours();
  for (int i = 0; i < doc.PackingList.Count(); ++i) {
    const TPackingListItem &item = *doc.PackingList[i];
    // Wraps any colour index into the table, negative ones too: -1 picks the last colour.
    const TItemColour &colour =
        colours[((item.ColorIndex % kItemColourCount) + kItemColourCount) % kItemColourCount];
    int loaded = 0;
    for (const TPackage *p : item.Items()) {
      // A package counts as loaded only if its container belongs to this plan; IndexOf gives a
      // negative number for any other. Those skipped get no index and are missing from "loaded",
      // while "count" still holds the item's full quantity.
      if (!p->IsLoaded() || containers.IndexOf(p->Container) < 0)
        continue;
      ++loaded;
      // Must come before the append: the size at this moment is the index the package is about to
      // get, 0 for the first.
      packageIndex[p] = static_cast<int>(packages.size());
      // An array without keys, so the order is the format: item, container, position, extents,
      // direction. Changing it means changing the viewer as well.
      packages.append(QJsonArray{i, containers.IndexOf(p->Container), p->X, p->Y, p->Z, p->ExtentX(),
                                 p->ExtentY(), p->ExtentZ(), p->Direction});
    }
    // With UN number 1263 and class 3 the text is "UN 1263, 3"; without a number it is the class
    // alone, which may be empty.
    QString dangerous = item.IMDGClass;
    if (!item.UNNumber.isEmpty())
      dangerous = QStringLiteral("UN %1, %2").arg(item.UNNumber, item.IMDGClass);
    // Each colour part is padded to two hex digits, so 5 becomes "05" and the text keeps its seven
    // characters. A negative base height is raised to 0, and shapes other than pallets get 0.
    items.append(
        QJsonObject{{"description", item.Description},
                    {"colour", QStringLiteral("#%1%2%3")
                                   .arg(colour.Red, 2, 16, QLatin1Char('0'))
                                   .arg(colour.Green, 2, 16, QLatin1Char('0'))
                                   .arg(colour.Blue, 2, 16, QLatin1Char('0'))},
                    {"shape", item.Shape == ShapePallet     ? "pallet"
                              : item.Shape == ShapeCylinder ? "cylinder"
                                                            : "box"},
                    {"baseHeight", item.Shape == ShapePallet ? std::max(0.0f, item.BaseHeight) : 0.0f},
                    {"size", ItemSize(item)},
                    {"weight", FormatWeightCurrent(true, item.Weight)},
                    {"restrictions", RestrictionsText(item)},
                    {"dangerous", dangerous},
                    {"stop", item.Stop},
                    {"count", item.Quantity()},
                    {"loaded", loaded}});
  }
  QJsonArray steps;
  for (const TLoadingStep &step : LoadingSteps(doc.PackingList, containers)) {
    QJsonArray members;
    // at throws for a package that was not numbered above, so LoadingSteps must return only
    // packages which that loop took in.
    for (const TPackage *p : step.Packages)
      members.append(packageIndex.at(p));
    steps.append(QJsonObject{{"container", step.Container},
                             {"item", doc.PackingList.IndexOf(step.Item)},
                             {"weight", FormatWeightCurrent(true, step.Weight)},
                             {"packages", members}});
  }
  const TLoadTotals totals = ComputeLoadTotals(doc.PackingList);
  TPlanCheckOptions options;
  // Set before CheckPlan runs, because the problem texts it returns are copied into the page as
  // they are.
  options.Units.Weight = [](double kg) { return FormatWeightCurrent(true, kg); };
  options.Units.Length = [](double mm) { return FormatLengthCurrent(true, mm); };
  const TPlanCheck check = CheckPlan(doc.PackingList, containers, options);
  QJsonArray problems;
  for (const TPlanProblem &p : check.Problems)
    problems.append(SeverityLabel(p.Severity) + QStringLiteral(": ") + p.Text);
  const QString rules =
      RulesLine(check, BreakingPackages(check), NotLoadedLine(NotLoaded(doc.PackingList, containers)));
  // The plan's name only: the page may travel, the folders it came from stay here.
  const QString name = QFileInfo(doc.DocumentFileName).completeBaseName();
  // A plan without a file name takes the program's name as its title.
  return QJsonObject{
      {"title", name.isEmpty() ? QStringLiteral("Quolt!") : name},
      {"labels", Labels()},
      {"containers", jsonContainers},
      {"items", items},
      {"packages", packages},
      {"steps", steps},
      {"stops", Stops(doc.PackingList)},
      {"totals", QJsonObject{{"containers", totals.ContainersUsed},
                             {"loaded", totals.Loaded},
                             {"notLoaded", totals.NotLoaded},
                             {"weight", FormatWeightCurrent(true, totals.Weight)},
                             {"cubage", FormatVolumeCurrent(true, totals.Cubage)}}},
      {"rules", QJsonObject{{"line", rules}, {"kept", check.RulesKept()}, {"problems", problems}}}};
}

QByteArray EscapeForScriptElement(const QByteArray &json) {
  // JSON allows \u escapes anywhere in strings and these characters occur
  // only inside strings, so the data reads back unchanged.
  QByteArray out;
  // Only a starting size; each escaped character turns one byte into six, and the array grows as
  // needed.
  out.reserve(json.size());
  for (const char ch : json) {
    switch (ch) {
    case '<': out += "\\u003c"; break;
    case '>': out += "\\u003e"; break;
    case '&': out += "\\u0026"; break;
    default: out += ch;
    }
  }
  // The line and paragraph separators end a line in older script engines.
  out.replace("\xe2\x80\xa8", "\\u2028");
  // These are the UTF-8 bytes of U+2028 and U+2029, so the input has to be UTF-8, as QJsonDocument
  // writes it.
  out.replace("\xe2\x80\xa9", "\\u2029");
  return out;
}

QByteArray PlanToWebPage(const TDocument &doc) {
  QByteArray page = Resource("page.html");
  const QByteArray json =
      EscapeForScriptElement(QJsonDocument(PlanToViewerJson(doc)).toJson(QJsonDocument::Compact));
  // Replaced one by one in the page's order, each once: what was put in is
  // never searched for a marker.
  const struct {
    const char *marker;
    QByteArray text;
  } parts[] = {{"/*@STYLE@*/", Resource("viewer.css")},
               {"/*@THREE@*/", Resource("three.min.js") + "\n" + Resource("OrbitControls.js")},
               {"@PLAN@", json},
               {"/*@VIEWER@*/", Resource("viewer.js")}};
  // The search only moves forward, so the parts must be listed in the order their markers have in
  // page.html. One that stands before an earlier part's marker would not be found.
  qsizetype from = 0;
  for (const auto &p : parts) {
    const qsizetype at = page.indexOf(p.marker, from);
    // A missing marker drops its part and leaves from where it was, so the later markers are still
    // found.
    if (at < 0)
      continue;
    page.replace(at, qstrlen(p.marker), p.text);
    from = at + p.text.size(); // never search what was put in
  }
  return page;
}
