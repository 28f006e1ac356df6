#include "report/fontmapping.h"

QFont ReportFont(const QString &name, int style, int pixelSize) {
  QFont font(name);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(qMax(1, pixelSize));
  font.setBold(style & 1);
  font.setItalic(style & 2);
  font.setUnderline(style & 4);
  font.setStrikeOut(style & 8);
  font.setKerning(false); // every run is placed character by character anyway
  return font;
}
