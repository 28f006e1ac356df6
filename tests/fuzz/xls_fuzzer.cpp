// Feeds arbitrary bytes to the Excel 97 workbook reader (.xls) and reads the
// packing list from every sheet. The reader opens files by name, so each
// input goes through one temporary file.
#include "formats/packinglistsheet.h"
#include "formats/xlsreader.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include <QFile>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryFile file(QStringLiteral("xls_fuzzer-XXXXXX.xls"));
  if (!file.isOpen() && !file.open())
    return 0;
  file.resize(0);
  file.seek(0);
  file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  file.flush();
  TPackingList list;
  try {
    const TWorkbook book = ReadXlsFile(file.fileName());
    for (const TSheet &sheet : book.Sheets)
      ReadPackingListSheet(sheet, list, 0, 1);
  } catch (const EQuoltError &) {
    // reading errors are expected
  }
  return 0;
}
