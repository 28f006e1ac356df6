/*
 * Writes one sheet as an .xlsx workbook under a temporary name beside the target, then renames it
 * onto the target. Fill adds the worksheet and its cells, and closing the workbook puts the file
 * on disk, so the rename has to come last. Until then an existing target keeps its content, and a
 * failure throws while the temporary file still removes itself.
 */
#include "xlsxexport.h"
#include "errors.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace {
QString Failed(const QString &fileName, const QString &why) {
  return QStringLiteral("Cannot write \"%1\": %2").arg(fileName, why);
}

// Fills the open workbook; the library's message on the first failure.
lxw_error Fill(lxw_workbook *book, const TSheet &sheet) {
  // Excel allows 31 characters in a sheet name. The byte array is a named variable so that its
  // pointer stays valid during the call.
  const QByteArray name = (sheet.Name.isEmpty() ? QStringLiteral("Sheet1") : sheet.Name.left(31)).toUtf8();
  lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
  if (!ws)
    return LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (int r = 0; r < sheet.Rows.size(); ++r)
    for (int c = 0; c < sheet.Rows[r].size(); ++c) {
      const QVariant &cell = sheet.Rows[r][c];
      lxw_error e = LXW_NO_ERROR;
      // Strings are written as text, so "007" keeps its zeros; other valid values are written as
      // numbers, and invalid ones leave the cell blank.
      if (cell.typeId() == QMetaType::QString)
        e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(), nullptr);
      else if (cell.isValid())
        e = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.toDouble(), nullptr);
      if (e != LXW_NO_ERROR)
        return e;
    }
  return LXW_NO_ERROR;
}
} // namespace

void WriteXlsx(const TSheet &sheet, const QString &fileName) {
  const QFileInfo target(fileName);
  // A unique name beside the target, so the rename stays within one file system.
  QTemporaryFile reserve(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!reserve.open())
    throw EQuoltError(Failed(fileName, reserve.errorString()));
  const QString temp = reserve.fileName();
  // Closing does not delete the file: the name stays taken while the library writes to it.
  reserve.close();
  // As any other file the user saves, not private as temporary files are.
  reserve.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
  const QByteArray tempName = QFile::encodeName(temp);
  lxw_workbook *book = workbook_new(tempName.constData());
  if (!book)
    throw EQuoltError(Failed(fileName, QStringLiteral("the workbook cannot be created")));
  const lxw_error filled = Fill(book, sheet);
  const lxw_error closed = workbook_close(book); // frees the workbook in every case
  // The error from Fill goes first, as it is the earlier cause; the close runs even after such a
  // failure.
  const lxw_error error = filled != LXW_NO_ERROR ? filled : closed;
  if (error != LXW_NO_ERROR)
    throw EQuoltError(Failed(fileName, QString::fromUtf8(lxw_strerror(error))));
  if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0)
    throw EQuoltError(Failed(fileName, QString::fromLocal8Bit(std::strerror(errno))));
  // Reached only after the rename, when the temporary name no longer exists; each earlier throw
  // leaves automatic removal on.
  reserve.setAutoRemove(false);
}
