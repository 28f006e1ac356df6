#pragma once
#include "model/libraries.h"
#include "settings/units.h"
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <dlfcn.h>

// What the report tests share: a fresh settings home with the factory
// container types and millimetres, and the text of a PDF.
inline void PrepareReportTests(const QTemporaryDir &dir) {
  // Keep Mesa's software driver loaded, so its own leaks stay named (and suppressed).
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
  qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
  if (Libraries().ContainerTypes.Count() == 0)
    Libraries().ContainerTypes.CreateFactoryTypes();
  LengthUnit = 0; // mm
}

// The PDF's text as pdftotext lays it out.
inline QString PdfText(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
