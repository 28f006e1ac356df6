/*
 * Zips named parts into a file at the given path and returns that file's bytes, while a second
 * function wraps raw sheet XML in the fixed parts of a one-sheet workbook.
 */
#pragma once
// Workbooks (.xlsx) put together part by part, for readers' tests.
#include <QFile>
#include <QList>
#include <QPair>
#include <zip.h>

// A workbook assembled from the given parts.
inline QByteArray Xlsx(const QString &path, const QList<QPair<const char *, QByteArray>> &parts) {
  int error = 0;
  zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto &part : parts) {
    // The last argument 0 leaves the bytes with the caller: libzip keeps only the pointer, so
    // parts must stay alive until zip_close.
    zip_source_t *source =
        zip_source_buffer(zip, part.second.constData(), zip_uint64_t(part.second.size()), 0);
    zip_file_add(zip, part.first, source, ZIP_FL_OVERWRITE);
  }
  // The archive is written only here, so reading it back has to come after.
  zip_close(zip);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rId1 in the workbook must match the one in the relationships, which leads to sheet1.xml.
// sheetData goes in unescaped.
inline QByteArray XlsxWithSheet(const QString &path, const QByteArray &sheetData,
                                const QByteArray &strings = "<sst/>") {
  return Xlsx(
      path,
      {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"One\" r:id=\"rId1\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/sharedStrings.xml", strings},
       {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}});
}
