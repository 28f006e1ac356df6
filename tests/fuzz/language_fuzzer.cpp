// Feeds arbitrary bytes to the language file reader, then switches to the
// texts read: neither may crash, hang or touch memory it does not own.
#include "settings/languagefile.h"
#include "settings/translation.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  int warnings = 0;
  const TLanguageTable table =
      ParseLanguageFile(bytes, QStringLiteral("fuzz.lng"), [&](const QString &) { ++warnings; });
  for (const auto &[id, text] : table)
    (void)Text(id), (void)text.size();
  return 0;
}
