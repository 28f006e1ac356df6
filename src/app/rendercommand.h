#pragma once
#include <QStringList>

// quolt --render VIEW --size WxH --output FILE.png DOCUMENT: opens the
// document, plans it when nothing is placed, renders the view off screen and
// saves the picture. Prints errors on standard error; returns the exit code.
// Needs a QApplication on a display with OpenGL.
int RunRenderCommand(const QStringList &arguments);

// Whether a display is there to create a window system connection on.
bool DisplayAvailable();
