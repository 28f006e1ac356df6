/*
 * Runs the program's commands with argument lists and judges them by what a caller sees: exit
 * code, standard output, standard error and the files left behind. A typical test writes a small
 * plan into its own temporary folder, runs a command on it, and reads the result back with "info
 * --json", so that writer and reader check each other. Where the exact code matters, 2 stands for
 * arguments that were refused and 1 for a run whose arguments were understood but whose input or
 * result was not good. The range checks call the argument parser directly instead. The tests share
 * the sample plan, which they only read, so they can run in any order.
 */
#include "cli/clicommands.h"
#include "cli/optimizecommand.h"
#include "clirun.h"
#include "formats/sheet.h"
#include "formats/xlsxexport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lies in the source tree and is shared by many tests, so no test may write to it; a command that
// could change its input gets a copy. The figures expected in InfoJson are those of this plan, and
// a change to the file has to be followed there.
const QString Sample = QStringLiteral(QUOLT_SOURCE_DIR "/tests/model/data/sample.quolt");

// Returns the path so that a call can stand where a file name is needed. The file is closed when f
// goes out of scope, so its bytes are complete before a command reads it. An existing file is
// overwritten. A failed open is reported with EXPECT, because ASSERT can only be used in functions
// that return void.
QString WriteFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Pins the names and values of the JSON, which other tests rely on when they read results back.
// Sizes are in millimetres, and a package in no container has the index -1 as well as "unplaced".
TEST(Cli, InfoJson) {
  const TRun r = Cli({"info", Sample, "--json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(doc["file"].toString(), Sample);
  const QJsonArray containers = doc["containers"].toArray();
  ASSERT_EQ(containers.size(), 2);
  const QJsonObject c1 = containers[0].toObject();
  EXPECT_EQ(c1["id"].toString(), "c1");
  EXPECT_EQ(c1["type"].toString(), "20' Standard Container");
  EXPECT_EQ(c1["width"].toDouble(), 2330);
  EXPECT_EQ(c1["packages"].toInt(), 2);
  EXPECT_DOUBLE_EQ(c1["weight"].toDouble(), 250.25);
  EXPECT_DOUBLE_EQ(c1["loadingLength"].toDouble(), 1200);
  const QJsonArray items = doc["items"].toArray();
  ASSERT_EQ(items.size(), 3);
  const QJsonObject box = items[0].toObject();
  EXPECT_EQ(box["shape"].toString(), "box");
  EXPECT_EQ(box["quantity"].toInt(), 3);
  // Arrays compare element by element, so the order of the flags is part of what is checked.
  EXPECT_EQ(box["flags"].toArray(), QJsonArray({"notilt", "bottommost"}));
  EXPECT_EQ(box["unNumber"].toString(), "1203");
  const QJsonArray packages = box["packages"].toArray();
  EXPECT_EQ(packages[1].toObject()["container"].toInt(), 1);
  EXPECT_EQ(packages[2].toObject()["container"].toInt(), -1);
  EXPECT_TRUE(packages[2].toObject()["unplaced"].toBool());
  EXPECT_EQ(items[2].toObject()["shape"].toString(), "cylinder");

  // Without --json the same command prints a summary; its totals must agree with the sizes checked
  // above, 2 containers and 3 items.
  const TRun plain = Cli({"info", Sample});
  EXPECT_EQ(plain.code, 0);
  EXPECT_TRUE(plain.out.contains("2 container(s), 3 item(s), 5 package(s)")) << plain.out.toStdString();
}

TEST(Cli, ConvertWritesTheSameDocument) {
  QTemporaryDir dir;
  const QString out = dir.filePath("copy.quolt");
  const TRun r = Cli({"convert", Sample, out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile a(Sample), b(out);
  // Both files are opened before the comparison, since two files that failed to open would both
  // read as empty and compare equal.
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Byte for byte, so the sample has to be in exactly the form the writer produces, layout
  // included. Whoever changes the writer's format has to write the sample anew.
  EXPECT_EQ(a.readAll(), b.readAll());
  // The target's extension chooses the format, and one that names no known format is an error.
  EXPECT_NE(Cli({"convert", Sample, dir.filePath("copy.txt")}).code, 0);
}

// Pattern files are read by their extension; a list's packages stay unplaced
// and the document written keeps what was read.
TEST(Cli, PatternFilesAreReadByExtension) {
  QTemporaryDir dir;
  const QString list = QStringLiteral(QUOLT_SOURCE_DIR "/tests/formats/data/list.0ll");
  const TRun info = Cli({"info", list, "--json"});
  ASSERT_EQ(info.code, 0) << info.err.toStdString();
  const QJsonObject doc = QJsonDocument::fromJson(info.out).object();
  // The sizes are checked before the round trip, because two empty lists would also compare equal
  // further down.
  EXPECT_EQ(doc["containers"].toArray().size(), 2);
  EXPECT_EQ(doc["items"].toArray().size(), 3);

  const QString out = dir.filePath("list.quolt");
  ASSERT_EQ(Cli({"convert", list, out}).code, 0);
  const QJsonObject back = QJsonDocument::fromJson(Cli({"info", out, "--json"}).out).object();
  // Compares the items as the program reports them, not the files, which are of different formats.
  // This covers every field that the JSON gives for an item.
  EXPECT_EQ(back["items"].toArray(), doc["items"].toArray());

  // The packing list as a sheet in inches and pounds, and back.
  const QString sheet = dir.filePath("list.csv");
  // The units given here are those the sheet is written in. They end up in the column titles,
  // which is why the reading below needs no unit options.
  ASSERT_EQ(Cli({"convert", list, sheet, "--length-unit", "in", "--weight-unit", "lb"}).code, 0);
  QFile csv(sheet);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // The trailing comma shows that the weight is not the last column; what follows it is left open.
  EXPECT_TRUE(csv.readLine().startsWith("Quantity,Description,Shape,Width in,Depth in,Height in,Weight lb,"));
  const QJsonObject fromSheet = QJsonDocument::fromJson(Cli({"info", sheet, "--json"}).out).object();
  const QJsonArray items = fromSheet["items"].toArray();
  ASSERT_EQ(items.size(), 3);
  // The tolerance is a little more than a hundredth of an inch (0.254 mm), so digits may be lost
  // in the sheet: 1200.5 mm is 47.264 in, and a cell of 47.26 would come back as 1200.40 mm.
  EXPECT_NEAR(items[0].toObject()["depth"].toDouble(), 1200.5, 0.3);
  EXPECT_NE(Cli({"convert", list, sheet, "--length-unit", "furlong"}).code, 0);

  const QString broken = WriteFile(dir.filePath("broken.ptn"), QByteArray("\x03\x00Box", 5));
  const TRun bad = Cli({"info", broken});
  EXPECT_NE(bad.code, 0);
  EXPECT_TRUE(bad.err.contains("ends in the middle of a record")) << bad.err.toStdString();
}

// Workbooks are written and read by extension; --sheet and --map choose what
// is read, the other columns are found by their titles.
TEST(Cli, SpreadsheetsByExtensionWithSheetAndColumns) {
  QTemporaryDir dir;
  const QString list = QStringLiteral(QUOLT_SOURCE_DIR "/tests/formats/data/list.0ll");
  // The list read directly is the measure for both kinds of workbook, so no figures of the list
  // are repeated here.
  const QJsonArray expected =
      QJsonDocument::fromJson(Cli({"info", list, "--json"}).out).object()["items"].toArray();
  for (const char *kind : {"xls", "xlsx"}) {
    // Names the kind in each failure message, since both passes run the same lines.
    SCOPED_TRACE(kind);
    const QString book = dir.filePath(QStringLiteral("list.%1").arg(QLatin1String(kind)));
    ASSERT_EQ(Cli({"convert", list, book, "--length-unit", "in"}).code, 0);
    // Asks for the sheet by name, which also pins the name the export gives it. No unit is passed,
    // although the sizes were written in inches: the titles say so.
    const TRun read = Cli({"info", book, "--json", "--sheet", "quolt"});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(read.out).object()["items"].toArray();
    ASSERT_EQ(items.size(), expected.size());
    for (int i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].toObject()["quantity"], expected[i].toObject()["quantity"]);
      // Much tighter than for the CSV file: 0.01 mm is about 0.0004 in, so the cells have to keep
      // more digits than two decimals of an inch.
      EXPECT_NEAR(items[i].toObject()["width"].toDouble(), expected[i].toObject()["width"].toDouble(), 0.01);
    }
    // No quantity column: one package each; the description from the fourth column (the width).
    const TRun mapped = Cli({"info", book, "--json", "--map", "quantity=,description=4"});
    ASSERT_EQ(mapped.code, 0) << mapped.err.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(mapped.out).object()["items"].toArray()[0].toObject();
    EXPECT_EQ(first["quantity"].toInt(), 1);
    EXPECT_FALSE(first["description"].toString().isEmpty());
    // Guards against a --map that is accepted but has no effect: then the description would still
    // be the one from its own column.
    EXPECT_NE(first["description"], expected[0].toObject()["description"]);
    // A sheet name that is not in the workbook has to fail and be named, instead of another sheet
    // being read in its place.
    const TRun noSheet = Cli({"info", book, "--sheet", "Other"});
    EXPECT_NE(noSheet.code, 0);
    EXPECT_TRUE(noSheet.err.contains("no sheet \"Other\"")) << noSheet.err.toStdString();
    EXPECT_NE(Cli({"info", book, "--map", "colour=1"}).code, 0);
  }
}

// Sizes and weights whose titles name no unit are read in --length-unit and
// --weight-unit, millimetres and kilograms unless given; the JSON says which
// unit each column was read in and where it came from.
TEST(Cli, UntitledSizesAreReadInTheGivenUnits) {
  QTemporaryDir dir;
  TSheet sheet;
  // The second row holds doubles, not text, so that the cells are written as numbers. Only the
  // height names its unit in the title; width, depth and weight are left to the options.
  const QVariantList rows[] = {{"Quantity", "Width", "Depth", "Height (cm)", "Weight"},
                               {2.0, 1200.0, 800.0, 150.0, 300.0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < rows[r].size(); ++c)
      sheet.SetCell(r, c, rows[r][c]);
  const QString book = dir.filePath("sheet.xlsx");
  WriteXlsx(sheet, book);
  // The expected figures are always in millimetres and kilograms, whatever unit the sheet was read
  // in. The same cells read in inches and pounds give 1200 * 25.4 = 30480 mm and 300 * 0.45359237
  // = 136.08 kg. The first two cases must agree, as millimetres are the default.
  const struct {
    QStringList options;
    double width, weight;
    const char *lengthUnit;
  } cases[] = {{{}, 1200, 300, "mm"},
               {{"--length-unit", "mm"}, 1200, 300, "mm"},
               {{"--length-unit", "in", "--weight-unit", "lb"}, 1200 * 25.4, 300 * 0.45359237, "in"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    const TRun run = Cli(QStringList{"info", book, "--json"} + c.options);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonObject item = json["items"].toArray()[0].toObject();
    EXPECT_NEAR(item["width"].toDouble(), c.width, 0.01);
    // 150 cm are 1500 mm in every case, also when --length-unit says inches: a unit in the title
    // wins over the option.
    EXPECT_NEAR(item["height"].toDouble(), 1500, 0.01); // the title's unit
    EXPECT_NEAR(item["weight"].toDouble(), c.weight, 0.001);
    const QJsonArray columns = json["sheetColumns"].toArray();
    ASSERT_EQ(columns.size(), 5);
    // The whole object is compared, so a missing or additional key fails too. "column" counts from
    // 1, while the array counts from 0: the width is element 1 and column 2. "unitFrom" says
    // "default" even when the unit came from --length-unit.
    EXPECT_EQ(columns[1].toObject(), QJsonObject({{"field", "width"},
                                                  {"column", 2},
                                                  {"title", "Width"},
                                                  {"unit", c.lengthUnit},
                                                  {"unitFrom", "default"}}));
    EXPECT_EQ(columns[3].toObject()["unit"], "cm");
    EXPECT_EQ(columns[3].toObject()["unitFrom"], "title");
  }
  EXPECT_EQ(Cli({"info", book, "--length-unit", "yards"}).code, 2);
}

TEST(Cli, ErrorsGoToStandardErrorWithNonZeroExit) {
  QTemporaryDir dir;
  // The file is never created; the folder exists, so it is the file itself that is missing.
  const TRun missing = Cli({"info", dir.filePath("nothing.quolt")});
  EXPECT_NE(missing.code, 0);
  EXPECT_TRUE(missing.err.contains("no such file"));

  // The first item is sound and the second has a width that is no number, so reading fails after
  // something has already been read.
  const QString broken =
      WriteFile(dir.filePath("broken.quolt"),
                "<quolt><packinglist><packinglistitem><width>12</width></packinglistitem>"
                "<packinglistitem><width>x1</width></packinglistitem></packinglist></quolt>");
  const TRun partial = Cli({"info", broken, "--json"});
  EXPECT_NE(partial.code, 0);
  EXPECT_TRUE(partial.err.contains("'x1' is not a valid floating point value")) << partial.err.toStdString();
  EXPECT_TRUE(partial.err.contains("only part of the file was read"));
  // Standard output still holds valid JSON in spite of the error, and the item with the bad width
  // is counted in it: two items, not one.
  EXPECT_EQ(QJsonDocument::fromJson(partial.out).object()["items"].toArray().size(), 2);
  // "info" may show half a document, but "convert" must not save one, or the loss would pass for a
  // complete plan. So it fails and leaves no file at the target.
  EXPECT_NE(Cli({"convert", broken, dir.filePath("x.quolt")}).code, 0);
  EXPECT_FALSE(QFile::exists(dir.filePath("x.quolt")));
  EXPECT_NE(Cli({"frobnicate"}).code, 0);
}

TEST(Cli, OptimizePlacesEverythingAndWritesTheResult) {
  QTemporaryDir dir;
  // Four packages of 1200 x 1000 x 800 mm and deliberately no container, so that the optimizer has
  // to bring its own.
  const QString in = WriteFile(dir.filePath("list.quolt"),
                               "<quolt><packinglist><packinglistitem><width>1200</width><height>1000</height>"
                               "<depth>800</depth><package/><package/><package/><package/></packinglistitem>"
                               "</packinglist></quolt>");
  const QString out = dir.filePath("plan.quolt");
  const TRun r = Cli({"optimize", in, "-o", out, "--json", "--container", "40' High Cube Container"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
  // The list had no container: it gets one of the type asked for.
  const QJsonArray containers = doc["containers"].toArray();
  ASSERT_EQ(containers.size(), 1);
  EXPECT_EQ(containers[0].toObject()["type"].toString(), "40' High Cube Container");
  EXPECT_EQ(containers[0].toObject()["packages"].toInt(), 4);
  for (const auto &p : doc["items"].toArray()[0].toObject()["packages"].toArray())
    EXPECT_FALSE(p.toObject()["unplaced"].toBool());
  EXPECT_TRUE(QFile::exists(out));
  // Reads the written file in a second run, because the JSON above only shows what the optimizer
  // held in memory.
  const TRun again = Cli({"info", out, "--json"});
  EXPECT_EQ(
      QJsonDocument::fromJson(again.out).object()["containers"].toArray()[0].toObject()["packages"].toInt(),
      4);
  // A type name that is not known is a mistake in the arguments, so the code is 2 and not 1.
  EXPECT_EQ(Cli({"optimize", in, "--container", "No such type"}).code, 2);
}

// --count fixes the containers: none is added, and packages that do not fit
// are said with exit code 1 (the plan is still written).
TEST(Cli, OptimizeIntoAFixedSetOfContainers) {
  QTemporaryDir dir;
  // The number of cubes is part of the file name, so plans of different sizes do not overwrite
  // each other. Each empty package element is one cube of 1000 mm still to be placed.
  const auto cubes = [&](int n) {
    QByteArray xml = "<quolt><packinglist><packinglistitem><width>1000</width><height>1000</height>"
                     "<depth>1000</depth><weight>300</weight>";
    for (int i = 0; i < n; ++i)
      xml += "<package/>";
    return WriteFile(dir.filePath(QStringLiteral("cubes%1.quolt").arg(n)),
                     xml + "</packinglistitem></packinglist></quolt>");
  };
  const QString twenty = QStringLiteral("20' Standard Container");
  // A container 2330 mm wide, 2356 mm high and 5918 mm long takes 2 x 2 x 5 = 20 of the cubes. So
  // 22 leave two over, 21 leave one, which also checks the singular of the message, and 20 just
  // fit. With three containers allowed, 22 cubes fill one and put two in another.
  const struct {
    int Cubes, Count, Code, Containers;
    const char *Err;
  } cases[] = {
      {22, 1, 1, 1, "2 mandatory packages do not fit"},
      {21, 1, 1, 1, "1 mandatory package does not fit"},
      {20, 1, 0, 1, ""},
      {22, 3, 0, 3, ""}, // exactly three, one of them empty
  };
  for (const auto &c : cases) {
    const QString out = dir.filePath("plan.quolt");
    const TRun r = Cli(
        {"optimize", cubes(c.Cubes), "--container", twenty, "--count", QString::number(c.Count), "-o", out});
    // The failure message starts with cubes and count, since the cases share one test and one
    // output name.
    EXPECT_EQ(r.code, c.Code) << c.Cubes << " / " << c.Count << ": " << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.Err))) << r.err.toStdString();
    // Read from the written file, not from the optimizer's output, so this also shows that the
    // plan is saved when the exit code is 1.
    const QJsonObject plan = QJsonDocument::fromJson(Cli({"info", out, "--json"}).out).object();
    EXPECT_EQ(plan["containers"].toArray().size(), c.Containers);
  }
  EXPECT_EQ(Cli({"optimize", cubes(2), "--count", "2"}).code, 2); // which type?
  // Zero containers and a fraction of one are refused as arguments, before any loading is tried.
  EXPECT_EQ(Cli({"optimize", cubes(2), "--container", twenty, "--count", "0"}).code, 2);
  EXPECT_EQ(Cli({"optimize", cubes(2), "--container", twenty, "--count", "1.5"}).code, 2);
}

TEST(Cli, OptimizeABenchmarkProblem) {
  QTemporaryDir dir;
  // Two problems; the second: a 100 x 50 x 40 container and 20 boxes of 50 x 25 x 20 standing upright only.
  const QString file =
      WriteFile(dir.filePath("br.txt"), " 2\r\n 1 7\r\n 10 10 10\r\n 1\r\n 1 5 1 5 1 5 1 1\r\n"
                                        " 2 9\r\n 100 50 40\r\n 1\r\n 1 50 0 25 0 20 1 20\r\n");
  // Eight boxes of 50 x 25 x 20 make up the 100 x 50 x 40 exactly (200000 / 25000 = 8), so the
  // full 100 % can be reached. The other 12 of the 20 boxes stay out, and yet the exit code is 0:
  // a benchmark offers more than fits.
  const TRun r = Cli({"optimize", "--br", file, "--problem", "2"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("100.00 %")) << r.out.toStdString();
  const TRun json = Cli({"optimize", "--br", file, "--problem", "2", "--json"});
  const QJsonObject item = QJsonDocument::fromJson(json.out).object()["items"].toArray()[0].toObject();
  // The file is in centimetres and the program in millimetres, so the side of 20 becomes 200. It
  // is the height because it is the one side whose flag in the file is 1, which also gives the
  // item its "notilt".
  EXPECT_EQ(item["height"].toDouble(), 200);
  EXPECT_EQ(item["flags"].toArray(), QJsonArray({"notilt"}));
  // The file holds two problems, so the third does not exist.
  EXPECT_NE(Cli({"optimize", "--br", file, "--problem", "3"}).code, 0);
}

// A full disk (here: a file size limit) fails the write loudly and leaves the
// old file as it was.
TEST(Cli, AWriteThatFailsKeepsTheOldFileAndFails) {
  QTemporaryDir dir;
  // Large enough that every kind of file outgrows the limit of 1 KB.
  QByteArray items;
  // One item takes well over 100 bytes, so a hundred of them exceed the limit many times over,
  // also in the formats that store less text around the values.
  for (int i = 0; i < 100; ++i)
    items +=
        "<packinglistitem><description>Crate " + QByteArray::number(i) +
        "</description><width>100</width><height>100</height><depth>100</depth><package/></packinglistitem>";
  const QString plan =
      WriteFile(dir.filePath("in.quolt"), "<quolt><packinglist>" + items + "</packinglist></quolt>");
  // Collects the files that may be in the folder at the end: the input, and each target as it is
  // added in the loop.
  QStringList kept = {"in.quolt"};
  for (const char *name : {"plan.quolt", "list.csv", "list.xlsx", "list.xls"}) {
    const QString out = WriteFile(dir.filePath(name), "old file");
    kept << name;
    // A plan can be written by two commands, and both have to keep the old file; the list formats
    // are only tried with "convert".
    QList<QStringList> commands = {{"convert", plan, out}};
    if (out.endsWith(".quolt"))
      commands.append({"optimize", plan, "-o", out});
    for (const QStringList &command : commands) {
      // Going over the limit raises SIGXFSZ, which would kill the program; ignored, it makes the
      // write fail with an error that the program can report. An ignored signal stays ignored
      // across exec. With "bash -c" the first argument after the script is $0, here the program,
      // and the rest are its arguments. The exec puts the program in the shell's place, so the
      // exit code is its own.
      const QString line = QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"");
      const TRun r = RunProgram(QStringLiteral("/bin/bash"),
                                QStringList{"-c", line, QStringLiteral(QUOLT_CLI)} + command);
      EXPECT_NE(r.code, 0) << command.join(' ').toStdString();
      // The message has to name the file that could not be written, not just say that something
      // failed.
      EXPECT_TRUE(r.err.contains(out.toUtf8())) << r.err.toStdString();
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), "old file") << name;
    }
  }
  // The folder listing comes sorted by name, while kept was filled in the order of the loop;
  // without the sort the lists would differ although they hold the same files.
  kept.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), kept); // no temporary left behind
}

TEST(Cli, ExportsKeepTheTargetsPermissionsAndLinks) {
  QTemporaryDir dir;
  for (const char *name : {"list.csv", "list.xlsx", "list.xls", "plan.quolt"}) {
    const QString target = WriteFile(dir.filePath(QStringLiteral("real-") + name), "old");
    // Only the owner may read and write the target before the export. A file newly created in its
    // place would normally get wider permissions, and a plain rename onto the link would replace
    // the link itself.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString link = dir.filePath(name);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(Cli({"convert", Sample, link}).code, 0) << name;
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << name;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_FALSE(QFileInfo(target).permissions() & others) << name; // a private list stays private
    // The old content "old" is 3 bytes long, so a larger size shows that the export went through
    // the link into the real file.
    EXPECT_GT(QFileInfo(target).size(), 3) << name;
  }
}

TEST(Cli, WhatIsNoPlanIsRefusedWithItsReason) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe.quolt");
  // Nobody ever writes to this pipe, so opening it for reading in the ordinary way would wait
  // forever. If the program looked at the kind of file too late, the test would hang instead of
  // failing.
  ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
  const QString empty = WriteFile(dir.filePath("empty.quolt"), "");
  const struct {
    QString file;
    // /dev/zero would never come to an end when read, and a folder has no content to read as a
    // plan. Each case needs its own reason in the message.
    const char *says;
  } cases[] = {{"/dev/zero", "not a regular file"},
               {fifo, "not a regular file"},
               {dir.path(), "it is a folder"},
               {empty, "the file is empty"}};
  for (const auto &c : cases) {
    const TRun r = Cli({"info", c.file});
    EXPECT_EQ(r.code, 1) << c.file.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    // That message belongs to a document of which something was read; here nothing was, so it
    // would mislead.
    EXPECT_FALSE(r.err.contains("only part")) << r.err.toStdString();
  }
}

TEST(Cli, BenchmarkProblemsAboveThePackageCapAreRefused) {
  QTemporaryDir dir;
  // One problem with 10000 box types of 100000 boxes each asks for 1000000000 packages, far above
  // the cap of 100000. The refusal has to come before such a number of packages is created, or the
  // test would run out of time or memory.
  QByteArray text = "1\n1 1\n587 233 220\n10000\n";
  for (int t = 1; t <= 10000; ++t)
    text += QByteArray::number(t) + " 10 1 10 1 10 1 100000\n";
  const QString file = WriteFile(dir.filePath("huge.txt"), text);
  const TRun r = Cli({"optimize", "--br", file, "--problem", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("more than 100000 packages")) << r.err.toStdString();
  // With the same file, a bad problem number gives code 2 and not 1: it is the argument that is
  // wrong, and the message quotes it as it was typed.
  for (const char *bad : {"0", "-1", "abc"}) {
    const TRun b = Cli({"optimize", "--br", file, "--problem", bad});
    EXPECT_EQ(b.code, 2);
    EXPECT_TRUE(b.err.contains(QByteArray("\"") + bad + "\"")) << b.err.toStdString();
  }
}

TEST(Cli, ContainerTypeMayComeFromTheDocument) {
  QTemporaryDir dir;
  // "Swap body" is defined by the plan itself, and the packing list has no container yet. The name
  // given to --container therefore has to be looked up in the loaded document too.
  const QString in =
      WriteFile(dir.filePath("list.quolt"),
                "<quolt><containertype><description>Swap body</description><width>2480</width>"
                "<height>2600</height><length>7450</length><maxload>16000</maxload></containertype>"
                "<packinglist><packinglistitem><width>1200</width><height>1000</height>"
                "<depth>800</depth><package/></packinglistitem></packinglist></quolt>");
  // Both optimizers are run, since each has to find the type; one second keeps the thorough search
  // short.
  for (const QStringList &thorough : {QStringList{}, QStringList{"--thorough", "--seconds", "1"}}) {
    const TRun r = Cli(QStringList{"optimize", in, "--json", "--container", "Swap body"} + thorough);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject c = QJsonDocument::fromJson(r.out).object()["containers"].toArray()[0].toObject();
    EXPECT_EQ(c["type"].toString(), "Swap body");
    // The length shows that the container got the measures of the document's type and not just its
    // name.
    EXPECT_EQ(c["length"].toDouble(), 7450);
  }
}

// Package references to no container are not loaded, in the text and the JSON alike.
TEST(Cli, APackageInNoContainerIsNotLoaded) {
  QTemporaryDir dir;
  // The only container is "c1", while the package refers to "c9".
  const QString in =
      WriteFile(dir.filePath("dangling.quolt"),
                "<quolt><container id=\"c1\"><width>2330</width><height>2356</height>"
                "<length>5918</length></container><packinglist><packinglistitem><width>100</width>"
                "<height>100</height><depth>100</depth><package><container ref=\"c9\"/></package>"
                "</packinglistitem></packinglist></quolt>");
  const TRun json = Cli({"info", in, "--json"});
  const QJsonObject p = QJsonDocument::fromJson(json.out)
                            .object()["items"]
                            .toArray()[0]
                            .toObject()["packages"]
                            .toArray()[0]
                            .toObject();
  EXPECT_TRUE(p["unplaced"].toBool());
  EXPECT_TRUE(Cli({"info", in}).out.contains("(1 not loaded)"));
}

TEST(Cli, VersionAndHelpNeedNoDisplay) {
  // The same checks run for the command-line program and, when the build defines its path, for the
  // application with the window.
  QStringList programs{QStringLiteral(QUOLT_CLI)};
#ifdef QUOLT_APP
  programs << QStringLiteral(QUOLT_APP);
#endif
  for (const QString &program : programs) {
    const TRun version = RunProgram(program, {"--version"});
    EXPECT_EQ(version.code, 0) << program.toStdString() << version.err.toStdString();
    EXPECT_TRUE(version.out.contains(QUOLT_VERSION)) << version.out.toStdString();
    const TRun help = RunProgram(program, {"--help"});
    EXPECT_EQ(help.code, 0) << program.toStdString() << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("usage")) << help.out.toStdString();
  }
#ifdef QUOLT_APP
  // An option of the application alone, so it is checked outside the loop.
  EXPECT_TRUE(RunProgram(QStringLiteral(QUOLT_APP), {"--help"}).out.contains("--render"));
#endif
}

// The byte 0xFF cannot occur in valid UTF-8. The doubled backslash leaves \xff for bash, whose
// $'...' quoting turns it into that byte. The program has to refuse the name as an argument, with
// code 2, instead of looking for a file with a changed name and reporting that as missing.
TEST(Cli, AFileNameThatIsNotUtf8IsNamedAsSuch) {
  // QProcess passes arguments as UTF-8: the raw byte goes through bash.
  const TRun b =
      RunProgram(QStringLiteral("/bin/bash"),
                 {"-c", QStringLiteral("exec \"$0\" info $'plan\\xff.quolt'"), QStringLiteral(QUOLT_CLI)});
  EXPECT_EQ(b.code, 2);
  EXPECT_TRUE(b.err.contains("not valid UTF-8")) << b.err.toStdString();
}

// The statistics panel's figures, from the same function.
TEST(Cli, InfoJsonGivesTheContainersFigures) {
  QTemporaryDir dir;
  // One cube of 1000 mm and 22000 kg, placed so that it is too heavy for the container and also
  // sticks out at its end, while it takes up only a small part of the volume.
  const QString in =
      WriteFile(dir.filePath("heavy.quolt"),
                "<quolt><container id=\"c1\"><width>2330</width><height>2356</height>"
                "<length>5918</length><maxload>21687</maxload></container><packinglist>"
                "<packinglistitem><width>1000</width><height>1000</height><depth>1000</depth>"
                "<weight>22000</weight><package><position-x>665</position-x><position-z>5018"
                "</position-z><container ref=\"c1\"/></package></packinglistitem></packinglist>"
                "</quolt>");
  const TRun r = Cli({"info", in, "--json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject c = QJsonDocument::fromJson(r.out).object()["containers"].toArray()[0].toObject();
  // 22000 kg of 21687 kg are 101.44 %; percentages are not cut off at 100.
  EXPECT_NEAR(c["weightPercent"].toDouble(), 101.44, 0.01);
  EXPECT_TRUE(c["weightOver"].toBool());
  // The cube starts at 5018 and ends at 6018 mm, which is 101.69 % of the 5918 mm.
  EXPECT_NEAR(c["lengthPercent"].toDouble(), 101.69, 0.01);
  EXPECT_TRUE(c["lengthOver"].toBool());
  EXPECT_FALSE(c["cubageOver"].toBool());
  EXPECT_EQ(c["maxLength"].toDouble(), 5918);
  // Measured from the middle of the container: the cube's centre lies at 5018 + 500 = 5518 mm and
  // the middle at 5918 / 2 = 2959 mm. Across, 665 + 500 = 1165 is exactly half of 2330, hence 0.
  EXPECT_NEAR(c["centreOfGravity"].toObject()["along"].toDouble(), 5518 - 2959, 1e-6);
  EXPECT_NEAR(c["centreOfGravity"].toObject()["across"].toDouble(), 0, 1e-6);
}

// What the item dialogs show, from the same functions.
TEST(Cli, DangerousGoodsAndFit) {
  const TRun dg = Cli({"dg", "1203", "--json"});
  ASSERT_EQ(dg.code, 0) << dg.err.toStdString();
  const QJsonObject good = QJsonDocument::fromJson(dg.out).object();
  EXPECT_EQ(good["name"].toString(), "MOTOR SPIRIT or GASOLINE or PETROL");
  const QJsonArray rows = good["rows"].toArray();
  ASSERT_EQ(rows.size(), 20);
  // Gathers the classes in the order they are printed, so that the first and the last can be
  // checked after the loop.
  QStringList classes;
  for (const auto &r : rows) {
    classes << r.toObject()["class"].toString();
    if (classes.last() == "5.1") {
      // Compared letter for letter, spelling and double space included, so a change to the wording
      // of the verdict has to be made here as well.
      EXPECT_EQ(r.toObject()["verdict"].toString(), "NO - SEPERATE FROM THIS CLASS  (2)");
    }
  }
  EXPECT_EQ(classes.first(), "1.1");
  EXPECT_EQ(classes.last(), "9");
  EXPECT_TRUE(Cli({"dg", "1203"}).out.contains("  8    OK"));
  // A number that is well formed but not in the list: code 1, not 2.
  EXPECT_EQ(Cli({"dg", "9998"}).code, 1);

  const TRun fit = Cli({"fit", "--container", "20' Standard Container", "1200", "1000", "800"});
  ASSERT_EQ(fit.code, 0) << fit.err.toStdString();
  EXPECT_EQ(fit.out.trimmed(), "25 items fit into 20' Standard Container");
  // A size that is no number and an unknown container type are both mistakes in the arguments.
  EXPECT_EQ(Cli({"fit", "--container", "20' Standard Container", "1200", "x", "800"}).code, 2);
  EXPECT_EQ(Cli({"fit", "--container", "No such", "1200", "1000", "800"}).code, 2);
}

TEST(Cli, ThoroughKeepsTheBenchmarkFilesUprightSides) {
  QTemporaryDir dir;
  // A 10 x 10 x 30 box whose long side may not stand vertical, in a
  // container 10 x 10 cm across and 30 cm high: it fits only standing.
  const QString file =
      WriteFile(dir.filePath("br.txt"), " 1\r\n 1 3\r\n 10 10 30\r\n 1\r\n 1 10 1 10 1 30 0 1\r\n");
  // Without --thorough the box is stood up although the file forbids it, and fills the container.
  // The thorough run below is held to the file's rule.
  EXPECT_TRUE(Cli({"optimize", "--br", file, "--problem", "1"}).out.contains("100.00 %"));
  // Lying down, the side of 30 does not fit into the 10 x 10 floor, so the box has to stay out.
  // That is a correct result and no error: the code is 0, and the empty plan passes --verify.
  const TRun r =
      Cli({"optimize", "--br", file, "--problem", "1", "--thorough", "--seconds", "1", "--verify"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("0.00 %")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("1 package(s) fit nowhere")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("keeps every loading rule")) << r.out.toStdString();
}

TEST(Cli, ThoroughPlanAndVerify) {
  QTemporaryDir dir;
  const QString in =
      WriteFile(dir.filePath("list.quolt"),
                "<quolt><packinglist><packinglistitem><width>1200</width><height>1000</height>"
                "<depth>800</depth><package/><package/><package/><package/><package/></packinglistitem>"
                "<packinglistitem><width>400</width><height>300</height><depth>600</depth>"
                "<package/><package/><package/></packinglistitem></packinglist></quolt>");
  const QString out = dir.filePath("plan.quolt");
  // The seed is fixed and the time is short; what is checked is that all the rules hold, not which
  // plan is found.
  const TRun r = Cli({"optimize", in, "--thorough", "--seconds", "1", "--seed", "3", "--verify", "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("keeps every loading rule")) << r.out.toStdString();
  // Checks the saved plan once more in a run of its own, so that a position lost or changed in
  // writing would show.
  const TRun info = Cli({"info", out, "--verify"});
  EXPECT_EQ(info.code, 0) << info.out.toStdString();

  // A package hanging 500 mm above the floor, and bad options.
  const QString floating =
      WriteFile(dir.filePath("floating.quolt"),
                "<quolt><container id=\"c1\"><width>2330</width><height>2356</height>"
                "<length>5918</length><maxload>21687</maxload></container><packinglist>"
                "<packinglistitem><width>1200</width><height>1000</height><depth>800</depth>"
                "<package><container ref=\"c1\"/><direction>0</direction><position-x>0</position-x>"
                "<position-y>500</position-y><position-z>0</position-z></package>"
                "</packinglistitem></packinglist></quolt>");
  // The package starts at a height of 500 mm with nothing beneath it, so 0.0 % of its base is
  // supported. The message counts containers, items and packages from 1.
  const TRun bad = Cli({"info", floating, "--verify"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(
      bad.out.contains("broken rule: Container #1: package 1 of item 1 rests on only 0.0 % of its base"))
      << bad.out.toStdString();
  // The same plan passes once support is not asked for, which shows that this was the one rule it
  // broke.
  EXPECT_EQ(Cli({"info", floating, "--verify", "--no-support"}).code, 0);
  EXPECT_EQ(Cli({"optimize", in, "--thorough", "--seconds", "-1"}).code, 2);
  EXPECT_EQ(Cli({"optimize", in, "--thorough", "--seed", "x"}).code, 2);
}

} // namespace

// Stands after the unnamed namespace, but can still use Sample, as both are in the same file.
TEST(Cli, WizardComparisons) {
  const TRun types = Cli({"fit-types", "--size", "1200x800x1000", "--json"});
  ASSERT_EQ(types.code, 0) << types.err.toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(types.out).object()["rows"].toArray();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toObject()["type"].toString(), "20' Standard Container");
  EXPECT_EQ(rows[0].toObject()["count"].toInt(), 25); // as the item editor counts it
  // No weight was given, so there is no percentage to state; null keeps that apart from a true 0
  // %.
  EXPECT_TRUE(rows[0].toObject()["weightPercent"].isNull());
  const TRun reefers = Cli({"fit-types", "--size", "1200x800x1000", "--weight", "500", "--no-turn", "--group",
                            "Reefer Containers"});
  ASSERT_EQ(reefers.code, 0) << reefers.err.toStdString();
  // The text has one line for each type, so two line ends mean two types in the group.
  EXPECT_EQ(reefers.out.count('\n'), 2);
  EXPECT_TRUE(reefers.out.startsWith("20' Insulated Reefer Container: "));
  // A side of zero, a side that is "nan", an unknown group and no size at all. Many number parsers
  // accept "nan", and every ordering comparison with it is false, so a check such as "not below
  // zero" would let it through.
  for (const QStringList &bad : {QStringList{"fit-types", "--size", "1200x0x1000"},
                                 {"fit-types", "--size", "nanx1x1"},
                                 {"fit-types", "--size", "1x1x1", "--group", "None such"},
                                 {"fit-types"}})
    EXPECT_EQ(Cli(bad).code, 2) << bad.join(' ').toStdString();

  QTemporaryDir dir;
  const QString plan = dir.filePath("plan.quolt");
  // The command works on a copy, so that one that did write to its plan would spoil the copy and
  // not the sample.
  ASSERT_TRUE(QFile::copy(Sample, plan));
  QFile original(Sample);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // The copy was just made from this file, so its bytes also tell what the copy held before the
  // command ran.
  const QByteArray before = original.readAll();
  const TRun containers = Cli({"fit-containers", plan, "--json"});
  ASSERT_EQ(containers.code, 0) << containers.err.toStdString();
  const QJsonArray needed = QJsonDocument::fromJson(containers.out).object()["rows"].toArray();
  ASSERT_EQ(needed.size(), 3);
  for (const auto &r : needed) {
    // Each type offered has to be given with enough containers to load the whole list, hence at
    // least one container and no package left over.
    EXPECT_GE(r.toObject()["containers"].toInt(), 1);
    EXPECT_EQ(r.toObject()["notLoaded"].toInt(), 0);
  }
  QFile after(plan);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before); // only read
  EXPECT_EQ(Cli({"fit-containers", dir.filePath("missing.quolt")}).code, 1);
}

// Values out of range or not whole are refused before anything takes them
// (far out of range, a conversion would be undefined); good ones are taken.
TEST(Cli, OptimizeValuesAreRangeCheckedBeforeUse) {
  // The file name only fills its place: the parser is called directly, and the accepted cases show
  // that it does not need the file. Where a case gives --problem again, the second value is the
  // one that must be reported.
  const QStringList br{"--br", "problems.txt", "--problem", "1"};
  // The limits are tested at the edge: 4294967295 is the largest value of 32 bits without sign and
  // is taken, 4294967296 is one more and is refused. Fractions are refused too, not rounded, so
  // 2.5 does not become 2.
  const struct {
    QStringList args;
    const char *says; // empty: taken
  } cases[] = {
      {{"--stops", "1e20"}, "--stops takes a whole number of stops from 1 to 999, not \"1e20\""},
      {{"--load-limits", "1e20"}, "--load-limits takes a whole number from 0 to 4294967295, not \"1e20\""},
      {{"--load-limits", "2.5"}, "--load-limits takes a whole number from 0 to 4294967295, not \"2.5\""},
      {{"--load-limits", "-1"}, "--load-limits takes a whole number from 0 to 4294967295"},
      {{"--thorough", "--threads", "1e20"}, "--threads takes a whole number of threads from 1 to 256"},
      {{"--thorough", "--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
      {{"--thorough", "--seed", "2.5"}, "--seed takes a whole number from 0 to 4294967295, not \"2.5\""},
      {{"--thorough", "--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--thorough", "--evaluations", "1e20"}, "--evaluations takes a whole number from 1 to 1000000000000"},
      {{"--thorough", "--evaluations", "0.5"}, "--evaluations takes a whole number from 1 to 1000000000000"},
      {{"--problem", "99999999999"}, "--problem takes a problem number from 1 on, not \"99999999999\""},
      {{"--problem", "1.5"}, "--problem takes a problem number from 1 on, not \"1.5\""},
      {{"--load-limits", "4294967295", "--stops", "999", "--seed", "4294967295"}, ""},
      {{"--thorough", "--threads", "256", "--evaluations", "1000000000000"}, ""},
  };
  for (const auto &c : cases) {
    // A fresh object for each case, so that no value read earlier can influence the next.
    TOptimizeArgs o;
    // An empty text means that the arguments were taken; otherwise it is the message, of which the
    // cases give the beginning.
    const QString error = ParseOptimizeArgs(br + c.args, o);
    if (*c.says)
      EXPECT_TRUE(error.startsWith(QLatin1String(c.says)))
          << c.args.join(' ').toStdString() << ": " << error.toStdString();
    else
      EXPECT_TRUE(error.isEmpty()) << c.args.join(' ').toStdString() << ": " << error.toStdString();
  }
  TOptimizeArgs o;
  ASSERT_TRUE(
      ParseOptimizeArgs(br + QStringList{"--load-limits", "4294967295", "--stops", "999"}, o).isEmpty());
  // Compared as a 64-bit number: in a signed 32-bit one the value could not be held and would come
  // out as something else.
  EXPECT_EQ(o.LoadLimits, 4294967295LL);
  EXPECT_EQ(o.Stops, 999);
}

// Both optimizers read their arguments with one parser: the same mistake
// gets the same answer with and without --thorough.
TEST(Cli, OptimizeArgumentsAreReadAlikeInBothModes) {
  // The sample plan stands in as the --br file although it is no benchmark file. The expected
  // messages are all about the arguments, so these have to be refused before the file's content
  // matters.
  const struct {
    QStringList args;
    int code;
    const char *says;
  } cases[] = {
      {{"--br", Sample, "--problem", "0"}, 2, "--problem takes a problem number from 1 on, not \"0\""},
      {{"--br", Sample}, 2, "--br needs --problem N"},
      {{Sample, "--frobnicate"}, 2, "unexpected argument \"--frobnicate\""},
      {{Sample, "--container", "No Such Box"}, 2, "known types:"},
      {{}, 2, "name either a plan"},
      {{"--br", Sample, "--problem", "1", "--stops", "0"},
       2,
       "--stops takes a whole number of stops from 1 to 999, not \"0\""},
      {{"--br", Sample, "--problem", "1", "--stops", "2.5"},
       2,
       "--stops takes a whole number of stops from 1 to 999, not \"2.5\""},
      {{Sample, "--stops", "3"}, 2, "--stops goes with --br"},
  };
  // Each case runs twice, and only --thorough at the end of the arguments differs.
  for (const auto &c : cases)
    for (const bool thorough : {false, true}) {
      QStringList args = QStringList{"optimize"} + c.args;
      if (thorough)
        args << "--thorough";
      const TRun r = Cli(args);
      EXPECT_EQ(r.code, c.code) << args.join(' ').toStdString();
      EXPECT_TRUE(r.err.contains(c.says)) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
  // The search time means something only to the thorough optimizer, so without it the option is
  // refused and not silently ignored.
  const TRun r = Cli({"optimize", Sample, "--seconds", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains("--seconds goes with --thorough")) << r.err.toStdString();
}
