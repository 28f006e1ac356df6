// Feeds arbitrary bytes to the reader of binary packing patterns (.ptn) and
// writes back what it read: neither may crash, hang or touch memory it does not own.
#include "formats/patternfile.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/xmlwriter.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TDocument doc;
  try {
    ReadPatternBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), doc);
  } catch (const EQuoltError &) {
    // reading errors are expected; what was read must still be writable
  }
  (void)DocumentToXml(doc);
  return 0;
}
