#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Reader for language files: INI form, UTF-8, texts in the section "Customizer"
// as "<decimal id>=<text>". Section names compare without regard to case, keys and
// values are trimmed, lines starting with ";" or "#" are comments.

using TLanguageTable = std::vector<std::pair<int, QString>>;
using TLanguageWarning = std::function<void(const QString &message)>;

// Language files larger than this are refused: the largest holds a few hundred texts.
constexpr qint64 MaxLanguageFileBytes = 10'000'000;

// The entries of section "Customizer" in file order. An entry whose key is not a
// decimal integer is skipped and reported through warn (when set); the rest loads.
// A file that is missing, no regular file (a pipe, a device), larger than
// MaxLanguageFileBytes or unreadable gives no value, with the reason through warn.
std::optional<TLanguageTable> ReadLanguageFile(const QString &path, const TLanguageWarning &warn);

// The same, from bytes already read (what ReadLanguageFile parses).
TLanguageTable ParseLanguageFile(const QByteArray &content, const QString &origin,
                                 const TLanguageWarning &warn);
