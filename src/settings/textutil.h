#pragma once
#include <QString>

// Small text helpers used while translating controls.

// Breaks a hint into lines of at most 60 characters at blanks ("\n" between lines).
// A word longer than 60 characters stays whole and ends its line at the next blank.
QString WrapHint(const QString &text);

// Replaces every segment from one "%" to the next "%" (both included) by replacement;
// a "%" without a partner is replaced alone.
QString ReplacePercent(const QString &text, const QString &replacement);

// Removes a trailing "..." (only when the first "..." of the text is at its end).
QString StripEllipsis(const QString &text);

// Removes the first "&".
QString StripFirstAmpersand(const QString &text);

// Removes every "&".
QString StripAllAmpersands(const QString &text);

// Doubles every "&", so that a name (a group, a file) shows as it is on a
// button or in a menu instead of marking a shortcut.
QString EscapeAmpersands(const QString &text);
