#include "cli/documentjson.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "rules/axlelines.h"
#include "rules/plancheck.h"
#include <QJsonArray>
#include <QTextStream>
#include <cmath>

namespace {

// A percentage, or null where the maximum is 0 and it has no meaning.
QJsonValue PercentValue(double percent) {
  return std::isnan(percent) ? QJsonValue() : QJsonValue(percent);
}

const char *ShapeText(std::uint8_t shape) {
  return shape == ShapePallet ? "pallet" : shape == ShapeCylinder ? "cylinder" : "box";
}

QJsonArray FlagList(const TPackingListItem &item) {
  QJsonArray flags;
  if (item.HasFlag(NoTilt))
    flags.append(QStringLiteral("notilt"));
  if (item.HasFlag(NoTurn))
    flags.append(QStringLiteral("noturn"));
  if (item.HasFlag(BottomMost))
    flags.append(QStringLiteral("bottommost"));
  if (item.HasFlag(TopMost))
    flags.append(QStringLiteral("topmost"));
  return flags;
}

const char *RuleName(TPlanRule rule) {
  switch (rule) {
  case TPlanRule::OutsideContainer: return "outsideContainer";
  case TPlanRule::Overlap: return "overlap";
  case TPlanRule::ForbiddenDirection: return "forbiddenDirection";
  case TPlanRule::PayloadExceeded: return "payloadExceeded";
  case TPlanRule::NotSupported: return "notSupported";
  case TPlanRule::DangerousGoodsTogether: return "dangerousGoodsTogether";
  case TPlanRule::SomethingOnTop: return "somethingOnTop";
  case TPlanRule::NotOnFloor: return "notOnFloor";
  case TPlanRule::LoadOnTop: return "loadOnTop";
  case TPlanRule::WeightDistribution: return "weightDistribution";
  case TPlanRule::UnloadingOrder: return "unloadingOrder";
  case TPlanRule::AxleOverload: return "axleOverload";
  case TPlanRule::KingPinNegative: return "kingPinNegative";
  case TPlanRule::SteerAxleShare: return "steerAxleShare";
  case TPlanRule::DriveAxleShare: return "driveAxleShare";
  case TPlanRule::NotChecked: return "notChecked";
  }
  return "unknown";
}

bool IsAxleRule(TPlanRule rule) {
  return rule == TPlanRule::AxleOverload || rule == TPlanRule::KingPinNegative ||
         rule == TPlanRule::SteerAxleShare || rule == TPlanRule::DriveAxleShare;
}

const char *SeverityName(TPlanSeverity severity) {
  switch (severity) {
  case TPlanSeverity::Warning: return "warning";
  case TPlanSeverity::NotChecked: return "notChecked";
  default: return "break";
  }
}

QJsonValue NumberOrNull(double value) {
  return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

// A road vehicle's axle loads as the load leaves; the king-pin load of a
// semi-trailer is null when the load lies so far back that the trailer would
// lift the tractor (no weight below 0 is ever given).
void AddAxles(QJsonObject &container, const TDocument &doc, int index) {
  const TVehicle &v = doc.Containers[index]->Vehicle;
  const std::vector<TAxleState> states = ContainerAxleLoads(doc.PackingList, doc.Containers, index);
  if (states.empty())
    return;
  const TAxleLoads &loads = states.front().Loads;
  QJsonArray axles;
  for (TAxle a : AxlesOf(v))
    axles.append(
        QJsonObject{{"name", AxleName(v, a)}, {"loadKg", loads.Of(a)}, {"limitKg", AxleLimit(v, a)}});
  container.insert(QStringLiteral("axles"), axles);
  if (v.IsSemiTrailer())
    container.insert(QStringLiteral("kingPinKg"),
                     loads.KingPin >= 0 ? QJsonValue(loads.KingPin) : QJsonValue());
}

} // namespace

QJsonObject PlanCheckToJson(const TPlanCheck &check, const TDocument &doc) {
  QJsonArray problems;
  for (const TPlanProblem &p : check.Problems) {
    QJsonArray packages;
    for (const TPackage *package : p.Packages)
      packages.append(QJsonObject{{"item", doc.PackingList.IndexOf(package->Item)},
                                  {"package", package->Item->IndexOf(package)}});
    QJsonObject problem{{"rule", RuleName(p.Rule)},      {"severity", SeverityName(p.Severity)},
                        {"container", p.Container},      {"text", p.Text},
                        {"packages", packages},          {"amount", NumberOrNull(p.Amount)},
                        {"limit", NumberOrNull(p.Limit)}};
    if (IsAxleRule(p.Rule))
      problem.insert(QStringLiteral("afterStop"), p.AfterStop);
    problems.append(problem);
  }
  return QJsonObject{{"rulesKept", check.RulesKept()},  {"complete", check.Complete()},
                     {"breaks", check.Breaks()},        {"warnings", check.Warnings()},
                     {"notChecked", check.Unchecked()}, {"problems", problems}};
}

QJsonObject DocumentToJson(const TDocument &doc, const QString &fileName) {
  QJsonArray containers;
  for (int i = 0; i < doc.Containers.Count(); ++i) {
    const TContainer *c = doc.Containers[i];
    const TContainerStats load = ComputeContainerStats(doc.PackingList, c);
    QJsonObject centre;
    if (load.HasCentreOfGravity)
      centre = QJsonObject{{"along", load.CentreAlong}, {"across", load.CentreAcross}};
    QJsonObject container{{"index", i},
                          {"id", c->Id},
                          {"description", c->Description},
                          {"type", c->TypeName},
                          {"width", c->Width},
                          {"height", c->Height},
                          {"length", c->Length},
                          {"maxload", c->MaxLoad},
                          {"packages", load.Packages},
                          {"cubage", load.Cubage},
                          {"weight", load.Weight},
                          {"loadingLength", load.LoadingLength},
                          {"maxCubage", load.MaxCubage},
                          {"maxWeight", load.MaxWeight},
                          {"maxLength", load.MaxLength},
                          {"cubagePercent", PercentValue(load.CubagePercent)},
                          {"weightPercent", PercentValue(load.WeightPercent)},
                          {"lengthPercent", PercentValue(load.LengthPercent)},
                          {"cubageOver", load.CubageOver},
                          {"weightOver", load.WeightOver},
                          {"lengthOver", load.LengthOver},
                          {"centreOfGravity", load.HasCentreOfGravity ? QJsonValue(centre) : QJsonValue()}};
    AddAxles(container, doc, i);
    containers.append(container);
  }
  QJsonArray items;
  // kg resting on each package, in list order (null: not loaded).
  const std::vector<double> carried = CarriedLoads(doc.PackingList, doc.Containers);
  std::size_t ordinal = 0;
  for (int i = 0; i < doc.PackingList.Count(); ++i) {
    const TPackingListItem *item = doc.PackingList[i];
    QJsonArray packages;
    for (const TPackage *p : item->Items())
      packages.append(QJsonObject{{"container", p->Container ? doc.Containers.IndexOf(p->Container) : -1},
                                  {"direction", p->Direction},
                                  {"x", p->X},
                                  {"y", p->Y},
                                  {"z", p->Z},
                                  {"unplaced", !p->IsLoaded()},
                                  {"carriedLoad", NumberOrNull(carried[ordinal++])}});
    items.append(
        QJsonObject{{"index", i},
                    {"description", item->Description},
                    {"quantity", item->Quantity()},
                    {"shape", ShapeText(item->Shape)},
                    {"width", item->Width},
                    {"height", item->Height},
                    {"depth", item->Depth},
                    {"baseHeight", item->BaseHeight},
                    {"weight", item->Weight},
                    {"colorIndex", item->ColorIndex},
                    {"flags", FlagList(*item)},
                    {"maxLoadOnTop", item->HasLoadLimit() ? QJsonValue(item->MaxLoadOnTop) : QJsonValue()},
                    {"stop", item->Stop},
                    {"imdgClass", item->IMDGClass},
                    {"imdgSubClass1", item->IMDGSubClass1},
                    {"imdgSubClass2", item->IMDGSubClass2},
                    {"unNumber", item->UNNumber},
                    {"packages", packages}});
  }
  return QJsonObject{{"file", fileName}, {"containers", containers}, {"items", items}};
}

QString DocumentSummary(const TDocument &doc, const QString &fileName) {
  QString out;
  QTextStream s(&out);
  s << fileName << "\n";
  s << doc.Containers.Count() << " container(s), " << doc.PackingList.Count() << " item(s), "
    << doc.PackingList.PackageCount() << " package(s)\n";
  for (int i = 0; i < doc.Containers.Count(); ++i) {
    const TContainer *c = doc.Containers[i];
    const TContainerStats load = ComputeContainerStats(doc.PackingList, c);
    s << "\n" << c->Description << " (" << c->TypeName << ")\n";
    s << "  inside " << c->Length << " x " << c->Width << " x " << c->Height << " mm (L x W x H), max. load "
      << c->MaxLoad << " kg\n";
    s << "  " << load.Packages << " package(s), " << QString::number(load.Cubage / 1e9, 'f', 3) << " m3 ("
      << QString::number(std::isnan(load.CubagePercent) ? 0 : load.CubagePercent, 'f', 1) << " %), "
      << QString::number(load.Weight, 'f', 1) << " kg, loading length " << load.LoadingLength << " mm\n";
    if (load.HasCentreOfGravity)
      s << "  centre of gravity " << QString::number(load.CentreAlong, 'f', 0) << " mm along, "
        << QString::number(load.CentreAcross, 'f', 0) << " mm across the middle\n";
    for (const TAxleLine &line : AxleLoadLines(doc.PackingList, doc.Containers, i, {}))
      s << "  " << line.Caption << ": " << line.Text << "\n";
  }
  s << "\nItems:\n";
  for (const TPackingListItem *item : doc.PackingList.List()) {
    int unplaced = 0;
    for (const TPackage *p : item->Items())
      unplaced += p->IsLoaded() ? 0 : 1;
    s << "  " << item->Quantity() << " x "
      << (item->Description.isEmpty() ? QStringLiteral("(no description)") : item->Description) << ": "
      << ShapeText(item->Shape) << " " << item->Width << " x " << item->Height << " x " << item->Depth
      << " mm";
    if (item->Weight > 0)
      s << ", " << item->Weight << " kg";
    if (!item->IMDGClass.isEmpty())
      s << ", IMDG class " << item->IMDGClass;
    if (!item->UNNumber.isEmpty())
      s << ", UN " << item->UNNumber;
    if (item->HasFlag(TopMost))
      s << ", must be topmost";
    if (item->HasLoadLimit())
      s << ", max. load on top " << item->MaxLoadOnTop << " kg";
    if (item->Stop != 1)
      s << ", stop " << item->Stop;
    if (unplaced)
      s << " (" << unplaced << " not loaded)";
    s << "\n";
  }
  return out;
}
