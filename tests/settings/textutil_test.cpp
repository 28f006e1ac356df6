/*
 * Pins the small text helpers: wrapping of hints, replacing of percent marks, and stripping of
 * dots and ampersands.
 */
#include "settings/textutil.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {
TEST(TextUtil, WrapHintBreaksAtBlanksWithinSixtyCharacters) {
  QStringList words;
  while (words.join(QLatin1Char(' ')).size() < 150)
    words << QStringLiteral("container");
  // Fifteen words and their blanks make 149 characters, so the cut at 150 leaves a blank at the
  // end. Six words fill 59 characters, which gives lines of 59, 59 and 30.
  const QString hint = words.join(QLatin1Char(' ')).left(150);
  ASSERT_EQ(hint.size(), 150);
  const QStringList lines = WrapHint(hint).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  for (const QString &line : lines)
    EXPECT_LE(line.size(), 60);
  // Each line break takes the place of exactly one blank, so joining restores the hint, its
  // closing blank included.
  EXPECT_EQ(lines.join(QLatin1Char(' ')), hint);

  EXPECT_EQ(WrapHint(QStringLiteral("short hint")), QStringLiteral("short hint"));
  // A 70-character word is kept whole and the line ends at the next blank.
  const QString word(70, QLatin1Char('x'));
  EXPECT_EQ(WrapHint(word + QStringLiteral(" tail")), word + QStringLiteral("\ntail"));
  EXPECT_EQ(WrapHint(word), word);
}

TEST(TextUtil, ReplacePercent) {
  const QString dots = QStringLiteral("(...)");
  EXPECT_EQ(ReplacePercent(QStringLiteral("Open %file% now"), dots), QStringLiteral("Open (...) now"));
  EXPECT_EQ(ReplacePercent(QStringLiteral("%a% and %b%"), dots), QStringLiteral("(...) and (...)"));
  EXPECT_EQ(ReplacePercent(QStringLiteral("100 %"), dots), QStringLiteral("100 (...)"));
  // The inserted text is not searched again; otherwise the new percent sign would pair up with the
  // last one and swallow the blank.
  EXPECT_EQ(ReplacePercent(QStringLiteral("%a% %"), QStringLiteral("%")), QStringLiteral("% %"));
  EXPECT_EQ(ReplacePercent(QStringLiteral("none"), dots), QStringLiteral("none"));
}

TEST(TextUtil, EllipsisAndAmpersands) {
  EXPECT_EQ(StripEllipsis(QStringLiteral("Open...")), QStringLiteral("Open"));
  EXPECT_EQ(StripEllipsis(QStringLiteral("Wait... more")), QStringLiteral("Wait... more"));
  // Ends in dots but stays whole, because the first run of dots is not at the end.
  EXPECT_EQ(StripEllipsis(QStringLiteral("a...b...")), QStringLiteral("a...b..."));
  EXPECT_EQ(StripFirstAmpersand(QStringLiteral("&Save &as")), QStringLiteral("Save &as"));
  EXPECT_EQ(StripAllAmpersands(QStringLiteral("&Save &as")), QStringLiteral("Save as"));
  EXPECT_EQ(StripFirstAmpersand(QString()), QString());
}
} // namespace
