#include "formats/xlsxexport.h"
#include "model/errors.h"
#include "model/xmlwriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {
QString Failed(const QString &fileName, const QString &why) {
  return QStringLiteral("Cannot write \"%1\": %2").arg(fileName, why);
}

// Fills the open workbook; the library's message on the first failure.
lxw_error Fill(lxw_workbook *book, const TSheet &sheet) {
  const QByteArray name = (sheet.Name.isEmpty() ? QStringLiteral("Sheet1") : sheet.Name.left(31)).toUtf8();
  lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
  if (!ws)
    return LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (int r = 0; r < sheet.Rows.size(); ++r)
    for (int c = 0; c < sheet.Rows[r].size(); ++c) {
      const QVariant &cell = sheet.Rows[r][c];
      lxw_error e = LXW_NO_ERROR;
      if (cell.typeId() == QMetaType::QString)
        e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(),
                                   nullptr);
      else if (cell.isValid())
        e = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.toDouble(), nullptr);
      if (e != LXW_NO_ERROR)
        return e;
    }
  return LXW_NO_ERROR;
}
} // namespace

void WriteXlsx(const TSheet &sheet, const QString &fileName) {
  // The library writes a file of its own; it is made in a private folder and
  // then goes through the safe writer, which keeps the target's permissions
  // and links and checks every write.
  QTemporaryDir folder;
  if (!folder.isValid())
    throw EQuoltError(Failed(fileName, folder.errorString()));
  const QString temp = folder.filePath(QStringLiteral("workbook.xlsx"));
  lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
  if (!book)
    throw EQuoltError(Failed(fileName, QStringLiteral("the workbook cannot be created")));
  const lxw_error filled = Fill(book, sheet);
  const lxw_error closed = workbook_close(book); // frees the workbook in every case
  const lxw_error error = filled != LXW_NO_ERROR ? filled : closed;
  if (error != LXW_NO_ERROR)
    throw EQuoltError(Failed(fileName, QString::fromUtf8(lxw_strerror(error))));
  QFile written(temp);
  if (!written.open(QIODevice::ReadOnly))
    throw EQuoltError(Failed(fileName, written.errorString()));
  const QByteArray bytes = written.readAll();
  if (written.error() != QFileDevice::NoError)
    throw EQuoltError(Failed(fileName, written.errorString()));
  WriteFileSafely(fileName, bytes);
}
