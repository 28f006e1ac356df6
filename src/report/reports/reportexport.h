#pragma once
#include <QByteArray>
#include <QString>

class QImage;

class TVeskPrintDocument;

// Writes every page of the document (1 … NumPages) as an A4 PDF whose text
// stays text. Goes through WriteBytesSafely, so an existing file survives a
// failure. False with error naming the file and the
// reason.
bool ExportDocumentPdf(TVeskPrintDocument &document, const QString &fileName, const QString &title,
                       QString *error);

// Writes the pages as PNG pictures at dpi dots per inch: page 1 to fileName,
// page n > 1 beside it as "<base>-<n>.png". Same failure rules as the PDF.
bool ExportDocumentPng(TVeskPrintDocument &document, const QString &fileName, int dpi, QString *error);

// Encodes the picture in memory (format "PNG" or "BMP"), to be written with
// WriteBytesSafely; false when it cannot be encoded.
bool EncodeImage(const QImage &image, const char *format, QByteArray &bytes);

// The file page n of a PNG export goes to.
QString PngPageFileName(const QString &fileName, int page);
