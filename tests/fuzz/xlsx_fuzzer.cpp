// Feeds arbitrary bytes to the workbook reader (.xlsx) and reads the packing
// list from its first sheet: neither may crash, hang or use unbounded memory.
#include "formats/packinglistsheet.h"
#include "formats/xlsxreader.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TPackingList list;
  try {
    const TWorkbook book =
        ReadXlsxBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    for (const TSheet &sheet : book.Sheets)
      ReadPackingListSheet(sheet, list, 8, 3);
  } catch (const EQuoltError &) {
    // reading errors are expected
  }
  return 0;
}
