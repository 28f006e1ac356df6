#include "settings/textutil.h"

namespace {
constexpr qsizetype kHintWidth = 60;
}

QString WrapHint(const QString &text) {
  // Walks a position through the text instead of copying the rest per line,
  // so a huge hint from a language file stays linear.
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  while (text.size() - start > kHintWidth) {
    qsizetype cut = text.lastIndexOf(QLatin1Char(' '), start + kHintWidth - 1);
    if (cut < start)
      cut = text.indexOf(QLatin1Char(' '), start + kHintWidth);
    if (cut < 0)
      break; // one long word: nothing to break at
    out += QStringView(text).mid(start, cut - start);
    out += QLatin1Char('\n');
    start = cut + 1;
  }
  out += QStringView(text).mid(start);
  return out;
}

QString ReplacePercent(const QString &text, const QString &replacement) {
  QString out = text;
  qsizetype from = 0;
  // Searching on after the inserted replacement keeps a replacement with "%" from looping.
  for (;;) {
    const qsizetype start = out.indexOf(QLatin1Char('%'), from);
    if (start < 0)
      break;
    const qsizetype end = out.indexOf(QLatin1Char('%'), start + 1);
    const qsizetype length = end < 0 ? 1 : end - start + 1;
    out.replace(start, length, replacement);
    from = start + replacement.size();
  }
  return out;
}

QString StripEllipsis(const QString &text) {
  const QLatin1String dots("...");
  const qsizetype at = text.indexOf(dots);
  if (at >= 0 && at + dots.size() == text.size())
    return text.left(at);
  return text;
}

QString StripFirstAmpersand(const QString &text) {
  QString out = text;
  const qsizetype at = out.indexOf(QLatin1Char('&'));
  if (at >= 0)
    out.remove(at, 1);
  return out;
}

QString StripAllAmpersands(const QString &text) {
  QString out = text;
  out.remove(QLatin1Char('&'));
  return out;
}

QString EscapeAmpersands(const QString &text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QLatin1String("&&"));
  return out;
}
