#pragma once
#include <QStringList>

// Whether this report needs OpenGL (and so a display).
bool ReportNeedsOpenGL(const QStringList &arguments);

// quolt --report packinglist|3dview|loadingplan|instructions --output FILE.pdf|FILE.png
//       [--dpi N] [--layout-json FILE] [--steps-json FILE] DOCUMENT
// Writes the report through the same layout and paint pass as the preview.
// Errors go to standard error; returns the exit code (0 on success).
int RunReportCommand(const QStringList &arguments);
