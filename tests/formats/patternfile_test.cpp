/*
 * Checks the reader of binary packing patterns against files assembled in memory by TPtnBuilder.
 * ReadPatternBytes fills a document with one container and, for each block of equal packages, an
 * item with its packages already placed. Sizes and positions are in centimetres in the file and in
 * millimetres in the document. The tests go from a plain grid through turned packages and shared
 * items to broken input, where an EQuoltError ends the reading.
 */
#include "formats/filekinds.h"
#include "formats/patternfile.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "ptnbuilder.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

using TBlock = TPtnBuilder::TBlock;

TPtnBuilder Pattern() {
  // The chained calls return a reference to the temporary, so the builder is moved out and
  // returned by value; a returned reference would dangle. End is left to the tests, which append
  // their blocks first.
  return std::move(TPtnBuilder().Name("Box 20").Container(590, 235, 239));
}

TEST(PatternFile, ContainerAndABlockGrid) {
  TBlock b;
  b.Depth = 30, b.Width = 100, b.Height = 50, b.Weight = 12.5f; // cm
  b.Nx = 2, b.Ny = 3, b.Nz = 4, b.X = 1, b.Y = 2, b.Z = 3;
  TDocument doc;
  // The single byte E9 must come out as é, so names are not read as UTF-8.
  ReadPatternBytes(Pattern().Block("Caf\xe9", b).End().Bytes, doc);
  ASSERT_EQ(doc.Containers.Count(), 1);
  const TContainer &c = *doc.Containers[0];
  EXPECT_EQ(c.Description, QStringLiteral("Box 20"));
  EXPECT_TRUE(c.TypeName.isEmpty());
  EXPECT_FLOAT_EQ(c.Length, 5900);
  EXPECT_FLOAT_EQ(c.Width, 2350);
  EXPECT_FLOAT_EQ(c.Height, 2390);
  ASSERT_EQ(doc.PackingList.Count(), 1);
  const TPackingListItem &item = *doc.PackingList[0];
  EXPECT_EQ(item.Description, QStringLiteral("Caf\u00e9"));
  EXPECT_FLOAT_EQ(item.Width, 1000);
  EXPECT_FLOAT_EQ(item.Height, 500);
  EXPECT_FLOAT_EQ(item.Depth, 300);
  EXPECT_FLOAT_EQ(item.Weight, 12.5f);
  EXPECT_EQ(item.Flags, 0);
  // One package for each grid place: 2 x 3 x 4.
  ASSERT_EQ(item.Quantity(), 24);
  // Loops run x outermost, z innermost.
  const TPackage &last = *item.Package(23);
  EXPECT_EQ(last.Container, &c);
  // The last package has the grid indices 1, 2 and 3. Each index is multiplied by the package's
  // size along that axis in mm, and the block's own position is added.
  EXPECT_FLOAT_EQ(last.X, 1000 + 10);
  EXPECT_FLOAT_EQ(last.Y, 2 * 500 + 20);
  EXPECT_FLOAT_EQ(last.Z, 3 * 300 + 30);
  // The second package is one step along z, which shows that z is the innermost loop.
  EXPECT_FLOAT_EQ(item.Package(1)->Z, 300 + 30);
}

TEST(PatternFile, OrientationCodesAndTheTiltRule) {
  // A tilt of exactly 65535 forbids tilting; 65534 is an ordinary value and changes nothing. With
  // the ban, orientations that would tip the package fall back to an upright one: code 4 gives
  // direction 0 instead of 3, code 6 gives 1 instead of 4.
  struct TCase {
    quint16 code;
    qint32 tilt;
    int direction;
  } cases[] = {{0, 0, 0},     {1, 0, 1},     {2, 0, 0},     {3, 0, 2},     {4, 0, 3},
               {5, 0, 5},     {6, 0, 4},     {7, 0, 0},     {4, 65535, 0}, {3, 65535, 0},
               {6, 65535, 1}, {1, 65535, 1}, {5, 65535, 0}, {4, 65534, 3}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " tilt " << c.tilt);
    TBlock b;
    b.Depth = 30, b.Width = 100, b.Height = 50, b.Orientation = c.code, b.Tilt = c.tilt,
    b.Nx = b.Ny = b.Nz = 2;
    TDocument doc;
    ReadPatternBytes(Pattern().Block("x", b).Bytes, doc); // the file may end without the 0
    const TPackingListItem &item = *doc.PackingList[0];
    EXPECT_EQ(item.HasFlag(NoTilt), c.tilt == 65535);
    const TPackage &p = *item.Package(7);
    EXPECT_EQ(p.Direction, c.direction);
    // In a grid of 2 x 2 x 2 starting at 0, package 7 is one step out on every axis. Its position
    // must equal the extents of the turned package, not the sizes stored in the block.
    EXPECT_FLOAT_EQ(p.X, p.ExtentX());
    EXPECT_FLOAT_EQ(p.Y, p.ExtentY());
    EXPECT_FLOAT_EQ(p.Z, p.ExtentZ());
    if (c.direction == 3) { // 1000 x 500 x 300 mm stood on its side
      EXPECT_FLOAT_EQ(p.ExtentX(), 500);
      EXPECT_FLOAT_EQ(p.ExtentY(), 1000);
      EXPECT_FLOAT_EQ(p.ExtentZ(), 300);
    }
  }
}

TEST(PatternFile, BlocksShareAnItemOnlyWhenTheyAgree) {
  TBlock b;
  TBlock other = b;
  other.Item = 1, other.Height = 40; // differs: must not reshape item 1
  TBlock beyond = b;
  // No item 9 exists when this block is read, and 0 names no item at all, so both blocks get a new
  // item of their own.
  beyond.Item = 9;
  TBlock zero = b;
  zero.Item = 0;
  TDocument doc;
  ReadPatternBytes(
      Pattern().Block("A", b).Block("A", b).Block("A", other).Block("B", beyond).Block("C", zero).End().Bytes,
      doc);
  ASSERT_EQ(doc.PackingList.Count(), 4);
  // Five blocks give four items: the two equal ones are joined into one item with two packages.
  EXPECT_EQ(doc.PackingList[0]->Quantity(), 2);
  EXPECT_FLOAT_EQ(doc.PackingList[0]->Height, 300);
  EXPECT_EQ(doc.PackingList[1]->Description, QStringLiteral("A"));
  EXPECT_FLOAT_EQ(doc.PackingList[1]->Height, 400);
  EXPECT_EQ(doc.PackingList[2]->Description, QStringLiteral("B"));
  EXPECT_EQ(doc.PackingList[3]->Description, QStringLiteral("C"));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(doc.PackingList[i]->ColorIndex, i);
}

// Hostile and broken files: a clear error, what was read before stays.
TEST(PatternFile, BadFilesStopWithAnError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TBlock good, huge, nanSize, negative, nanPosition, empty;
  // The product is about 2.8e14, far beyond 32 bits, so the cap must be checked without overflow
  // and before packages are created.
  huge.Nx = huge.Ny = huge.Nz = 65535;
  empty.Nx = empty.Ny = 65535, empty.Nz = 0; // no packages, and no time spent on them either
  nanSize.Width = nan;
  negative.Depth = -1;
  nanPosition.Y = std::numeric_limits<float>::infinity();
  // Cutting 5 bytes off takes the closing word of 2 bytes and 3 bytes of the second block, so only
  // the first block is complete.
  const QByteArray whole = Pattern().Block("ok", good).Block("ok", good).End().Bytes;
  struct TCase {
    const char *name;
    QByteArray bytes;
    int packages;
    const char *message;
  } cases[] = {
      {"counts", Pattern().Block("ok", good).Block("none", empty).Block("big", huge).Bytes, 1, "100000"},
      {"nan size", Pattern().Block("ok", good).Block("nan", nanSize).Bytes, 1, "package width"},
      {"negative size", Pattern().Block("ok", good).Block("neg", negative).Bytes, 1, "package depth"},
      {"infinite position", Pattern().Block("ok", good).Block("inf", nanPosition).Bytes, 1, "block position"},
      {"truncated", whole.left(whole.size() - 5), 1, "ends in the middle"},
      {"no container", QByteArray("\x02\x00", 2), 0, "ends in the middle"},
      {"empty container", TPtnBuilder().Name("").Container(0, 235, 239).Bytes, 0, "container length"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TDocument doc;
    try {
      ReadPatternBytes(c.bytes, doc);
      FAIL() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
    // Counts what was read before the error: the good first block stays, and the failing block
    // leaves no packages behind.
    EXPECT_EQ(doc.PackingList.PackageCount(), c.packages);
  }
}

// Through the reader by kind: the error names the file and the containers
// still meet the library.
TEST(PatternFile, ReadByKindNamesTheFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("load.PTN"));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Ten bytes hold the name with its length, 8 bytes, and half of the container's length, so the
  // file ends inside a number.
  f.write(Pattern().Bytes.left(10));
  f.close();
  EXPECT_TRUE(IsForeignKind(name));
  EXPECT_FALSE(IsForeignKind(QStringLiteral("load.quolt")));
  TDocument doc;
  TLibraries libraries;
  try {
    ReadDocumentByKind(name, doc, libraries);
    FAIL() << "no error";
  } catch (const EQuoltError &e) {
    EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
  }
}

} // namespace
