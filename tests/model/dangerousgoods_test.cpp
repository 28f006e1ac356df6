/*
 * Fills small segregation tables by hand and checks what is derived from them: single cells,
 * warnings about unequal mirror cells, whether two items may go together, and the compatibility
 * list of a goods type. Where several classes meet, the stricter code decides, and
 * MergeSegregationCodes sets that order. The last test looks up goods by UN number and icons by
 * class.
 */
#include "model/dangerousgoods.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(Segregation, AsymmetricPairsWarnOnceEach) {
  TDangerousGoodsSegregation table;
  // Only 8 and 9 have equal cells both ways. 1.1 and 3 hold "4" and "2", and 4.1 and 5.1 have one
  // cell alone, so two pairs are reported, each under the class order first added.
  table.Add("1.1", "3", "4");
  table.Add("3", "1.1", "2");
  table.Add("8", "9", "X");
  table.Add("9", "8", "X");
  table.Add("4.1", "5.1", "1"); // no mirror cell at all
  QStringList warnings;
  table.CheckSymmetry([&](const QString &caption, const QString &text) {
    EXPECT_EQ(caption, "Warning!");
    warnings << text;
  });
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_EQ(warnings[0], "Dangerous Goods Segregation Table has a mismatch on IMDG Classes 1.1 and 3");
  EXPECT_EQ(warnings[1], "Dangerous Goods Segregation Table has a mismatch on IMDG Classes 4.1 and 5.1");
  // A lookup keeps its direction: it returns the cell of 3 against 1.1, not the "4" of the mirror
  // cell.
  EXPECT_EQ(table.Lookup("3", "1.1"), "2");
}

// A hostile table of thousands of mismatches gives a bounded number of warnings.
TEST(Segregation, ManyMismatchesAreSummed) {
  TDangerousGoodsSegregation table;
  for (int i = 0; i < 20000; ++i)
    table.Add(QString::number(i), QStringLiteral("x"), QStringLiteral("1"));
  table.Add(QStringLiteral("0"), QStringLiteral("x"),
            QStringLiteral("4")); // a later duplicate: the first counts
  EXPECT_EQ(table.Lookup("0", "x"), "1");
  QStringList warnings;
  table.CheckSymmetry([&](const QString &, const QString &text) { warnings << text; });
  // The 20000 cells have no mirror. Twenty are reported singly and the one extra warning gives the
  // number of the rest, 20000 - 20 = 19980; the duplicate cell adds nothing to it.
  ASSERT_EQ(warnings.size(), TDangerousGoodsSegregation::MaxSymmetryWarnings + 1);
  EXPECT_EQ(warnings.last(), "Dangerous Goods Segregation Table has 19980 more mismatches.");
}

TEST(Segregation, ItemCompatibility) {
  // Item b is always class 8. "X" and a missing cell let the two go together, a number or "(*)"
  // does not. The subclass counts as well: 3 against 8 is "X", but 6.1 against 8 is "2", so that
  // pair fails. An item without a class is compatible.
  struct Case {
    const char *cell; // code of ("3","8"), nullptr for none; ("6.1","8") is always "2"
    const char *aClass, *aSub;
    bool compatible;
  } cases[] = {{"X", "3", "", true},     {"2", "3", "", false},   {nullptr, "3", "", true},
               {"X", "3", "6.1", false}, {nullptr, "", "", true}, {"(*)", "3", "", false}};
  for (const Case &c : cases) {
    TDangerousGoodsSegregation table;
    if (c.cell)
      table.Add("3", "8", c.cell);
    table.Add("6.1", "8", "2");
    TPackingList list;
    auto *a = new TPackingListItem(&list);
    auto *b = new TPackingListItem(&list);
    a->IMDGClass = c.aClass;
    a->IMDGSubClass1 = c.aSub;
    b->IMDGClass = "8";
    EXPECT_EQ(AreSegregationCompatible(a, b, table), c.compatible) << (c.cell ? c.cell : "none") << c.aSub;
    EXPECT_TRUE(AreSegregationCompatible(a, a, table));
  }
}

// An empty code gives way to any other, "X" to a number, a lower number to a higher one, and "(*)"
// beats even "4". The order of the arguments makes no difference.
TEST(Segregation, MergeKeepsTheStricterCode) {
  const char *cases[][3] = {{"2", "4", "4"}, {"X", "1", "1"},     {"(*)", "4", "(*)"}, {"3", "", "3"},
                            {"", "X", "X"},  {"4", "(*)", "(*)"}, {"3", "3", "3"},     {"1", "X", "1"}};
  for (auto &c : cases)
    EXPECT_EQ(MergeSegregationCodes(c[0], c[1]), c[2]) << c[0] << "+" << c[1];
  // An unknown code has no rank, so it throws instead of passing as lenient or strict.
  EXPECT_THROW(MergeSegregationCodes("Y", "2"), EQuoltError);
}

TEST(Segregation, CompatibilitySummaryOfAGroupLetterClass) {
  TDangerousGoodsSegregation table;
  table.Add("1.4", "3", "2");
  table.Add("3", "1.4", "2");
  table.Add("1.4", "8", "X");
  table.Add("6.1", "8", "1");
  table.Add("1.4", "6.1", "4");
  TDangerousGoodsType t;
  t.IMDGClass = "1.4S";
  t.IMDGSubClass1 = "6.1";
  // The table knows 1.4 but not 1.4S, so the group letter has to be dropped for the lookup. The
  // codes of class and subclass are then merged for each class they meet.
  t.BuildCompatibility(table);
  const TCompatibilityList &list = *t.Compatibility;
  EXPECT_EQ(list.Get("3"), "2");
  EXPECT_EQ(list.Get("8"), "1"); // "X" from 1.4, "1" from 6.1: the stricter wins
  EXPECT_EQ(list.Get("6.1"), "4");
  // Strictly ascending also means that no class is listed twice.
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LT(list[i - 1].Class.toLatin1(), list[i].Class.toLatin1());
}

TEST(DangerousGoods, FindAndDuplicatesAndIcons) {
  TDangerousGoodsTypes types;
  auto a = std::make_unique<TDangerousGoodsType>();
  a->UNNumber = "1203";
  a->Name = "first";
  types.Add(std::move(a));
  TDangerousGoodsType dup;
  // Only the number is set: a duplicate is recognised although its name differs from "first".
  dup.UNNumber = "1203";
  EXPECT_TRUE(types.IsDuplicate(dup));
  EXPECT_EQ(types.FindByUNNumber("1203")->Name, "first");
  EXPECT_EQ(types.FindByUNNumber("9999"), nullptr);
  EXPECT_EQ(IMDGClassIcon("1.1"), 0);
  EXPECT_EQ(IMDGClassIcon("3"), 9);
  EXPECT_EQ(IMDGClassIcon("9"), 19);
  EXPECT_EQ(IMDGClassIcon("1.4S"), -1);
  EXPECT_EQ(IMDGClassIcon(""), -1);
}

} // namespace
