#pragma once
#include <QFont>

class QWidget;

// Replaces the interface font by the system's general font; call once after the
// QApplication exists (the start-up counterpart of LoadSettings for the font).
void TakeSystemInterfaceFont();

// The interface font as a QFont, and a helper that gives it to a dialog.
QFont InterfaceFont();
void ApplyInterfaceFont(QWidget *widget);
