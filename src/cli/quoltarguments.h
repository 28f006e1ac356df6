#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The command line of the windowed program quolt, parsed here beside
// quolt-cli's so that both programs' options live in one room and are tested
// without a display. The window program only carries the requests out.

// The whole usage of quolt, for --help.
QString QuoltUsage();

// quolt --report KIND --output FILE.pdf|FILE.png [--dpi N] [--layout-json FILE]
//       [--steps-json FILE] DOCUMENT
struct TReportRequest {
  QString Kind; // packinglist, 3dview, loadingplan, instructions (checked by the report room)
  QString Output, LayoutJson, StepsJson, Document;
  int Dpi = 150;
  bool Png() const { return Output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }
};
bool IsReportCommand(const QStringList &arguments);
// False with *error (what to print on standard error, lines ended) when the
// arguments cannot be a report; knownKind says which kinds there are.
bool ParseReportRequest(const QStringList &arguments, const std::function<bool(const QString &)> &knownKind,
                        TReportRequest *request, QString *error);
QString ReportUsage();

// quolt --render VIEW [--mode M] [--colour C] [--projection P] [--labels]
//       --size WxH --output FILE.png DOCUMENT
struct TRenderRequest {
  QString View, Output, Document;
  QString Mode, Colour, Projection; // empty: the picture's defaults
  bool Labels = false;
  int Width = 1280, Height = 800;
};
bool IsRenderCommand(const QStringList &arguments);
bool ParseRenderRequest(const QStringList &arguments, TRenderRequest *request, QString *error);
QString RenderUsage();
