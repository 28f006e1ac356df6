/*
 * Builds a button icon from one or two images, adding the disabled pixmap only when there is one.
 */
#include "settings/ui/buttonglyph.h"
#include <QPixmap>

QIcon BuildButtonGlyph(const QImage &normal, const QImage &disabled) {
  QIcon icon;
  if (normal.isNull())
    return icon;
  icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
  if (!disabled.isNull())
    icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
  return icon;
}
