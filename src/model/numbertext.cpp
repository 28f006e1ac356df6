/*
 * Converts numbers to and from file text independently of the user's locale. The float and double
 * readers share TryParseDouble, which accepts finite values only; the strict ones throw with an
 * excerpt of the text, the lenient ones return the fallback.
 */
#include "model/numbertext.h"
#include "model/errors.h"
#include "model/excerpt.h"
#include <QLocale>
#include <cmath>

QString FormatFileNumber(double value) {
  QString s = QString::number(value, 'f', 3);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0')))
      s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
      s.chop(1);
  }
  // A small negative value such as -0.0001 rounds to "-0.000" and is trimmed to "-0" above.
  if (s == QLatin1String("-0"))
    s = QStringLiteral("0");
  return s;
}

namespace {
bool TryParseDouble(const QString &text, double &out) {
  bool ok = false;
  QLocale c = QLocale::c();
  // Without this option "1,234" would be read as 1234 instead of being rejected.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  out = c.toDouble(text, &ok);
  return ok && std::isfinite(out);
}

bool TryParseFloat(const QString &text, float &out) {
  double d = 0;
  // Tested before the cast, because converting a double outside the range of float is undefined.
  if (!TryParseDouble(text, d) || std::fabs(d) > 3.4e38)
    return false;
  out = static_cast<float>(d);
  return true;
}
} // namespace

double ParseFileDoubleOr(const QString &text, double fallback) {
  double v = 0;
  return TryParseDouble(text, v) ? v : fallback;
}

float ParseFileFloat(const QString &text) {
  float v = 0;
  if (!TryParseFloat(text, v))
    throw EQuoltError(QStringLiteral("'%1' is not a valid floating point value").arg(Excerpt(text)));
  return v;
}

float ParseFileFloatOr(const QString &text, float fallback) {
  float v = 0;
  return TryParseFloat(text, v) ? v : fallback;
}

int ParseFileInt(const QString &text) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok)
    throw EQuoltError(QStringLiteral("'%1' is not a valid integer value").arg(Excerpt(text)));
  return v;
}
