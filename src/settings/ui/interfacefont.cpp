/*
 * Connects the stored interface font name and size with Qt's fonts and widgets.
 */
#include "settings/ui/interfacefont.h"
#include "settings/settingsstore.h"
#include <QFontDatabase>
#include <QWidget>

void TakeSystemInterfaceFont() {
  const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // pointSize() is -1 for a font sized in pixels; the stored size stays then.
  const int size = font.pointSize() > 0 ? font.pointSize() : InterfaceFontPointSize();
  SetInterfaceFont(font.family(), size);
}

QFont InterfaceFont() {
  return QFont(InterfaceFontName(), InterfaceFontPointSize());
}

void ApplyInterfaceFont(QWidget *widget) {
  if (widget)
    widget->setFont(InterfaceFont());
}
