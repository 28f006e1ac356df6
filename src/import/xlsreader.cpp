#include "xlsreader.h"
#include "errors.h"
#include <QFile>
#include <cmath>
#include <freexl.h>

namespace {
QString Why(int code) {
  switch (code) {
  case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
  case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("not enough memory");
  case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged");
  default: return QStringLiteral("not an Excel 97 workbook or damaged (code %1)").arg(code);
  }
}

struct THandle {
  const void *Handle = nullptr;
  ~THandle() {
    if (Handle)
      freexl_close(Handle);
  }
};
} // namespace

TWorkbook ReadXlsFile(const QString &fileName) {
  THandle xls;
  const int opened = freexl_open(QFile::encodeName(fileName).constData(), &xls.Handle);
  if (opened != FREEXL_OK)
    throw EQuoltError(Why(opened));
  unsigned int info = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw EQuoltError(QStringLiteral("the workbook is protected by a password"));
  unsigned int sheets = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw EQuoltError(Why(FREEXL_INVALID_HANDLE));
  TWorkbook book;
  for (unsigned int s = 0; s < sheets; ++s) {
    const char *name = nullptr;
    if (freexl_get_worksheet_name(xls.Handle, quint16(s), &name) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet %1 cannot be read").arg(s + 1));
    TSheet &sheet = book.AddSheet(QString::fromUtf8(name ? name : ""));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.Handle, quint16(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.Handle, &rows, &columns) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet \"%1\" cannot be read").arg(sheet.Name));
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(xls.Handle, r, c, &value) != FREEXL_OK)
          continue;
        QVariant cell;
        switch (value.type) {
        case FREEXL_CELL_INT: cell = double(value.value.int_value); break;
        case FREEXL_CELL_DOUBLE:
          if (std::isfinite(value.value.double_value))
            cell = value.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (value.value.text_value && *value.value.text_value)
            cell = QString::fromUtf8(value.value.text_value);
          break;
        default: break;
        }
        if (cell.isValid())
          sheet.SetCell(r, c, cell);
      }
  }
  return book;
}
