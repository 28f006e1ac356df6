/*
 * Turns lengths, volumes and weights held in millimetres, cubic millimetres and kilograms into
 * text in a chosen unit, and typed lengths and weights back into those base units. A unit is a
 * small code that selects the conversion, the decimals and the suffix; LengthUnit, VolumeUnit and
 * WeightUnit hold the current codes, which the parsers use when the text names no unit. Formatting
 * and parsing share UiLocale, so numbers are written and read with the same decimal separator. The
 * unit formatters give an empty text for an unknown code or a value that is not finite.
 */
#include "settings/units.h"
#include <QLocale>
#include <QStringList>
#include <cmath>

// The codes index the suffix and factor tables below, so they must stay within their counts; these
// starting values are cm, m³ and kg.
int LengthUnit = 1;
int VolumeUnit = 2;
int WeightUnit = 1;

namespace {
constexpr double kInch = 25.4;
constexpr double kPound = kKilogramsPerPound;

// Group separators are neither written nor accepted: with English number rules "1,234" is refused
// and not read as 1234.
QLocale UiLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// "0.##" / "0.###": at most that many decimals, trailing zeros and separator dropped.
QString Decimals(double value, int decimals) {
  const QLocale locale = UiLocale();
  QString text = locale.toString(value, 'f', decimals);
  const QString point = locale.decimalPoint();
  // Zeros are cut only after a decimal separator, so "2.50" becomes "2.5" and "2.00" becomes "2",
  // but a whole "100" keeps its zeros.
  if (text.contains(point)) {
    while (text.endsWith(locale.zeroDigit()))
      text.chop(1);
    if (text.endsWith(point))
      text.chop(point.size());
  }
  // A tiny negative value that rounds to zero would otherwise read "-0".
  if (text == locale.negativeSign() + locale.zeroDigit())
    text = locale.zeroDigit();
  return text;
}

QString Whole(double value) {
  return Decimals(value, 0);
}

struct TWholeAndFraction {
  double whole;
  int n;
  int d;
};

// Splits value into a whole number and a fraction n/denominator rounded half to even,
// reduced to lowest terms; 1/1 carries into the whole number.
TWholeAndFraction SplitFraction(float value, int denominator) {
  // The small addend lets a value just below a whole number count as that number: 2.99995 gives 3
  // with no fraction left.
  double whole = std::trunc(double(value) + 0.0001);
  int n = int(std::nearbyint((double(value) - whole) * denominator));
  int d = denominator;
  // Dividing by 2 and 3 is enough because the denominators used are 16 and 12. For 2.75 in
  // sixteenths, 12/16 goes to 6/8 and then 3/4.
  while (n > 0 && n % 2 == 0 && d % 2 == 0) {
    n /= 2;
    d /= 2;
  }
  while (n > 0 && n % 3 == 0 && d % 3 == 0) {
    n /= 3;
    d /= 3;
  }
  // A fraction that rounds up to the full denominator has been reduced to 1/1: 2.99 in sixteenths
  // gives 16/16, so the result is 3.
  if (n == 1 && d == 1) {
    whole += 1;
    n = 0;
  }
  return {whole, n, d};
}

QString FractionText(const TWholeAndFraction &f) {
  QString text = Whole(f.whole);
  if (f.n != 0)
    text += QStringLiteral(" %1/%2").arg(f.n).arg(f.d);
  return text;
}

QString WholeAndFraction(float value, int denominator) {
  if (!std::isfinite(value))
    return QString();
  return FractionText(SplitFraction(value, denominator));
}

// Feet and inches; inches that round up to 12 carry into the feet ("1' 12" reads wrong).
QString FeetAndInches(float inches, bool fractional) {
  if (!std::isfinite(inches))
    return QString();
  double feet = std::trunc(double(inches) / 12 + (fractional ? 0.0001 : 0.0));
  const float rest = float(double(inches) - feet * 12);
  if (fractional) {
    TWholeAndFraction f = SplitFraction(rest, 16);
    // For 11.99 inches SplitFraction rounds the rest up to 12, which becomes 1' 0 here.
    if (f.whole >= 12 && f.n == 0) {
      feet += 1;
      f.whole -= 12;
    }
    return Whole(feet) + QStringLiteral("' ") + FractionText(f);
  }
  double restInches = double(rest);
  // Tests the inches as they will be rounded for display: 11.996 counts as 12.00, so feet become 1
  // and the rest -0.004, which Decimals shows as "0".
  if (std::round(restInches * 100) >= 1200) {
    feet += 1;
    restInches -= 12;
  }
  return Whole(feet) + QStringLiteral("' ") + Decimals(restInches, 2);
}

struct TToken {
  const char *text;
  int code;
};

// Order matters, since SplitUnit tries the tokens in turn on the text already cut: "mm" and "cm"
// must come before "m", "inch" before "in", and "''" before "'". The inch tokens come before the
// feet ones, so "5 ft 3 in" first loses "in" and then splits at "ft" into 5 and 3.
const TToken kLengthTokens[] = {{"mm", 0}, {"cm", 1}, {"m", 2},    {"inch", 3}, {"in", 3},
                                {"\"", 3}, {"''", 3}, {"foot", 5}, {"ft", 5},   {"'", 5}};
const TToken kWeightTokens[] = {{"kg", 1}, {"g", 0}, {"t", 2}, {"lbs", 3}, {"lb", 3}};

// Cuts every token that occurs at its first place: text keeps what precedes it,
// rest what follows, unit its code. The last token found decides.
template <std::size_t N> void SplitUnit(const TToken (&tokens)[N], QString &text, int &unit, QString *rest) {
  for (const TToken &token : tokens) {
    const QString t = QString::fromLatin1(token.text);
    const qsizetype at = text.indexOf(t);
    if (at < 0)
      continue;
    // Only ParseLength on its first pass asks for the rest; with a null pointer the text after the
    // unit is dropped.
    if (rest)
      *rest = text.mid(at + t.size()).trimmed();
    text = text.left(at).trimmed();
    unit = token.code;
  }
}

bool ReadNumber(const QString &text, double *value) {
  bool ok = false;
  *value = UiLocale().toDouble(text.trimmed(), &ok);
  // The finite test also turns away input that reads as infinity or NaN.
  return ok && std::isfinite(*value);
}

// A number, possibly with a fraction ("12 3/4"), in unit, as millimetres.
float ParseLengthValue(const QString &text, int unit, float fallback) {
  // Keeps the index into kFactor within bounds.
  if (unit < 0 || unit >= LengthUnitCount)
    return fallback;
  QString number = text;
  double fraction = 0;
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    bool ok = false;
    int denominator = text.mid(slash + 1).trimmed().toInt(&ok);
    if (!ok)
      denominator = 1;
    if (denominator == 0)
      return fallback;
    // Walks back over the digits of the numerator. In "12 3/4" it stops before the 3, leaving 3/4
    // as fraction and "12" as number; in inches that is 12.75 * 25.4 = 323.85 mm.
    qsizetype start = slash;
    while (start > 0 && text.at(start - 1).isDigit())
      --start;
    const int numerator = text.mid(start, slash - start).toInt(&ok);
    fraction = ok ? double(numerator) / denominator : 0.0;
    number = text.left(start).trimmed();
    // A fraction alone, such as "3/4", has no whole part, and an empty text would fail in
    // ReadNumber.
    if (number.isEmpty())
      number = QStringLiteral("0");
  }
  double value = 0;
  if (!ReadNumber(number, &value))
    return fallback;
  value += fraction;
  // The fractional and the feet-and-inches codes share the inch or foot factor, so a bare number
  // typed under code 7 or 8 means inches.
  static const double kFactor[LengthUnitCount] = {1,          10,         1000,  kInch, kInch,
                                                  kInch * 12, kInch * 12, kInch, kInch};
  const float result = float(value * kFactor[unit]);
  return std::isfinite(result) ? result : fallback;
}
} // namespace

QString LengthSuffix(int unit) {
  static const char *const kSuffix[LengthUnitCount] = {" mm", " cm", " m",  " in", " in",
                                                       " ft", " ft", " in", " in"};
  // Only the remainder by 128 counts, so 130 gives the suffix of code 2; a negative remainder
  // fails the test below.
  const int code = unit % 128;
  return code >= 0 && code < LengthUnitCount ? QString::fromLatin1(kSuffix[code]) : QString();
}

QString VolumeSuffix(int unit) {
  static const char *const kSuffix[VolumeUnitCount] = {" mm³", " cm³", " m³", " cu.in.", " cu.ft."};
  const int code = unit % 128;
  return code >= 0 && code < VolumeUnitCount ? QString::fromUtf8(kSuffix[code]) : QString();
}

QString WeightSuffix(int unit) {
  static const char *const kSuffix[WeightUnitCount] = {" g", " kg", " t", " lb"};
  return unit >= 0 && unit < WeightUnitCount ? QString::fromLatin1(kSuffix[unit]) : QString();
}

QString CurrentLengthSuffix() {
  return LengthSuffix(LengthUnit);
}
QString CurrentWeightSuffix() {
  return WeightSuffix(WeightUnit);
}

QString FormatLength(int unit, bool withSuffix, double mm) {
  if (!std::isfinite(mm))
    return QString();
  // The fractional styles work on the float value, the decimal ones on double. Code 8 with 1600
  // mm: 62.992 inches are 5 feet and 2.992, which rounds to 3, giving "5' 3 in".
  const long double in = static_cast<long double>(mm) / 25.4L;
  const float c = float(in);
  const double ft = double(in / 12);
  QString text;
  switch (unit) {
  case 0: text = Decimals(mm, 2); break;
  case 1: text = Decimals(mm / 10, 2); break;
  case 2: text = Decimals(mm / 1000, 2); break;
  case 3: text = Decimals(double(in), 2); break;
  case 4: text = WholeAndFraction(c, 16); break;
  case 5: text = Decimals(ft, 2); break;
  case 6: text = WholeAndFraction(float(ft), 12); break;
  case 7: text = FeetAndInches(c, false); break;
  case 8: text = FeetAndInches(c, true); break;
  default: return QString();
  }
  // The fractional styles can return an empty text when the float overflows; a suffix must not
  // stand there alone.
  return withSuffix && !text.isEmpty() ? text + LengthSuffix(unit) : text;
}

QString FormatVolume(int unit, bool withSuffix, double mm3) {
  if (!std::isfinite(mm3))
    return QString();
  QString text;
  switch (unit) {
  case 0: text = Decimals(mm3, 2); break;
  case 1: text = Decimals(mm3 / 1000, 2); break;
  case 2: text = Decimals(mm3 / 1e9, 3); break;
  case 3: text = Decimals(mm3 / kInch / kInch / kInch, 2); break;
  case 4: text = Decimals(mm3 / kInch / kInch / kInch / 12 / 12 / 12, 2); break;
  default: return QString();
  }
  return withSuffix ? text + VolumeSuffix(unit) : text;
}

QString FormatWeight(int unit, bool withSuffix, double kg) {
  if (!std::isfinite(kg))
    return QString();
  QString text;
  switch (unit) {
  case 0: text = Decimals(kg * 1000, 2); break;
  case 1: text = Decimals(kg, 2); break;
  // Three decimals keep whole kilograms visible in tonnes: 1234 kg reads 1.234.
  case 2: text = Decimals(kg / 1000, 3); break;
  case 3: text = Decimals(kg / kPound, 2); break;
  default: return QString();
  }
  return withSuffix ? text + WeightSuffix(unit) : text;
}

QString FormatLengthCurrent(bool withSuffix, double mm) {
  // Zero, negative and NaN lengths show as an empty text, whereas volume and weight do print "0".
  return mm > 0 ? FormatLength(LengthUnit, withSuffix, mm) : QString();
}

QString FormatVolumeCurrent(bool withSuffix, double mm3) {
  return FormatVolume(VolumeUnit, withSuffix, mm3);
}

QString FormatWeightCurrent(bool withSuffix, double kg) {
  return FormatWeight(WeightUnit, withSuffix, kg);
}

QString FormatPercent(double value) {
  // Past ten significant digits the fixed form would mislead; switch to exponent form.
  const QLocale locale = UiLocale();
  const QString number =
      std::fabs(value) < 1e10 ? locale.toString(value, 'f', 1) : locale.toString(value, 'e', 9);
  return number + QStringLiteral(" %");
}

// Unlike Decimals this keeps trailing zeros, so 1.5 gives "1.50".
QString FormatFixed2(double value) {
  return UiLocale().toString(value, 'f', 2);
}

// Reads one length or two in a row and adds them up in millimetres. "5 ft 3" splits into 5 with
// unit 5 and the rest "3", which counts as inches: 1524 + 76.2 = 1600.2. Lower case comes first
// because the tokens are lower case.
float ParseLength(const QString &text, float fallback) {
  QString number = text.toLower();
  int unit = LengthUnit;
  QString rest;
  SplitUnit(kLengthTokens, number, unit, &rest);
  float value = ParseLengthValue(number, unit, fallback);
  if (!rest.isEmpty()) {
    // Starts as the first part's unit, so a rest that names none takes that unit over, except
    // after feet.
    int restUnit = unit;
    SplitUnit(kLengthTokens, rest, restUnit, nullptr);
    // "5 ft 3": a bare number after feet is inches.
    if (restUnit == unit && unit == 5)
      restUnit = 3;
    if (!rest.isEmpty())
      value += ParseLengthValue(rest, restUnit, 0);
  }
  return std::isfinite(value) ? value : fallback;
}

float ParseWeight(const QString &text, float fallback) {
  QString number = text;
  int unit = WeightUnit;
  SplitUnit(kWeightTokens, number, unit, nullptr);
  double value = 0;
  if (!ReadNumber(number, &value))
    return fallback;
  // Brings the number to kilograms: "500 g" gives 0.5. An unknown code can only come from
  // WeightUnit, as the tokens carry known ones.
  switch (unit) {
  case 0: value /= 1000; break;
  case 1: break;
  case 2: value *= 1000; break;
  case 3: value *= kPound; break;
  default: return fallback;
  }
  const float result = float(value);
  return std::isfinite(result) ? result : fallback;
}
