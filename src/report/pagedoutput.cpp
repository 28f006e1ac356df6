#include "report/pagedoutput.h"
#include "report/pixelround.h"
#include "report/printdocument.h"
#include <QPagedPaintDevice>
#include <QPainter>

bool RenderDocumentPages(TVeskPrintDocument &document, QPagedPaintDevice &device, int first, int last,
                         QObject *sender) {
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  const double horz = device.logicalDpiX() / 25.4;
  const double vert = device.logicalDpiY() / 25.4;
  bool ok = true;
  for (int page = first; page <= last && ok; ++page) {
    if (page > first && !device.newPage()) {
      ok = false;
      break;
    }
    painter.save();
    painter.setPen(Qt::black);
    try {
      document.RenderPage(sender, painter, page, QPoint(0, 0), horz, vert, 1.0);
    } catch (const ERenderRange &) {
      ok = false;
    }
    painter.restore();
  }
  return painter.end() && ok;
}
