#pragma once
#include <QString>

// Units of measure. The model keeps millimetres, cubic millimetres and kilograms;
// these functions convert at the user interface only, with the decimal separator of
// the default QLocale. Files never use them.
//
// Length codes: 0 mm, 1 cm, 2 m, 3 in, 4 in with sixteenths, 5 ft, 6 ft with twelfths,
//               7 ft and decimal in, 8 ft and in with sixteenths.
// Volume codes: 0 mm³, 1 cm³, 2 m³, 3 cubic inches, 4 cubic feet.
// Weight codes: 0 g, 1 kg, 2 t, 3 lb.

// The international pound, exactly.
constexpr double kKilogramsPerPound = 0.45359237;

// The current units, shared by the whole program (set by LoadSettings, which
// replaces a stored code out of range by the default, and the preferences; an
// unknown code formats as the empty text).
extern int LengthUnit;
extern int VolumeUnit;
extern int WeightUnit;

// Text of a model value in a unit; withSuffix appends the unit's suffix (" mm", ...).
// An unknown unit code or a value that is not finite gives the empty text.
QString FormatLength(int unit, bool withSuffix, double mm);
QString FormatVolume(int unit, bool withSuffix, double mm3);
QString FormatWeight(int unit, bool withSuffix, double kg);

// The same in the current unit; FormatLengthCurrent gives "" for values of 0 or less.
QString FormatLengthCurrent(bool withSuffix, double mm);
QString FormatVolumeCurrent(bool withSuffix, double mm3);
QString FormatWeightCurrent(bool withSuffix, double kg);

// Suffix texts, each beginning with a blank; length and volume codes are taken
// modulo 128. An unknown code gives "".
QString LengthSuffix(int unit);
QString VolumeSuffix(int unit);
QString WeightSuffix(int unit);
QString CurrentLengthSuffix();
QString CurrentWeightSuffix();

// "12.5 %": one decimal; FormatFixed2: two decimals.
QString FormatPercent(double value);
QString FormatFixed2(double value);

// Reads typed text into millimetres: a number with an optional unit ("1.5 m",
// "5' 3", "12 3/4 in"); without a unit the current LengthUnit applies. Text that
// cannot be read (also a fraction over 0) gives fallback.
float ParseLength(const QString &text, float fallback);

// Reads typed text into kilograms ("2 t", "500 g", "10 lb"; the unit tokens are
// case-sensitive); without a unit the current WeightUnit applies.
float ParseWeight(const QString &text, float fallback);

// The number of length, volume and weight codes.
constexpr int LengthUnitCount = 9;
constexpr int VolumeUnitCount = 5;
constexpr int WeightUnitCount = 4;
