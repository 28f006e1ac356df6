#include "formats/patternlist.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/packagecap.h"
#include "model/xmlreader.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

QByteArray Fixture() {
  return ReadWholeFile(QStringLiteral(QUOLT_TEST_DATA "/list.0ll"), 1 << 20);
}

// The same list with LF line ends reads the same.
class PatternListTest : public ::testing::TestWithParam<bool> {};

TEST_P(PatternListTest, ReadsItemsAndTheDeclaredContainers) {
  QByteArray bytes = Fixture();
  if (GetParam())
    bytes.replace("\r\n", "\n");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // "." whatever the locale
  TDocument doc;
  ReadPatternListBytes(bytes, doc);
  QLocale::setDefault(QLocale::c());

  ASSERT_EQ(doc.PackingList.Count(), 3);
  const TPackingListItem &crate = *doc.PackingList[0];
  EXPECT_EQ(crate.Description, QStringLiteral("Crate Caf\u00e9 \u20ac"));
  EXPECT_EQ(crate.ColorIndex, 3);
  EXPECT_EQ(crate.Quantity(), 2);
  EXPECT_FLOAT_EQ(crate.Depth, 1200.5f);
  EXPECT_FLOAT_EQ(crate.Width, 800);
  EXPECT_FLOAT_EQ(crate.Height, 1000);
  EXPECT_FLOAT_EQ(crate.Weight, 250.25f);
  EXPECT_TRUE(crate.AllUnplaced());
  EXPECT_EQ(crate.Package(0)->Container, nullptr);

  // Width 0: a cylinder as wide as it is deep; blank and unreadable fields
  // take their defaults.
  const TPackingListItem &drum = *doc.PackingList[1];
  EXPECT_EQ(drum.Shape, ShapeCylinder);
  EXPECT_FLOAT_EQ(drum.Width, 600);
  EXPECT_EQ(drum.ColorIndex, 1);
  EXPECT_EQ(drum.Quantity(), 1);
  EXPECT_FLOAT_EQ(drum.Weight, 0);

  const TPackingListItem &flat = *doc.PackingList[2];
  EXPECT_FLOAT_EQ(flat.Depth, 1);
  EXPECT_FLOAT_EQ(flat.Height, 1);
  EXPECT_EQ(flat.Shape, ShapeBox);

  // Two declared, three listed.
  ASSERT_EQ(doc.Containers.Count(), 2);
  EXPECT_EQ(doc.Containers[0]->TypeName, QStringLiteral("20' Standard"));
  EXPECT_EQ(doc.Containers[0]->Description, QStringLiteral("C1"));
  EXPECT_FLOAT_EQ(doc.Containers[1]->Length, 12032);
  EXPECT_FLOAT_EQ(doc.Containers[1]->Width, 2352);
  EXPECT_FLOAT_EQ(doc.Containers[1]->Height, 2393);
  EXPECT_FLOAT_EQ(doc.Containers[1]->MaxLoad, 26700);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, PatternListTest, ::testing::Values(false, true));

// A broken container line or a quantity past the cap stops with an error
// naming the line; the items read before stay.
TEST(PatternList, BadInputStopsWithWhatWasReadKept) {
  struct TCase {
    const char *from, *to, *message;
  } cases[] = {
      {"     2352     2393                 28230", "     2352      abc                 28230", "line 16"},
      {"     2352     2393                 28230", "     2352        0                 28230", "line 16"},
      {"     2352     2393                 28230", "     2352      nan                 28230", "line 16"},
      {"    2   1200.5", "99999   1200.5", "line 5"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.to);
    QByteArray bytes = Fixture();
    ASSERT_TRUE(bytes.contains(c.from));
    bytes.replace(c.from, c.to);
    TDocument doc;
    // One item exists already, so the cap is passed by the sum.
    new TPackingListItem(&doc.PackingList);
    doc.PackingList[0]->SetQuantity(kPackageCap - 1000);
    try {
      ReadPatternListBytes(bytes, doc);
      FAIL() << "no error";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
    EXPECT_LE(doc.PackingList.PackageCount(), kPackageCap);
    EXPECT_EQ(doc.Containers.Count(), 0);
  }

  // Items without packages count too.
  const QByteArray pair = "             x\n           0\n";
  TDocument doc;
  EXPECT_THROW(ReadPatternListBytes("HEAD\n\n" + pair.repeated(kPackageCap + 1), doc), EQuoltError);
  EXPECT_EQ(doc.PackingList.Count(), kPackageCap);
  EXPECT_EQ(doc.PackingList.PackageCount(), 0);

  // Containers too, whatever count the list declares.
  const QByteArray container =
      "  20' Standard                C1       5898     2352     2393                 28230\n";
  TDocument many;
  EXPECT_THROW(ReadPatternListBytes("HEAD\n\n\n\n\n" + QByteArray::number(kPackageCap + 1) + "\n" +
                                        container.repeated(kPackageCap + 1),
                                    many),
               EQuoltError);
  EXPECT_EQ(many.Containers.Count(), kPackageCap);
}

} // namespace
