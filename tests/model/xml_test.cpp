/*
 * Checks the XML format of plans and libraries from both sides. BuildSample makes a plan in memory
 * whose XML is compared with reference files, and the same reference files are read back and
 * written again. Doc wraps short fragments into a plan, for tables of cases on defaults, limits
 * and errors, and on what stays in the document when reading stops halfway. The remaining tests
 * save to and read from temporary folders, to check how failed saves, missing files and special
 * files are handled, and read several files into one plan.
 */
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packagecap.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened fails the test but still gives back empty bytes, so the caller
// carries on and reports a mismatch as well.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// QUOLT_TEST_DATA must be a string literal set by the build, as it is joined with the slash at
// compile time.
QString DataFile(const char *name) {
  return QStringLiteral(QUOLT_TEST_DATA "/") + QLatin1String(name);
}

// Compares with a reference file; QUOLT_REGENERATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const QByteArray &actual, const char *name) {
  // Only whether the variable is set counts, so a value of 0 rewrites the files too. Nothing is
  // compared in such a run.
  if (qEnvironmentVariableIsSet("QUOLT_REGENERATE_GOLDEN")) {
    QFile f(DataFile(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(actual);
    return;
  }
  EXPECT_EQ(actual, ReadAll(DataFile(name))) << name;
}

// The constructor adds the package to the item, so the order of the calls decides its index and
// its place in the XML. The item keeps the package; the returned pointer is not to be deleted. A
// container is required here only by habit of the callers, an unplaced package is made directly
// with nullptr.
TPackage *Place(TPackingListItem *item, TContainer *c, float x, float y, float z, int dir) {
  auto *p = new TPackage(item, c);
  p->X = x, p->Y = y, p->Z = z, p->Direction = static_cast<std::uint8_t>(dir);
  return p;
}

// A small document with boxes, a pallet, a cylinder, flags, dangerous goods,
// an unplaced package and two containers.
void BuildSample(TDocument &doc, TContainerTypes &types) {
  // Tests below rely on this order: item 0 is the box with three packages (first container, second
  // container, unplaced), item 1 the pallet and item 2 the drum with one package each. Changing
  // anything here also changes the reference files.
  types.CreateFactoryTypes();
  TContainer *c1 = AddContainer(doc.Containers, types, "20' Standard Container");
  TContainer *c2 = AddContainer(doc.Containers, types, "40' High Cube Container");
  // Ampersand and angle brackets must be escaped in the XML, in a container as well as in the item
  // description below, which adds letters outside ASCII.
  c2->Description = "Rear & <spare>";
  auto *box = new TPackingListItem(&doc.PackingList);
  box->Description = "Kisten für Ölpumpen <A&B>";
  // 800.5 and 250.25 are exact in binary, so rounding in a float cannot blur what the writer is
  // expected to give.
  box->Width = 1200, box->Height = 800.5f, box->Depth = 1000, box->Weight = 250.25f;
  box->Flags = NoTilt | BottomMost;
  box->IMDGClass = "3", box->IMDGSubClass1 = "6.1", box->UNNumber = "1203";
  box->ColorIndex = 0;
  Place(box, c1, 0, 0, 0, 0);
  Place(box, c2, 1200, 0, 0, 1);
  new TPackage(box, nullptr); // unplaced, no container
  auto *pallet = new TPackingListItem(&doc.PackingList);
  pallet->Description = "Euro pallet";
  pallet->Width = 800, pallet->Height = 1500, pallet->Depth = 1200, pallet->BaseHeight = 144;
  pallet->Shape = ShapePallet, pallet->ColorIndex = 1, pallet->Flags = NoTurn | TopMost;
  // Stands right on the box in the same container: its Y of 800.5 is the height of that box.
  Place(pallet, c1, 0, 800.5f, 0, 0);
  auto *drum = new TPackingListItem(&doc.PackingList);
  drum->Description = "Drum";
  drum->Width = 600, drum->Height = 900, drum->Depth = 600, drum->Weight = 0;
  drum->Shape = ShapeCylinder, drum->ColorIndex = 7;
  // The tiny X and the three decimals of Z show in the reference file how the writer treats small
  // fractions.
  Place(drum, c2, 0.0004f, 0, 1000.125f, 2);
}

TEST(Xml, DocumentIsWrittenByteForByte) {
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  // Writing numbers the containers anew and stores the new ids in the document, so an outdated id
  // must not reach the file.
  doc.Containers[0]->Id = "stale";
  ExpectGolden(DocumentToXml(doc), "sample.quolt");
  EXPECT_EQ(doc.Containers[0]->Id, "c1");
}

TEST(Xml, DocumentReadsBackToTheSameBytes) {
  TDocument doc;
  TLibraries libs;
  libs.ContainerTypes.CreateFactoryTypes();
  ReadFile(DataFile("sample.quolt"), doc, libs);
  EXPECT_EQ(doc.DocumentFileName, DataFile("sample.quolt"));
  ASSERT_EQ(doc.Containers.Count(), 2);
  EXPECT_EQ(doc.Containers[0]->TypeName, "20' Standard Container");
  const TPackingListItem *box = doc.PackingList[0];
  EXPECT_EQ(box->Description, "Kisten für Ölpumpen <A&B>");
  EXPECT_EQ(box->Quantity(), 3);
  // References are resolved to the container objects of this document, so pointers are compared,
  // not ids.
  EXPECT_EQ(box->Package(1)->Container, doc.Containers[1]);
  EXPECT_EQ(box->Package(2)->Container, nullptr);
  EXPECT_EQ(doc.PackingList[2]->Depth, 600);
  // Reading and writing again must lose nothing: whatever the reader dropped or altered would show
  // as a difference from the reference file.
  EXPECT_EQ(DocumentToXml(doc), ReadAll(DataFile("sample.quolt")));
}

TEST(Xml, LibraryFilesAreWrittenAndReadBack) {
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  // Only marked types are written when the second argument is false, hence two types out of the
  // whole factory set.
  types[3]->ExportMark = true;
  types[5]->ExportMark = true;
  ExpectGolden(ContainerTypesToXml(types, false), "two.containertypes");
  TPackingList packageTypes; // descriptions only, as the library keeps them
  for (const TPackingListItem *item : doc.PackingList.List())
    (new TPackingListItem(&packageTypes))->AssignDescription(*item);
  ExpectGolden(PackageTypesToXml(packageTypes), "sample.packagetypes");

  TDocument empty;
  TLibraries libs;
  ReadFile(DataFile("two.containertypes"), empty, libs);
  ReadFile(DataFile("two.containertypes"), empty, libs); // the same types only once
  ASSERT_EQ(libs.ContainerTypes.Count(), 2);
  // Here true writes all types held, so the result does not depend on whether the mark survives
  // reading.
  EXPECT_EQ(ContainerTypesToXml(libs.ContainerTypes, true), ReadAll(DataFile("two.containertypes")));
  ReadFile(DataFile("sample.packagetypes"), empty, libs);
  EXPECT_EQ(libs.PackageTypes.Count(), 3);
  EXPECT_EQ(PackageTypesToXml(libs.PackageTypes), ReadAll(DataFile("sample.packagetypes")));
  // Reading libraries must not give the document a file name, or a later save could aim at the
  // library file.
  EXPECT_TRUE(empty.DocumentFileName.isEmpty());
}

// Wraps item elements into a complete plan. The default container is there because a plan without
// any gets one made for it, with unreferenced packages put into it; pass an empty string for
// containers to test that.
QByteArray Doc(const char *items,
               const char *containers = "<container id=\"c1\"><width>1</width></container>") {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quolt>") + containers + "<packinglist>" +
         items + "</packinglist></quolt>";
}

// "Must be on top" and the max. load on top go through a plan and the
// package type library; the limit is the item's last child, written only
// when set (0 included: not stackable).
TEST(Xml, TopmostAndLoadLimitRoundTrip) {
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  doc.PackingList[0]->MaxLoadOnTop = 50.5f;
  // 0 is a real limit and must be written, while the drum has none at all. So the XML holds two
  // limit elements for three items.
  doc.PackingList[1]->MaxLoadOnTop = 0;
  const QByteArray xml = DocumentToXml(doc);
  EXPECT_EQ(xml.count("<maxloadontop>"), 2);
  EXPECT_TRUE(xml.contains("</package>\r\n      <maxloadontop>50.5</maxloadontop>\r\n    </packinglistitem>"))
      << xml.toStdString();
  TDocument back;
  TLibraries libs;
  libs.ContainerTypes.CreateFactoryTypes();
  // Read under a name only, not from a file: ReadXml takes the bytes directly.
  ReadXml(xml, QStringLiteral("limits.quolt"), back, libs);
  ASSERT_EQ(back.PackingList.Count(), 3);
  EXPECT_EQ(back.PackingList[0]->MaxLoadOnTop, 50.5f);
  EXPECT_EQ(back.PackingList[1]->MaxLoadOnTop, 0);
  EXPECT_TRUE(back.PackingList[1]->HasFlag(TopMost));
  EXPECT_FALSE(back.PackingList[2]->HasLoadLimit());
  EXPECT_EQ(DocumentToXml(back), xml);

  TPackingList packageTypes;
  // Copies the descriptive fields without the packages, the way a package type library holds them;
  // the limit and the flags must come along.
  for (const TPackingListItem *item : doc.PackingList.List())
    (new TPackingListItem(&packageTypes))->AssignDescription(*item);
  const QByteArray library = PackageTypesToXml(packageTypes);
  TDocument empty;
  TLibraries read;
  ReadXml(library, QStringLiteral("x.packagetypes"), empty, read);
  ASSERT_EQ(read.PackageTypes.Count(), 3);
  EXPECT_EQ(read.PackageTypes[0]->MaxLoadOnTop, 50.5f);
  EXPECT_EQ(read.PackageTypes[1]->MaxLoadOnTop, 0);
  EXPECT_TRUE(read.PackageTypes[1]->HasFlag(TopMost));
  EXPECT_FALSE(read.PackageTypes[2]->HasLoadLimit());
  EXPECT_EQ(PackageTypesToXml(read.PackageTypes), library);

  // A negative limit, as a hand-written file might have, is no limit.
  TDocument odd;
  // Collects the text of the warnings given to the callback, the last argument of ReadXml.
  QStringList warnings;
  ReadXml(Doc("<packinglistitem><width>1</width><height>1</height><depth>1</depth>"
              "<maxloadontop>-3</maxloadontop></packinglistitem>"),
          QStringLiteral("odd.quolt"), odd, libs,
          [&](const QString &, const QString &text) { warnings << text; });
  ASSERT_EQ(odd.PackingList.Count(), 1);
  EXPECT_FALSE(odd.PackingList[0]->HasLoadLimit());
  // ... and said so, not dropped silently.
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains("1 item(s) have a negative max. load on top"))
      << warnings[0].toStdString();
}

// The stop follows the load limit and is written only when not 1; a package
// type never carries it; a stop outside 1..kStopCap is refused by line.
TEST(Xml, StopRoundTrip) {
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  const QByteArray without = DocumentToXml(doc);
  // All items of the sample have stop 1, so the element must be missing altogether.
  EXPECT_FALSE(without.contains("<stop>"));
  doc.PackingList[0]->MaxLoadOnTop = 20;
  doc.PackingList[0]->Stop = 3;
  // The highest stop allowed must still be accepted on reading, not only the values below it.
  doc.PackingList[2]->Stop = kStopCap;
  const QByteArray xml = DocumentToXml(doc);
  EXPECT_EQ(xml.count("<stop>"), 2);
  EXPECT_TRUE(
      xml.contains("<maxloadontop>20</maxloadontop>\r\n      <stop>3</stop>\r\n    </packinglistitem>"))
      << xml.toStdString();
  TDocument back;
  TLibraries libs;
  libs.ContainerTypes.CreateFactoryTypes();
  ReadXml(xml, QStringLiteral("stops.quolt"), back, libs);
  ASSERT_EQ(back.PackingList.Count(), 3);
  EXPECT_EQ(back.PackingList[0]->Stop, 3);
  // The pallet had no stop element, so 1 is what the reader fills in.
  EXPECT_EQ(back.PackingList[1]->Stop, 1);
  EXPECT_EQ(back.PackingList[2]->Stop, kStopCap);
  EXPECT_EQ(DocumentToXml(back), xml);

  TPackingList packageTypes;
  (new TPackingListItem(&packageTypes))->AssignDescription(*doc.PackingList[0]);
  EXPECT_FALSE(PackageTypesToXml(packageTypes).contains("<stop>"));
  TDocument empty;
  TLibraries read;
  // Swaps the empty packing list for a package type with a stop. It must be ignored, which leaves
  // the type at stop 1 instead of 4.
  ReadXml(Doc("").replace("<packinglist></packinglist>",
                          "<packagetype><width>1</width><height>1</height><depth>1</depth><stop>4</stop>"
                          "</packagetype>"),
          QStringLiteral("x.packagetypes"), empty, read);
  ASSERT_EQ(read.PackageTypes.Count(), 1);
  EXPECT_EQ(read.PackageTypes[0]->Stop, 1);

  // Below the range, above it, negative and no number at all. The 1000 counts on kStopCap being
  // lower than that.
  for (const char *bad : {"0", "1000", "-2", "two"}) {
    TDocument odd;
    const QByteArray text =
        Doc((std::string("<packinglistitem><width>1</width><height>1</height><depth>1</depth>"
                         "<stop>") +
             bad + "</stop></packinglistitem>")
                .c_str());
    EXPECT_THROW(ReadXml(text, QStringLiteral("odd.quolt"), odd, libs), EQuoltError) << bad;
  }
}

TEST(Xml, ReadingRules) {
  // Each case reads a fragment without an error and checks what came out. Most concern input that
  // is incomplete, odd or unknown but still has a defined meaning.
  struct Case {
    const char *name;
    QByteArray xml;
    std::function<void(const TDocument &, const TLibraries &)> check;
  } cases[] = {
      {"no weight", Doc("<packinglistitem><width>5</width></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Weight, 0); }},
      {"cylinder depth",
       Doc("<packinglistitem><width>5</width><depth>9</depth><shape>cylinder</shape></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Depth, 5); }},
      {"pallet base",
       Doc("<packinglistitem><shape>pallet</shape><baseheight>144.5</baseheight></packinglistitem>"),
       [](auto &d, auto &) {
         EXPECT_EQ(d.PackingList[0]->Shape, ShapePallet);
         EXPECT_EQ(d.PackingList[0]->BaseHeight, 144.5f);
       }},
      {"unknown shape", Doc("<packinglistitem><shape>pallet</shape><shape>sphere</shape></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Shape, ShapePallet); }},
      {"escaping and spaces",
       Doc("<packinglistitem><description>\n  a &lt;&amp;&gt;  b\tc  </description></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Description, "a <&> b c"); }},
      {"direction 0 and 7",
       Doc("<packinglistitem><package><direction>0</direction></package>"
           "<package><direction>7</direction></package><package><direction>6</direction></package>"
           "<package/></packinglistitem>"),
       [](auto &d, auto &) {
         // The file counts directions from 1, memory from 0: 6 is stored as 5. Values outside 1 to
         // 6, here 0 and 7, become 0. The last package names no container and stays unplaced,
         // although the plan has one.
         auto *i = d.PackingList[0];
         ASSERT_EQ(i->Quantity(), 4);
         EXPECT_EQ(i->Package(0)->Direction, 0);
         EXPECT_EQ(i->Package(1)->Direction, 0);
         EXPECT_EQ(i->Package(2)->Direction, 5);
         EXPECT_TRUE(i->Package(3)->IsUnplaced());
       }},
      {"unknown ref", Doc("<packinglistitem><package><container ref=\"c9\"/></package></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Package(0)->Container, nullptr); }},
      {"no containers", Doc("<packinglistitem><package/></packinglistitem>", ""),
       [](auto &d, auto &) {
         // A packing list without any container gets one made, and the package goes into it
         // without naming it.
         ASSERT_EQ(d.Containers.Count(), 1);
         EXPECT_EQ(d.Containers[0]->Description, "Container #1");
         EXPECT_EQ(d.PackingList[0]->Package(0)->Container, d.Containers[0]);
       }},
      {"flags only as empty elements",
       Doc("<packinglistitem><notilt></notilt><noturn/><topmost> </topmost><bottommost/></packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Flags, NoTurn | BottomMost); }},
      {"nested unknown elements",
       Doc("<packinglistitem><extra><width>7</width><deep><x/></deep></extra><width>3</width></"
           "packinglistitem>"),
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList[0]->Width, 3); }},
      {"goods inside and outside",
       Doc("<packinglistitem><dangerousgoods><imcoclass>3</imcoclass><unnumber>1203</unnumber></"
           "dangerousgoods><imcoclass_sub1>8</imcoclass_sub1></packinglistitem>"),
       [](auto &d, auto &) {
         // The goods elements are understood both inside <dangerousgoods> and directly below the
         // item, and the two places add up.
         EXPECT_EQ(d.PackingList[0]->IMDGClass, "3");
         EXPECT_EQ(d.PackingList[0]->UNNumber, "1203");
         EXPECT_EQ(d.PackingList[0]->IMDGSubClass1, "8");
       }},
      {"color index by position",
       Doc("<packinglistitem/><packinglistitem/><packinglistitem><colorindex>9</colorindex></"
           "packinglistitem>"),
       [](auto &d, auto &) {
         // Without a color index an item takes its position in the list, counted from 0, so the
         // second gets 1. A given index wins over the position.
         EXPECT_EQ(d.PackingList[1]->ColorIndex, 1);
         EXPECT_EQ(d.PackingList[2]->ColorIndex, 9);
       }},
      {"container numbers fall back to 0",
       Doc("", "<container id=\"c1\"><width>abc</width><height>7</height></container>"),
       [](auto &d, auto &) {
         // Container sizes that are no number are read as 0, unlike those of items, where the same
         // text is an error.
         EXPECT_EQ(d.Containers[0]->Width, 0);
         EXPECT_EQ(d.Containers[0]->Height, 7);
       }},
      {"library elements in a document",
       "<quolt><containertype><description>T</description><maxpayload>5</maxpayload></containertype>"
       "<containertype><description>T</description><maxload>5</maxload></containertype>"
       "<dangerousgoods><unnumber>1</unnumber><name>a</name></dangerousgoods>"
       "<dangerousgoods><unnumber>1</unnumber><name>b</name></dangerousgoods>"
       "<classsegregation><seg class1=\"3\" class2=\"8\">X</seg></classsegregation></quolt>",
       [](auto &, auto &l) {
         // <maxpayload> and <maxload> fill the same field, which makes the second type a duplicate
         // that is dropped. Of two goods with the same UN number the first one stays.
         ASSERT_EQ(l.ContainerTypes.Count(), 1);
         EXPECT_EQ(l.ContainerTypes[0]->MaxLoad, 5);
         ASSERT_EQ(l.DangerousGoodsTypes.Count(), 1);
         EXPECT_EQ(l.DangerousGoodsTypes[0]->Name, "a");
         EXPECT_EQ(l.Segregation.Lookup("3", "8"), "X");
       }},
      {"no root", "<other><packinglist><packinglistitem/></packinglist></other>",
       [](auto &d, auto &) { EXPECT_EQ(d.PackingList.Count(), 0); }},
  };
  // New document and libraries for each case, so that nothing read earlier can satisfy a check.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TDocument doc;
    TLibraries libs;
    ReadXml(c.xml, "x.xml", doc, libs);
    c.check(doc, libs);
  }
}

TEST(Xml, MalformedValuesStopReadingAndKeepWhatWasRead) {
  // The counts say what is left after the error. An item or package is in its list before its
  // values are read, so the one with the bad number is counted: two items when the second of three
  // is bad. A container type is added only once complete, so the bad second one leaves one.
  struct Case {
    const char *name;
    QByteArray xml;
    const char *message;
    int items, packages, types;
  } cases[] = {
      {"item number",
       Doc("<packinglistitem><width>5</width></packinglistitem><packinglistitem><width>1,5</width></"
           "packinglistitem><packinglistitem/>"),
       "'1,5' is not a valid floating point value", 2, 0, 0},
      {"package number",
       Doc("<packinglistitem><package/><package><position-x>nan</position-x></package></packinglistitem>"),
       "'nan' is not a valid floating point value", 1, 2, 0},
      {"integer", Doc("<packinglistitem><colorindex>2.5</colorindex></packinglistitem>"),
       "'2.5' is not a valid integer value", 1, 0, 0},
      {"direction", Doc("<packinglistitem><package><direction>x</direction></package></packinglistitem>"),
       "'x' is not a valid integer value", 1, 1, 0},
      {"container type",
       "<quolt><containertype><width>1</width></containertype><containertype><height>inf</height></"
       "containertype></quolt>",
       "'inf' is not a valid floating point value", 0, 0, 1},
      {"huge container", Doc("<packinglistitem/>", "<container><width>1e7</width></container>"),
       "the width must lie between 0 and 1000 m", 0, 0, 0},
      {"huge type", "<quolt><containertype><length>3e38</length></containertype></quolt>",
       "the length must lie between 0 and 1000 m", 0, 0, 0},
      {"limit too small to hold",
       Doc("<packinglistitem><maxloadontop>1e-50</maxloadontop></packinglistitem>"),
       "'1e-50' is too small a max. load on top (0 is \"not stackable\") (element <maxloadontop>", 1, 0, 0},
      {"long number",
       Doc(("<packinglistitem><width>" + std::string(400, '1') + "</width></packinglistitem>").c_str()),
       "'1111111111111111111111111111111111111111\u2026' is not a valid floating point value", 1, 0, 0},
      {"broken xml", Doc("<packinglistitem><width>5</width></packinglistitem><packinglistitem>"), "XML error",
       2, 0, 0},
  };
  // The size limits are stated in metres but the file holds millimetres: a width of 1e7 is 10000 m
  // and above the 1000 m allowed. A load limit of 1e-50 would become 0 as a float and so turn into
  // "not stackable", which is why it is refused.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TDocument doc;
    TLibraries libs;
    try {
      ReadXml(c.xml, "x.quolt", doc, libs);
      ADD_FAILURE() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
    }
    EXPECT_EQ(doc.PackingList.Count(), c.items);
    EXPECT_EQ(doc.PackingList.PackageCount(), c.packages);
    EXPECT_EQ(libs.ContainerTypes.Count(), c.types);
    // The document must not take the name of a file that was read only in part, or saving would
    // replace the full file with the part.
    EXPECT_TRUE(doc.DocumentFileName.isEmpty());
  }
}

TEST(Xml, WritingRenumbersContainersAfterRemoval) {
  TDocument doc;
  TContainerTypes types;
  types.CreateFactoryTypes();
  TContainer *a = AddContainer(doc.Containers, types, "");
  TContainer *b = AddContainer(doc.Containers, types, "");
  auto *item = new TPackingListItem(&doc.PackingList);
  item->Width = item->Height = item->Depth = 100;
  Place(item, a, 0, 0, 0, 0);
  Place(item, b, 0, 0, 0, 0);
  // The first write numbers the containers c1 and c2. After the removal the second one must become
  // c1, both in its own element and in the reference of its package.
  DocumentToXml(doc);
  RemoveContainer(doc.Containers, doc.PackingList, a);
  const QByteArray xml = DocumentToXml(doc);
  EXPECT_TRUE(xml.contains("<container id=\"c1\">"));
  EXPECT_TRUE(xml.contains("<container ref=\"c1\" />"));
  // Searches the whole text, so an old id left in any place is found.
  EXPECT_FALSE(xml.contains("c2"));
}

TEST(Xml, FailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plan.quolt");
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  WriteDocument(doc, path);
  EXPECT_EQ(doc.DocumentFileName, path);
  const QByteArray before = ReadAll(path);
  // The folder loses its write permission while plan.quolt keeps its own. The save is expected to
  // fail all the same, so it must not fall back to overwriting the file in place.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  doc.PackingList[0]->Description = "changed";
  // Some users, such as root, can write regardless of the permissions, and the save would then
  // succeed. Creating a file as a trial finds that out.
  if (QFile(dir.filePath("probe")).open(QIODevice::WriteOnly)) {
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  EXPECT_THROW(WriteDocument(doc, path), EQuoltError);
  // Write permission has to be back before the temporary folder is removed at the end of the test,
  // as its files could not be deleted otherwise.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(ReadAll(path), before);
}

TEST(Xml, FailedSaveNamesTheFileAndKeepsTheFileName) {
  QTemporaryDir dir;
  TDocument doc;
  TContainerTypes types;
  BuildSample(doc, types);
  doc.DocumentFileName = "old.quolt";
  // The folders in between do not exist, and saving is expected to fail rather than create them.
  const QString path = dir.filePath("no/such/folder/plan.quolt");
  try {
    WriteDocument(doc, path);
    ADD_FAILURE() << "no error";
  } catch (const EQuoltError &e) {
    EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
  }
  // The name changes only after a successful save, so the document still belongs to the file that
  // really holds it.
  EXPECT_EQ(doc.DocumentFileName, "old.quolt");
}

// The first item has a width of 0 and no height or depth, yet it gives one warning, not three. It
// stays in the list so that its size can be filled in later.
TEST(Xml, ItemsWithoutLoadableSizeAreKeptAndNamed) {
  TDocument doc;
  TLibraries libs;
  QStringList warnings;
  ReadXml(Doc("<packinglistitem><description>No size</description><width>0</width></packinglistitem>"
              "<packinglistitem><width>100</width><height>100</height><depth>100</depth></packinglistitem>"),
          "x.quolt", doc, libs, [&](const QString &, const QString &text) { warnings << text; });
  EXPECT_EQ(doc.PackingList.Count(), 2);
  ASSERT_EQ(warnings.size(), 1);
  // Compares the start only, which leaves the rest of the text free to change.
  EXPECT_TRUE(warnings[0].startsWith(
      "1 item(s) have a size that is missing or below 0.5 mm (the first: \"No size\")"))
      << warnings[0].toStdString();
}

// Open refuses plans above its bound, so Save must not write one.
TEST(Xml, APlanOpenWouldRefuseIsNotSaved) {
  QTemporaryDir dir;
  TDocument doc;
  auto *item = new TPackingListItem(&doc.PackingList);
  // The description alone takes MaxDocumentBytes, one byte for each letter, so the elements around
  // it push the plan over the bound.
  item->Description = QString(MaxDocumentBytes, QLatin1Char('x'));
  const QString path = dir.filePath("plan.quolt");
  try {
    WriteDocument(doc, path);
    ADD_FAILURE() << "no error";
  } catch (const EQuoltError &e) {
    // The failure output is cut to 200 characters, in case the message carries the huge text.
    EXPECT_TRUE(e.Message().contains("may have to be opened again")) << e.Message().left(200).toStdString();
  }
  // The refusal must come before anything is created at the target path.
  EXPECT_FALSE(QFile::exists(path));
}

TEST(Xml, MissingFileIsIgnoredAndWhatIsNoFileIsRefused) {
  TDocument doc;
  TLibraries libs;
  // A path that does not exist is passed over silently, while the cases below exist but are no
  // readable plan and must throw.
  EXPECT_NO_THROW(ReadFile("/nonexistent/plan.quolt", doc, libs));
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe.quolt");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // Opening for writing creates the file, and the temporary QFile closes it again at the end of
  // the statement, leaving it at 0 bytes.
  QFile(dir.filePath("empty.quolt")).open(QIODevice::WriteOnly);
  // Devices would deliver endless data and a pipe without a writer would block.
  const struct {
    QString file;
    const char *reason;
  } cases[] = {{dir.path(), "it is a folder"},
               {"/dev/zero", "not a regular file"},
               {fifo, "not a regular file"},
               {dir.filePath("empty.quolt"), "the file is empty"}};
  for (const auto &c : cases) {
    try {
      ReadFile(c.file, doc, libs);
      ADD_FAILURE() << "no error for " << c.file.toStdString();
    } catch (const EQuoltError &e) {
      // Both the path and the reason are needed, so that a user opening several files can tell
      // which one failed and why.
      EXPECT_TRUE(e.Message().contains(c.file) && e.Message().contains(c.reason))
          << e.Message().toStdString();
    }
  }
}

TEST(Xml, NumberErrorsNameTheFileElementAndLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plan.quolt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The weight stands on the fourth line, after <quolt>, <packinglist> and <packinglistitem>,
  // which is the line number expected in the message.
  f.write("<quolt>\n<packinglist>\n<packinglistitem>\n<weight>18,5 "
          "kg</weight>\n</packinglistitem>\n</packinglist>\n</quolt>\n");
  // Closing writes out the buffered text; ReadFile opens the path on its own and could otherwise
  // find the file empty.
  f.close();
  TDocument doc;
  TLibraries libs;
  try {
    ReadFile(path, doc, libs);
    ADD_FAILURE() << "no error";
  } catch (const EQuoltError &e) {
    // The wrong value, with its unit, is quoted in full, so that it can be searched for in the
    // file.
    for (const QString &part : {path, QStringLiteral("'18,5 kg' is not a valid floating point value"),
                                QStringLiteral("<weight>"), QStringLiteral("line 4")})
      EXPECT_TRUE(e.Message().contains(part)) << e.Message().toStdString();
  }
}

// Out-of-range integers read as the field's fallback, never as arithmetic on
// the raw value; numbers beyond int are a reading error.
TEST(Xml, ExtremeIntegersInEveryIntegerField) {
  // One text is tried as color index and as direction at once. The color index takes any int as it
  // is, while a direction outside 1 to 6 becomes 0. The lowest int is written as -2147483647 - 1
  // because 2147483648 alone does not fit an int.
  struct Case {
    const char *text;
    int direction;  // read direction, -1: error
    int colorIndex; // stored as read
  } cases[] = {{"-2147483648", 0, -2147483647 - 1},
               {"2147483647", 0, 2147483647},
               {"0", 0, 0},
               {"1", 0, 1},
               {"6", 5, 6},
               {"7", 0, 7},
               {"-1", 0, -1},
               {"2147483648", -1, 0},
               {"-99999999999", -1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const QByteArray v(c.text);
    // The same item is read as part of a plan and as a package type, so both ways must treat the
    // numbers alike.
    for (const char *root : {"packinglistitem", "packagetype"}) {
      TDocument doc;
      TLibraries libs;
      const QByteArray item = QByteArray("<") + root + "><colorindex>" + v +
                              "</colorindex><package><direction>" + v + "</direction></package></" + root +
                              ">";
      // A package type stands directly below the root, whereas an item needs the packing list that
      // Doc puts around it.
      const QByteArray xml =
          QByteArray(root) == "packagetype" ? "<quolt>" + item + "</quolt>" : Doc(item.constData());
      // Only a reference to the list that will be filled; it is still empty here and is looked at
      // after reading.
      const TPackingList &list = QByteArray(root) == "packagetype" ? libs.PackageTypes : doc.PackingList;
      if (c.direction < 0) {
        EXPECT_THROW(ReadXml(xml, "x.quolt", doc, libs), EQuoltError);
        continue;
      }
      ASSERT_NO_THROW(ReadXml(xml, "x.quolt", doc, libs));
      ASSERT_EQ(list.Count(), 1);
      EXPECT_EQ(list[0]->ColorIndex, c.colorIndex);
      // The direction can be checked only where the package was kept, and a package type need not
      // keep any.
      if (list[0]->Count() == 1) {
        EXPECT_EQ(list[0]->Items()[0]->Direction, c.direction);
      }
    }
  }
}

// Several files into one plan: every package stays in the container its own
// file named, even when both files call their containers c1.
TEST(Xml, SecondFileKeepsTheFirstFilesPackagesWhereTheyAre) {
  // The same text is read twice on purpose: the ids are equal, so looking up c1 among all
  // containers of the document could pick the wrong one.
  const QByteArray plan =
      "<quolt><container id=\"c1\"><width>2330</width><height>2356</height><length>5918</length>"
      "</container><packinglist><packinglistitem><width>1000</width><height>1000</height>"
      "<depth>1000</depth><package><position-x>0</position-x><container ref=\"c1\"/></package>"
      "<package><position-x>1000</position-x><container ref=\"c1\"/></package>"
      "</packinglistitem></packinglist></quolt>";
  TDocument doc;
  TLibraries libs;
  ReadXml(plan, "a.quolt", doc, libs);
  // Reading adds to the document instead of replacing it. The second file brings its own container
  // and item, so item 1 belongs to container 1.
  ReadXml(plan, "b.quolt", doc, libs);
  ASSERT_EQ(doc.Containers.Count(), 2);
  ASSERT_EQ(doc.PackingList.Count(), 2);
  for (int i = 0; i < 2; ++i)
    for (const TPackage *p : doc.PackingList[i]->Items())
      EXPECT_EQ(p->Container, doc.Containers[i]) << "item " << i;
  // A bare packing list read afterwards still finds nothing to be put in.
  ReadXml(Doc("<packinglistitem><package/></packinglistitem>", ""), "c.quolt", doc, libs);
  // The document already has containers, so none is made up for this list, unlike with a plan that
  // starts out empty. The package stays unplaced rather than landing in a container of another
  // file.
  EXPECT_EQ(doc.PackingList[2]->Items()[0]->Container, nullptr);
  EXPECT_EQ(doc.PackingList[0]->Items()[0]->Container, doc.Containers[0]);
}

} // namespace
