/*
 * Checks the conversion of lengths, volumes and weights to text and of typed lengths and weights
 * back to numbers. Values are held in millimetres, cubic millimetres and kilograms, whatever unit
 * is displayed. The current units and the default locale are global: the fixture sets them before
 * each test, and the parsers take the current unit for a number typed without one. Formatters
 * answer a bad code or value with an empty text, parsers answer unreadable input with the fallback
 * given as second argument.
 */
#include "settings/units.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Decimal point "." and the metric defaults; the current units are restored afterwards.
class UnitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    LengthUnit = 1;
    VolumeUnit = 2;
    WeightUnit = 1;
  }
  // Undoes a locale changed by a test; the units get their defaults again in the next SetUp.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The value is in mm, mm³ or kg, depending on the function the table is for.
struct TFormatCase {
  int unit;
  double value;
  const char *expected;
};

TEST_F(UnitsTest, OneMetreInEveryLengthUnit) {
  // 1000 mm are 39.37 in. Code 4 rounds to sixteenths: 0.37 x 16 = 5.9, so 6/16 = 3/8. Code 6
  // rounds feet to twelfths: 3.281 ft leave 0.281 x 12 = 3.4, so 3/12 = 1/4. Codes 7 and 8 take 36
  // in off as 3 feet and write the remaining 3.37 in as decimal or fraction.
  const TFormatCase cases[] = {{0, 1000, "1000 mm"},  {1, 1000, "100 cm"},     {2, 1000, "1 m"},
                               {3, 1000, "39.37 in"}, {4, 1000, "39 3/8 in"},  {5, 1000, "3.28 ft"},
                               {6, 1000, "3 1/4 ft"}, {7, 1000, "3' 3.37 in"}, {8, 1000, "3' 3 3/8 in"}};
  for (const auto &c : cases)
    EXPECT_EQ(FormatLength(c.unit, true, c.value), QString::fromUtf8(c.expected)) << "unit " << c.unit;
  // With false the unit is left out, along with the blank before it.
  EXPECT_EQ(FormatLength(2, false, 1000), QStringLiteral("1"));
}

TEST_F(UnitsTest, OneCubicMetreInEveryVolumeUnit) {
  // Large values are written out in full, without exponent or group separators.
  const TFormatCase cases[] = {{0, 1e9, "1000000000 mm³"},
                               {1, 1e9, "1000000 cm³"},
                               {2, 1e9, "1 m³"},
                               {3, 1e9, "61023.74 cu.in."},
                               {4, 1e9, "35.31 cu.ft."}};
  for (const auto &c : cases)
    EXPECT_EQ(FormatVolume(c.unit, true, c.value), QString::fromUtf8(c.expected)) << "unit " << c.unit;
  EXPECT_EQ(VolumeSuffix(0), QString(QStringLiteral(" mm") + QChar(0xB3)));
}

TEST_F(UnitsTest, OneKilogramInEveryWeightUnit) {
  // Pounds are rounded to two decimals and trailing zeros dropped: 1 kg is 2.2046 lb, so 2.20 and
  // then "2.2".
  const TFormatCase cases[] = {
      {0, 1, "1000 g"}, {1, 1, "1 kg"}, {2, 1, "0.001 t"}, {3, 1, "2.2 lb"}, {3, 14650, "32297.72 lb"}};
  for (const auto &c : cases)
    EXPECT_EQ(FormatWeight(c.unit, true, c.value), QString::fromUtf8(c.expected)) << "unit " << c.unit;
}

TEST_F(UnitsTest, FractionsReduceAndCarry) {
  // For 15.875 mm: 15.875 / 25.4 = 0.625 in, or 10/16, reduced to 5/8. For 2.99 in: 0.99 x 16 =
  // 15.84 rounds to 16/16, which must become a whole inch instead of being printed as a fraction.
  const TFormatCase cases[] = {
      {4, 304.8, "12"},           // exactly one foot
      {4, 15.875, "0 5/8"},       // the whole number is written even when 0
      {4, 12.7, "0 1/2"},         // 8/16 reduced
      {4, 2.99 * 25.4, "3"},      // 16/16 carries into the next inch
      {6, 2.97 * 304.8, "3"},     // 12/12 carries into the next foot
      {6, 1.5 * 304.8, "1 1/2"},  // 6/12 reduced to 1/2
      {6, 304.8 / 3, "0 1/3"},    // 4/12 reduced to 1/3
      {8, 23.99 * 25.4, "2' 0"},  // 11 16/16 inches carry into the feet
      {7, 23.999 * 25.4, "2' 0"}, // 11.999 inches print as 12: carried as well
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatLength(c.unit, false, c.value), QString::fromUtf8(c.expected))
        << "unit " << c.unit << " value " << c.value;
}

TEST_F(UnitsTest, CurrentUnitFormatsAndBadCodes) {
  LengthUnit = 0;
  // A length of zero or less gives no text, whereas a weight of zero is written as "0".
  EXPECT_EQ(FormatLengthCurrent(true, 0), QString());
  EXPECT_EQ(FormatLengthCurrent(true, -5), QString());
  EXPECT_EQ(FormatLengthCurrent(true, 5), QStringLiteral("5 mm"));
  WeightUnit = 3;
  EXPECT_EQ(FormatWeightCurrent(false, 0), QStringLiteral("0"));
  EXPECT_EQ(CurrentWeightSuffix(), QStringLiteral(" lb"));

  // Out-of-range codes give no text; suffixes ignore the top bit of a length code.
  EXPECT_EQ(FormatLength(9, true, 1000), QString());
  EXPECT_EQ(FormatLength(-1, true, 1000), QString());
  EXPECT_EQ(FormatVolume(5, true, 1e9), QString());
  EXPECT_EQ(FormatWeight(4, true, 1), QString());
  // 128 + 1 without the top bit is 1, centimetres.
  EXPECT_EQ(LengthSuffix(128 + 1), QStringLiteral(" cm"));
  EXPECT_EQ(VolumeSuffix(128 + 2), QString::fromUtf8(" m³"));
  EXPECT_EQ(LengthSuffix(9), QString());
  EXPECT_EQ(WeightSuffix(4), QString());
  // Neither value can be turned into whole sixteenths or twelfths, since converting NaN or an
  // oversized double to an integer is undefined in C++.
  EXPECT_EQ(FormatLength(4, true, std::numeric_limits<double>::quiet_NaN()), QString());
  EXPECT_EQ(FormatLength(6, true, 1e300), QString()); // too large for the fraction arithmetic
}

TEST_F(UnitsTest, PercentAndFixed) {
  // Percentages keep one decimal even when it is 0, and values above 100 are not capped.
  EXPECT_EQ(FormatPercent(12.345), QStringLiteral("12.3 %"));
  EXPECT_EQ(FormatPercent(0), QStringLiteral("0.0 %"));
  EXPECT_EQ(FormatPercent(101.66), QStringLiteral("101.7 %"));
  EXPECT_EQ(FormatFixed2(3.14159), QStringLiteral("3.14"));
  EXPECT_EQ(FormatFixed2(1234567), QStringLiteral("1234567.00"));
}

// The expected value is in mm or kg, or is the fallback where the text must be refused.
struct TParseCase {
  const char *text;
  float expected;
};

TEST_F(UnitsTest, ParseLengthWithCentimetresAsDefault) {
  // Feet and inches add up: 5 x 304.8 + 3 x 25.4 = 1600.2, and a bare number after feet counts as
  // inches. Two apostrophes mean inches, like the double quote. 1e40 m is refused because it
  // exceeds the range of float.
  const TParseCase cases[] = {
      {"15", 150},         {"1.5 m", 1500},
      {"2 in", 50.8f},     {"5' 3", 1600.2f},
      {"5 ft 3", 1600.2f}, {"5 ft 3 in", 1600.2f},
      {"5'3\"", 1600.2f},  {"12 3/4 in", 323.85f},
      {"3/4 in", 19.05f},  {"5 MM", 5},
      {"2 inch", 50.8f},   {"1 foot", 304.8f},
      {"7''", 177.8f},     {" 20 cm ", 200},
      {"abc", -1},         {"", -1},
      {"m", -1},           {"1/0 in", -1},
      {"1e40 m", -1},
  };
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(ParseLength(QString::fromUtf8(c.text), -1), c.expected) << c.text;
}

TEST_F(UnitsTest, ParseLengthDefaultUnits) {
  LengthUnit = 7; // feet and inches: a bare number is inches
  // 40 x 25.4 = 1016.
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("40"), -1), 1016);
  LengthUnit = 5;
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("2"), -1), 609.6f);
  LengthUnit = 42; // a stored code outside the table
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("2"), -1), -1);
  // A unit typed with the number works even while the current code is invalid.
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("2 mm"), -1), 2);
}

TEST_F(UnitsTest, ParseWeightWithKilogramsAsDefault) {
  // Unlike "5 MM" for lengths, "10 LB" is refused: weight units are matched with their case.
  const TParseCase cases[] = {{"2 t", 2000}, {"500 g", 0.5f}, {"10 lb", 4.5359237f}, {"10 lbs", 4.5359237f},
                              {"10", 10},    {"3 kg", 3},     {"10 LB", -1},         {"abc", -1}};
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(ParseWeight(QString::fromUtf8(c.text), -1), c.expected) << c.text;
  WeightUnit = 0;
  EXPECT_FLOAT_EQ(ParseWeight(QStringLiteral("250"), -1), 0.25f);
  WeightUnit = 9;
  // A fallback other than -1 shows that the caller's own value comes back.
  EXPECT_FLOAT_EQ(ParseWeight(QStringLiteral("250"), 7), 7);
}

TEST_F(UnitsTest, LocaleDecimalSeparatorAtTheInterface) {
  // The comma is now the decimal separator, for writing and reading alike. The dot groups digits
  // in German, so "1.500 m" is refused and not read as 1.5 or 1500.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatLength(2, true, 1500), QStringLiteral("1,5 m"));
  EXPECT_EQ(FormatLength(0, false, 1234567), QStringLiteral("1234567")); // no group separator
  EXPECT_EQ(FormatPercent(12.34), QStringLiteral("12,3 %"));
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("1,5 m"), -1), 1500);
  EXPECT_FLOAT_EQ(ParseWeight(QStringLiteral("2,5 t"), -1), 2500);
  EXPECT_FLOAT_EQ(ParseLength(QStringLiteral("1.500 m"), -1), -1); // no group separators
}
} // namespace

namespace {
// Arbitrary typed text and stored codes: the parsers give a finite value or the
// fallback, the formatters some text, and nothing trips the sanitizers.
TEST_F(UnitsTest, ArbitraryInputNeverFails) {
  // Digits, signs and the letters of the units, so that many random texts come close to valid
  // input.
  const QString alphabet = QStringLiteral("0123456789./'\" inchmftlbgkLBMSe+-, \t%");
  // A fixed seed repeats the same texts on each run; the unsigned arithmetic wraps at 32 bits by
  // definition.
  quint32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // Chosen by hand: two numbers that each fit a float but whose sum would not, unfinished
  // fractions, digits beyond 32 bits, and repeated units.
  QStringList texts = {QStringLiteral("3e38 mm 3e38"),
                       QStringLiteral("1/"),
                       QStringLiteral("/"),
                       QStringLiteral("99999999999/99999999999 in"),
                       QStringLiteral("''''"),
                       QStringLiteral("5 ft ft ft 3")};
  for (int i = 0; i < 3000; ++i) {
    QString text;
    // 0 to 13 characters, so empty texts occur too.
    const int length = int(next() % 14);
    for (int k = 0; k < length; ++k)
      text += alphabet.at(int(next() % alphabet.size()));
    texts << text;
  }
  for (const QString &text : texts) {
    // Codes from -1 to 10 for lengths and -1 to 4 for weights, which reach past both ends of the
    // valid ranges.
    LengthUnit = int(next() % 12) - 1;
    WeightUnit = int(next() % 6) - 1;
    const float length = ParseLength(text, -1);
    const float weight = ParseWeight(text, -1);
    // The fallback -1 is finite as well, so a refused text passes.
    EXPECT_TRUE(std::isfinite(length)) << text.toStdString();
    EXPECT_TRUE(std::isfinite(weight)) << text.toStdString();
  }
  const double values[] = {0, -1, 1e-9, 0.5, 1e12, -1e12, 3e38, 1e300, -1e300};
  // Runs past 128 to include codes with the top bit set. The results are dropped, as the calls
  // only have to return.
  for (int unit = -2; unit < 140; ++unit) {
    for (double v : values) {
      FormatLength(unit, true, v);
      FormatVolume(unit, true, v);
      FormatWeight(unit, true, v);
    }
  }
}
} // namespace
