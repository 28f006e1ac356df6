#pragma once
#include <QString>

// Numbers in files: always "." as decimal separator, whatever the locale.

// "0.###": at most three decimals, no trailing zeros, no grouping.
QString FormatFileNumber(double value);

// Strict readers: throw EQuoltError naming the text when it is not a finite
// number (or not an integer).
float ParseFileFloat(const QString &text);
int ParseFileInt(const QString &text);
// Lenient readers: fallback for anything unreadable or not finite.
float ParseFileFloatOr(const QString &text, float fallback);
double ParseFileDoubleOr(const QString &text, double fallback);
