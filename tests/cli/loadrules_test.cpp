// The load-bearing rule and the plan checker through quolt-cli.
#include "clirun.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A 200 kg drum standing on a carton limited to 50 kg.
const char *const kDrumOnCarton =
    "<quolt><container id=\"c1\"><width>2330</width><height>2356</height><length>5918</length>"
    "<maxload>21687</maxload></container><packinglist>"
    "<packinglistitem><description>Carton</description><width>600</width><height>400</height>"
    "<depth>600</depth><weight>20</weight><package><container ref=\"c1\"/><direction>1</direction>"
    "<position-x>0</position-x><position-y>0</position-y><position-z>2700</position-z></package>"
    "<maxloadontop>50</maxloadontop></packinglistitem>"
    "<packinglistitem><description>Drum</description><width>580</width><height>880</height>"
    "<weight>200</weight><shape>cylinder</shape><package><container ref=\"c1\"/><direction>1</direction>"
    "<position-x>10</position-x><position-y>400</position-y><position-z>2710</position-z></package>"
    "</packinglistitem></packinglist></quolt>";

// The carton is 400 high and stands on the floor; the drum's position-y is 400, so it rests on the
// carton's top. Across, the drum covers x 10 to 590 and z 2710 to 3290, inside the carton's 0 to
// 600 and 2700 to 3300. The carton therefore bears the full 200 kg against its limit of 50.
TEST(CliLoadRules, VerifyNamesTheCartonTheLoadAndTheLimit) {
  QTemporaryDir dir;
  const QString file = WriteTestFile(dir.filePath("drum.quolt"), kDrumOnCarton);
  // A broken rule gives exit code 1, and the finding goes to standard output, not to standard
  // error.
  const TRun r = Cli({"info", file, "--verify"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(
      r.out.contains("broken rule: Container #1: package 1 of \"Carton\" carries 200.0 kg, more than its "
                     "max. load on top of 50.0 kg"))
      << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("keeps every loading rule"));

  // The same check as JSON must give the same exit code, so a script can rely on either form.
  const TRun json = Cli({"info", file, "--verify", "--json"});
  EXPECT_EQ(json.code, 1);
  const QJsonObject doc = QJsonDocument::fromJson(json.out).object();
  const QJsonObject check = doc["check"].toObject();
  EXPECT_FALSE(check["rulesKept"].toBool());
  EXPECT_EQ(check["breaks"].toInt(), 1);
  const QJsonObject problem = check["problems"].toArray()[0].toObject();
  EXPECT_EQ(problem["rule"].toString(), "loadOnTop");
  EXPECT_EQ(problem["severity"].toString(), "break");
  // JSON indexes count from 0, while the text output calls the same container "Container #1".
  EXPECT_EQ(problem["container"].toInt(), 0);
  EXPECT_EQ(problem["amount"].toDouble(), 200);
  EXPECT_EQ(problem["limit"].toDouble(), 50);
  // The order matters: the package that carries comes first, then the one that loads it. Item 0 is
  // the carton and item 1 the drum, as in the document.
  EXPECT_EQ(problem["packages"].toArray()[0].toObject()["item"].toInt(), 0);
  EXPECT_EQ(problem["packages"].toArray()[1].toObject()["item"].toInt(), 1);
  const QJsonArray items = doc["items"].toArray();
  EXPECT_EQ(items[0].toObject()["maxLoadOnTop"].toDouble(), 50);
  // The drum sets no limit, which is reported as null and so stays distinct from a limit of 0.
  EXPECT_TRUE(items[1].toObject()["maxLoadOnTop"].isNull());
  // The carried load is what rests on the package, 200, without the carton's own 20 kg.
  EXPECT_EQ(items[0].toObject()["packages"].toArray()[0].toObject()["carriedLoad"].toDouble(), 200);
}

// The package refers to container c9, but the document declares only c1. Such a package cannot be
// judged, so the run must end with code 1 and must not claim that the rules are kept, even though
// no rule was found broken.
TEST(CliLoadRules, APackageWithoutContainerIsNotCheckedAndNotKept) {
  QTemporaryDir dir;
  const QString file = WriteTestFile(
      dir.filePath("lost.quolt"), "<quolt><container id=\"c1\"><width>2330</width><height>2356</height>"
                                  "<length>5918</length></container>"
                                  "<packinglist><packinglistitem><width>600</width><height>400</height>"
                                  "<depth>600</depth><package><container ref=\"c9\"/><direction>1</direction>"
                                  "<position-x>0</position-x>"
                                  "<position-y>0</position-y><position-z>0</position-z></package>"
                                  "</packinglistitem></packinglist></quolt>");
  const TRun r = Cli({"info", file, "--verify"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.contains("not checked: package 1 of item 1 has a place but no container"))
      << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("keeps every loading rule"));
}

// A round trip: optimize plans 16 unplaced packages and writes the plan, then info reads that file
// and checks it again. The limits bite: a 400 kg package standing wholly on another of its kind
// would exceed the 300 kg limit, and the third item may carry nothing.
TEST(CliLoadRules, ThoroughPlansWithLimitsAndTopmostPassVerify) {
  QTemporaryDir dir;
  const QString in =
      WriteTestFile(dir.filePath("list.quolt"),
                    "<quolt><packinglist>"
                    "<packinglistitem><width>1200</width><height>800</height><depth>1000</depth>"
                    "<weight>400</weight><package/><package/><package/><package/><package/><package/>"
                    "<maxloadontop>300</maxloadontop></packinglistitem>"
                    "<packinglistitem><width>600</width><height>500</height><depth>400</depth>"
                    "<weight>60</weight><topmost/><package/><package/><package/><package/>"
                    "</packinglistitem>"
                    "<packinglistitem><width>400</width><height>300</height><depth>600</depth>"
                    "<weight>30</weight><package/><package/><package/><package/><package/><package/>"
                    "<maxloadontop>0</maxloadontop></packinglistitem></packinglist></quolt>");
  const QString out = dir.filePath("plan.quolt");
  const TRun r = Cli({"optimize", in, "--thorough", "--evaluations", "100", "--verify", "-o", out});
  // Fatal, because the steps below read the plan this run writes. Both output streams are printed,
  // since a failed check reports on standard output.
  ASSERT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
  // A separate process checks the file as written, so a place or limit lost in saving would not be
  // hidden by the planner's own result in memory.
  const TRun info = Cli({"info", out, "--verify"});
  EXPECT_EQ(info.code, 0) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("keeps every loading rule")) << info.out.toStdString();
  // The limits went through the written plan.
  QFile plan(out);
  ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
  const QByteArray bytes = plan.readAll();
  EXPECT_TRUE(bytes.contains("<maxloadontop>300</maxloadontop>"));
  // The zero has to be written out: leaving it away would turn "carries nothing" into "no limit".
  EXPECT_TRUE(bytes.contains("<maxloadontop>0</maxloadontop>"));
  EXPECT_TRUE(bytes.contains("<topmost/>"));
}

} // namespace
