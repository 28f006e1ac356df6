#include "dialogs/hazardicons.h"
#include "model/dangerousgoods.h"
#include "report/reports/hazardlabel.h"
#include <QPixmap>

QPixmap HazardPixmap(int index, int size) {
  const auto &codes = IMDGClassCodes();
  if (index < 0 || index >= static_cast<int>(codes.size()) || size < 4)
    return {};
  return QPixmap::fromImage(HazardLabelImage(codes[static_cast<std::size_t>(index)], size));
}
QIcon HazardIcon(int index, int size) {
  const QPixmap pixmap = HazardPixmap(index, size);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
