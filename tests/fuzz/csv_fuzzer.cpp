// Feeds arbitrary bytes to the packing list sheet reader (.csv) and writes the
// list back out: neither may crash, hang or touch memory it does not own.
#include "formats/packinglistcsv.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TPackingList list;
  try {
    ReadPackingListCsv(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), list,
                       8, 3);
  } catch (const EQuoltError &) {
    // reading errors are expected; what was read must still be writable
  }
  (void)PackingListToCsv(list, 4, 3, QLatin1Char(';'));
  return 0;
}
