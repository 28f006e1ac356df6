// Delivery stops through quolt-cli: the unloading rule of info --verify and
// Optimize thoroughly keeping it.
#include "clirun.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A carton for stop 1 at 2700 mm along the length, and one for stop 2 at
// the given place: at 4000 mm it stands between the first and the door.
QByteArray TwoCartons(int secondZ) {
  // Both cartons stand on the floor and share the width from 100 to 600 mm, so one is in line with
  // the other along the length. Carton A reaches from 2700 to 3300 mm; with secondZ 4000 Carton B
  // reaches from 4000 to 4600 mm, and the 700 mm gap between them does not lift the block. Carton
  // A has no stop element, which reads back as stop 1.
  return QStringLiteral(
             "<quolt><container id=\"c1\"><width>2330</width><height>2356</height><length>5918</length>"
             "<maxload>21687</maxload></container><packinglist>"
             "<packinglistitem><description>Carton A</description><width>600</width><height>400</height>"
             "<depth>600</depth><weight>20</weight><package><container ref=\"c1\"/><direction>1</direction>"
             "<position-x>0</position-x><position-y>0</position-y><position-z>2700</position-z></package>"
             "</packinglistitem>"
             "<packinglistitem><description>Carton B</description><width>600</width><height>400</height>"
             "<depth>600</depth><weight>20</weight><package><container ref=\"c1\"/><direction>1</direction>"
             "<position-x>100</position-x><position-y>0</position-y><position-z>%1</position-z></package>"
             "<stop>2</stop></packinglistitem></packinglist></quolt>")
      .arg(secondZ)
      .toUtf8();
}

TEST(CliStops, VerifyNamesTheBlockedAndTheBlockingPackage) {
  QTemporaryDir dir;
  const QString file = WriteTestFile(dir.filePath("blocked.quolt"), TwoCartons(4000));
  const TRun r = Cli({"info", file, "--verify"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.contains("broken rule: Container #1: package 1 of \"Carton A\" (stop 1) is blocked by "
                             "package 1 of \"Carton B\" (stop 2) between it and the door"))
      << r.out.toStdString();

  // The JSON report counts items from 0 where the text counts packages from 1. The order of the
  // packages carries meaning: first the blocked one, then the one in its way.
  const TRun json = Cli({"info", file, "--verify", "--json"});
  const QJsonObject doc = QJsonDocument::fromJson(json.out).object();
  const QJsonObject problem = doc["check"].toObject()["problems"].toArray()[0].toObject();
  EXPECT_EQ(problem["rule"].toString(), "unloadingOrder");
  EXPECT_EQ(problem["packages"].toArray()[0].toObject()["item"].toInt(), 0);
  EXPECT_EQ(problem["packages"].toArray()[1].toObject()["item"].toInt(), 1);
  EXPECT_EQ(doc["items"].toArray()[0].toObject()["stop"].toInt(), 1);
  EXPECT_EQ(doc["items"].toArray()[1].toObject()["stop"].toInt(), 2);

  // Moved behind the first, nearer the front wall: unloaded after it.
  const TRun moved = Cli({"info", WriteTestFile(dir.filePath("moved.quolt"), TwoCartons(1000)), "--verify"});
  EXPECT_EQ(moved.code, 0) << moved.out.toStdString();
}

// Pallets, cartons and a dangerous good for three stops, more than one
// 20 ft container holds.
QByteArray ThreeStops(bool stops) {
  // Stop 1 is written by leaving the element out, so with stops false the whole list falls to one
  // stop while the goods stay the same. The two lists can then be compared for the cost of the
  // stops alone.
  const auto stop = [stops](int s) {
    return stops && s > 1 ? QStringLiteral("<stop>%1</stop>").arg(s) : QString();
  };
  const auto packages = [](int n) { return QStringLiteral("<package/>").repeated(n); };
  // Pallets, cartons and boxes come to 13.44 + 11.52 + 7.5 = 32.46 m³, against 32.49 m³ in a
  // container of 2330 x 2356 x 5918 mm; the six drums take the list over that. All eight parts go
  // into one arg call, so inserted text is not searched for place markers again.
  return QStringLiteral(
             "<quolt><packinglist>"
             "<packinglistitem><description>Pallet</description><width>1200</width><height>1400</height>"
             "<depth>800</depth><weight>450</weight><shape>pallet</shape><baseheight>144</baseheight>"
             "%1%2</packinglistitem>"
             "<packinglistitem><description>Carton</description><width>600</width><height>400</height>"
             "<depth>400</depth><weight>15</weight>%3%4</packinglistitem>"
             "<packinglistitem><description>Box</description><width>500</width><height>500</height>"
             "<depth>500</depth><weight>40</weight>%5%6</packinglistitem>"
             "<packinglistitem><description>Paint</description><width>580</width><height>880</height>"
             "<weight>200</weight><shape>cylinder</shape><notilt/><dangerousgoods>"
             "<imcoclass>3</imcoclass><unnumber>1263</unnumber></dangerousgoods>%7%8</packinglistitem>"
             "</packinglist></quolt>")
      .arg(packages(10), stop(1), packages(120), stop(2), packages(60), stop(3), packages(6), stop(2))
      .toUtf8();
}

// What three stops cost Optimize thoroughly on the benchmark problems, in
// points of the first container's utilisation, as the README publishes it.
constexpr double kThreeStopCost = 13.6;

// A missing percentage reads as 0, which the test's check for a value above 0 catches.
double FirstContainerPercent(const QString &plan) {
  const TRun info = Cli({"info", plan, "--json"});
  return QJsonDocument::fromJson(info.out)
      .object()["containers"]
      .toArray()[0]
      .toObject()["cubagePercent"]
      .toDouble();
}

TEST(CliStops, ThoroughPlansForThreeStopsPassVerify) {
  QTemporaryDir dir;
  double percent[2] = {0, 0};
  // The bool is also the index: percent[1] is the plan with stops, percent[0] the one without.
  // Each round has its own file names.
  for (const bool stops : {true, false}) {
    SCOPED_TRACE(stops);
    const QString in = WriteTestFile(dir.filePath(stops ? "stops.quolt" : "one.quolt"), ThreeStops(stops));
    const QString out = dir.filePath(stops ? "stops-plan.quolt" : "one-plan.quolt");
    // A count of evaluations and a fixed seed bound the search, not the clock, so a slow machine
    // searches as far as a fast one.
    const TRun r = Cli({"optimize", in, "--thorough", "--evaluations", "150", "--seed", "1", "-o", out});
    // Without a saved plan the steps below have nothing to read, so this ends the test.
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
    const TRun info = Cli({"info", out, "--verify"});
    EXPECT_EQ(info.code, 0) << info.out.toStdString();
    percent[stops] = FirstContainerPercent(out);
  }
  EXPECT_GT(percent[1], 0);
  // With 80 % without stops and 70 % with them the cost is 10 points and passes; a plan that is
  // better with stops gives a negative cost and passes too.
  EXPECT_LE(percent[0] - percent[1], kThreeStopCost) << percent[0] << " " << percent[1];
}

} // namespace
