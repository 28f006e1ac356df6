/*
 * Turns a print document into files, either one PDF or one PNG per page. Both exports draw through
 * the document's own page rendering into memory, and only finished bytes go on to Write. Failures
 * come back as false, with a message built by Fail that names the file concerned.
 */
#include "report/reports/reportexport.h"
#include "files/safefile.h"
#include "report/pagedoutput.h"
#include "report/pixelround.h"
#include "report/printdocument.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {
// Returns false in every case, so a caller can report and leave in one statement; a null error
// just drops the message.
bool Fail(QString *error, const QString &fileName, const QString &reason) {
  if (error)
    *error =
        QStringLiteral("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(fileName), reason);
  return false;
}

bool Write(const QString &fileName, const QByteArray &bytes, QString *error) {
  QString reason;
  return WriteBytesSafely(fileName, bytes, &reason) || Fail(error, fileName, reason);
}
} // namespace

bool EncodeImage(const QImage &image, const char *format, QByteArray &bytes) {
  QBuffer buffer(&bytes);
  return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format);
}

bool ExportDocumentPdf(TVeskPrintDocument &document, const QString &fileName, const QString &title,
                       QString *error) {
  // Drawn into memory first: the file is written only when every page is there.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  bool ok = false;
  {
    // The writer lives in its own block so that it is gone before the buffer's bytes are read
    // below.
    QPdfWriter writer(&pdf);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quolt!"));
    writer.setPageSize(QPageSize(QSizeF(document.PaperWidth, document.PaperHeight), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    // A page count of 0 still draws page 1.
    ok = RenderDocumentPages(document, writer, 1, std::max(1, document.NumPages));
  }
  if (!ok)
    return Fail(error, fileName, QStringLiteral("the pages could not be drawn"));
  return Write(fileName, pdf.data(), error);
}

// Only the last suffix is split off: "plan.v2.png" gives "plan.v2-3.png" for page 3.
QString PngPageFileName(const QString &fileName, int page) {
  if (page <= 1)
    return fileName;
  const QFileInfo info(fileName);
  return info.dir().filePath(
      QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(page).arg(info.suffix()));
}

bool ExportDocumentPng(TVeskPrintDocument &document, const QString &fileName, int dpi, QString *error) {
  if (dpi < 10 || dpi > 1200)
    return Fail(error, fileName, QStringLiteral("the resolution must lie between 10 and 1200 dpi"));
  // Pixels per mm: 300 dpi gives about 11.81, so paper 210 mm wide becomes 2480 pixels.
  const double dpmm = dpi / 25.4;
  const QSize size(static_cast<int>(std::lround(document.PaperWidth * dpmm)),
                   static_cast<int>(std::lround(document.PaperHeight * dpmm)));
  for (int page = 1; page <= std::max(1, document.NumPages); ++page) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
      return Fail(error, fileName, QStringLiteral("the picture is too large"));
    // A new QImage holds uninitialised pixels, so the paper colour has to be laid down before
    // drawing.
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpmm * 1000)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpmm * 1000)));
    {
      // The painter must end before the image is encoded, hence the block around it.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      try {
        document.RenderPage(nullptr, painter, page, QPoint(0, 0), dpmm, dpmm, 1.0);
      } catch (const ERenderRange &) {
        return Fail(error, fileName, QStringLiteral("the pages could not be drawn"));
      }
    }
    const QString name = PngPageFileName(fileName, page);
    QByteArray png;
    if (!EncodeImage(image, "PNG", png))
      return Fail(error, name, QStringLiteral("the picture could not be encoded"));
    // Each page is written before the next is drawn, so a failure on page 3 leaves pages 1 and 2
    // on disk.
    if (!Write(name, png, error))
      return false;
  }
  return true;
}
