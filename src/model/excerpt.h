#pragma once
#include <QString>
#include <QStringView>

// A text from a file as a message quotes it: the first 40 characters, then
// "…" when there are more, so that no cell or element floods the message.
inline QString Excerpt(QStringView text) {
  constexpr qsizetype kShown = 40;
  return text.size() <= kShown ? text.toString() : text.left(kShown).toString() + QChar(0x2026);
}
