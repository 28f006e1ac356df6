// Road vehicles through quolt-cli: the load distribution plan, the axle
// loads of info --json and the axle rules of info --verify.
#include "clirun.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/xmlwriter.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Without a match the result is an empty object, whose fields read as 0 and an empty string, so
// the caller's comparisons fail instead of the lookup.
QJsonObject RowAt(const QJsonArray &rows, int position) {
  for (const QJsonValue &r : rows)
    if (r.toObject()["positionMm"].toInt() == position)
      return r.toObject();
  return {};
}

TEST(CliVehicles, LoadDistributionPlan) {
  // Each row names the load's position, the payload allowed there and the rule that limits it. At
  // 8000 mm the trailer axles allow 22968 kg; asking for the drive axle's share as well brings
  // that down to 5645 kg.
  struct Case {
    int position;
    bool driveShare;
    int maxPayload;
    const char *binding;
  } cases[] = {{2000, false, 9187, "drive"},
               {7000, false, 25500, "gross"},
               {8000, false, 22968, "trailer"},
               {8000, true, 5645, "driveShare"}};
  const TRun plain = Cli({"ldp", "Semi-trailer 13.6 m", "--json"});
  const TRun share = Cli({"ldp", "Semi-trailer 13.6 m", "--json", "--drive-share"});
  ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
  ASSERT_EQ(share.code, 0) << share.err.toStdString();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.position);
    const QJsonObject doc = QJsonDocument::fromJson(c.driveShare ? share.out : plain.out).object();
    EXPECT_EQ(doc["type"].toString(), "Semi-trailer 13.6 m");
    const QJsonArray rows = doc["rows"].toArray();
    EXPECT_EQ(rows.size(), 137); // every 100 mm from 0 to 13,600
    const QJsonObject row = RowAt(rows, c.position);
    EXPECT_EQ(row["maxPayloadKg"].toInt(), c.maxPayload);
    EXPECT_EQ(row["binding"].toString(), c.binding);
  }
  // A step of 3600 over 7200 mm gives three rows. The share of the steering axle limits the last
  // one although no option asks for it, unlike the drive axle's share above.
  const TRun text = Cli({"ldp", "Truck 7.2 m 18 t", "--step", "3600"});
  EXPECT_EQ(text.code, 0);
  EXPECT_TRUE(text.out.contains("position mm  max. payload kg  binding\n"
                                "          0             3195  front\n"
                                "       3600             9978  rear\n"
                                "       7200             3756  steerShare\n"))
      << text.out.toStdString();
}

TEST(CliVehicles, LoadDistributionPlanRefusesWhatHasNoAxles) {
  struct Case {
    QStringList args;
    const char *message;
  } cases[] = {
      {{"ldp", "No such type"}, "no container type \"No such type\""},
      {{"ldp", "20' Standard Container"}, "is a container, not a road vehicle"},
      {{"ldp", "Truck 7.2 m 18 t", "--step", "0"}, "--step must be"},
      {{"ldp", "Truck 7.2 m 18 t", "--step", "nan"}, "--step must be"},
      {{"ldp", "Truck 7.2 m 18 t", "--step"}, "--step must be"},
      {{"ldp"}, "usage:"},
  };
  // A refusal must leave standard output empty, so that a script reading the plan never takes an
  // error for data.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TRun r = Cli(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
}

// A plan in the factory semi-trailer with boxes across the width.
QString SemiPlan(const QString &path, std::initializer_list<std::array<float, 4>> boxes) {
  // Each box is given as start along the length, depth, weight and stop; the stop travels as a
  // float and is cast back. Items and packages enter the plan through their constructors, so the
  // container has to be added before a package can refer to it.
  TDocument doc;
  TContainerTypes types;
  types.CreateFactoryTypes();
  AddContainer(doc.Containers, types, QStringLiteral("Semi-trailer 13.6 m"));
  for (const auto &[z, depth, kg, stop] : boxes) {
    auto *item = new TPackingListItem(&doc.PackingList);
    item->Width = 2400, item->Height = 1000, item->Depth = depth, item->Weight = kg;
    item->Stop = int(stop);
    auto *p = new TPackage(item, doc.Containers[0]);
    p->X = 0, p->Y = 0, p->Z = z;
  }
  return WriteTestFile(path, DocumentToXml(doc));
}

TEST(CliVehicles, InfoGivesTheAxleLoadsAndVerifyTheAxleRules) {
  QTemporaryDir dir;
  // Stop 2 at the front wall, stop 1 at the doors: legal as it leaves, the
  // drive axle overloaded once stop 1 is unloaded.
  const QString twoStops = SemiPlan(dir.filePath("two.quolt"), {{0, 2000, 9000, 2}, {10000, 2000, 14000, 1}});
  // The load is 9000 kg centred at 1000 mm and 14000 kg centred at 11000 mm, together 23000 kg
  // centred at about 7087 mm. Unloading stop 1 leaves the 9000 kg far forward, over the tractor.
  const TRun info = Cli({"info", twoStops, "--json"});
  ASSERT_EQ(info.code, 0) << info.err.toStdString();
  const QJsonObject container = QJsonDocument::fromJson(info.out).object()["containers"][0].toObject();
  const QJsonArray axles = container["axles"].toArray();
  ASSERT_EQ(axles.size(), 3);
  const char *names[] = {"front", "drive", "trailer"};
  const double limits[] = {8000, 11500, 24000};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(axles[i]["name"].toString(), names[i]);
    EXPECT_EQ(axles[i]["limitKg"].toDouble(), limits[i]);
    sum += axles[i]["loadKg"].toDouble();
  }
  // The three axles carry the 14500 kg of the empty vehicle and the 23000 kg of load. The king pin
  // is not added, since its load already rests on the tractor's axles.
  EXPECT_NEAR(sum, 14500 + 23000, 1e-3);
  EXPECT_NEAR(axles[1]["loadKg"].toDouble(), 9750, 2);
  EXPECT_NEAR(container["kingPinKg"].toDouble(), 8701, 2);

  const TRun summary = Cli({"info", twoStops});
  EXPECT_TRUE(
      summary.out.contains("  Axle loads: front 6450 kg (max. 8000 kg), drive 9751 kg (max. 11500 kg), "
                           "trailer 21300 kg (max. 24000 kg), king pin 8701 kg\n  Axle loads after stop 1: "))
      << summary.out.toStdString();
  // One broken rule is enough for exit code 1, even though the vehicle is within its limits when
  // it leaves.
  const TRun verify = Cli({"info", twoStops, "--verify", "--json"});
  EXPECT_EQ(verify.code, 1);
  std::vector<QJsonObject> problems;
  for (const QJsonValue &p :
       QJsonDocument::fromJson(verify.out).object()["check"].toObject()["problems"].toArray())
    if (p["rule"].toString() != "weightDistribution") // the door half holds 61 %
      problems.push_back(p.toObject());
  // The test must end here on any other count, as the lines below read the first problem.
  ASSERT_EQ(problems.size(), 1u) << verify.out.toStdString();
  EXPECT_EQ(problems[0]["rule"].toString(), "axleOverload");
  EXPECT_EQ(problems[0]["afterStop"].toInt(), 1);
  // The amount is the axle's whole load, not the excess: 12326 kg against a limit of 11500 kg is
  // 826 kg too much.
  EXPECT_NEAR(problems[0]["amount"].toDouble(), 12326, 2);
  EXPECT_EQ(problems[0]["limit"].toDouble(), 11500);
  EXPECT_TRUE(problems[0]["text"].toString().contains("after stop 1"));

  // 25 t in the rear half: the king pin would be lifted; no weight below 0
  // anywhere.
  const QString rear = SemiPlan(dir.filePath("rear.quolt"), {{6800, 6800, 25000, 1}});
  // The king pin's field must be there and hold null: a missing field would be undefined, for
  // which isNull is false.
  const TRun back = Cli({"info", rear, "--json"});
  EXPECT_TRUE(QJsonDocument::fromJson(back.out).object()["containers"][0]["kingPinKg"].isNull());
  const TRun text = Cli({"info", rear, "--verify"});
  EXPECT_EQ(text.code, 1);
  EXPECT_TRUE(text.out.contains("load too far back: the trailer would lift the tractor"))
      << text.out.toStdString();
  // A hyphen directly before a digit counts as a negative weight, but only on lines that speak of
  // kg, since the pattern could turn up in other text.
  for (const QString &line : QString::fromUtf8(text.out).split('\n'))
    EXPECT_FALSE(line.contains(QLatin1String(" kg")) &&
                 line.contains(QRegularExpression(QStringLiteral("-\\d"))))
        << line.toStdString();
  const TRun rules = Cli({"info", rear, "--verify", "--json"});
  QStringList found;
  // Rule and severity are joined so that one lookup checks both. Other findings may stand beside
  // the three expected ones.
  for (const QJsonValue &p :
       QJsonDocument::fromJson(rules.out).object()["check"].toObject()["problems"].toArray())
    found << p["rule"].toString() + "/" + p["severity"].toString();
  EXPECT_TRUE(found.contains("axleOverload/break"));
  EXPECT_TRUE(found.contains("kingPinNegative/break"));
  EXPECT_TRUE(found.contains("driveAxleShare/warning")) << found.join(' ').toStdString();
}

// 24 t of heavy crates into the semi-trailer: both optimizers give a plan
// that info --verify passes, everything loaded in one vehicle.
TEST(CliVehicles, OptimizedHeavyListsPassVerify) {
  QTemporaryDir dir;
  // no
  const QString list =
      WriteTestFile(dir.filePath("crates.quolt"),
                    "<quolt><packinglist><packinglistitem><description>Crate</description><width>1200</width>"
                    "<height>1000</height><depth>1000</depth><weight>1000</weight>" +
                        QByteArray("<package/>").repeated(24) + "</packinglistitem></packinglist></quolt>");
  // Without options the quick optimizer runs, in the second round the thorough one. Two crates
  // across and twelve rows of 1000 mm fill 12000 of the 13600 mm in one layer, but the place of
  // the weight matters: the load distribution test allows 25500 kg at 7000 mm and only 22968 kg at
  // 8000 mm.
  for (const QStringList &how : {QStringList{}, QStringList{"--thorough", "--evaluations", "40"}}) {
    SCOPED_TRACE(how.join(' ').toStdString());
    const QString out = dir.filePath("planned.quolt");
    const TRun r = Cli(QStringList{"optimize", list, "--container", "Semi-trailer 13.6 m", "-o", out} + how);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const TRun verify = Cli({"info", out, "--verify", "--json"});
    EXPECT_EQ(verify.code, 0) << verify.out.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(verify.out).object();
    EXPECT_EQ(doc["containers"].toArray().size(), 1);
    // All 24 crates of 1000 kg must be aboard; a plan that left some out could pass the rules as
    // well.
    EXPECT_EQ(doc["containers"][0]["weight"].toDouble(), 24000);
  }
}

} // namespace
