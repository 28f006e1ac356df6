#include "textutil.h"

namespace {
constexpr qsizetype kHintWidth = 60;
}

QString WrapHint(const QString &text) {
  QString rest = text;
  QString out;
  while (rest.size() > kHintWidth) {
    qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kHintWidth - 1);
    if (cut < 0)
      cut = rest.indexOf(QLatin1Char(' '), kHintWidth);
    if (cut < 0)
      break; // one long word: nothing to break at
    out += rest.left(cut);
    out += QLatin1Char('\n');
    rest = rest.mid(cut + 1);
  }
  return out + rest;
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
