/*
 * Carries out one report command, from the arguments to the files. The document is read, planned
 * if need be, and then up to three outputs follow in a fixed order: the steps as JSON, the layout
 * as JSON, and the PNG or PDF. The first failure ends the run with a message, and files written
 * before it stay. The question whether OpenGL is needed is answered from the arguments alone, so
 * it can be asked before anything is loaded.
 */
#include "app/reportcli.h"
#include "app/reportbuild.h"
#include "cli/quoltarguments.h"
#include "files/safefile.h"
#include "formats/filekinds.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/loadingsteps.h"
#include "model/xmlreader.h"
#include "optimizer/optimizedocument.h"
#include "report/printdocument.h"
#include "report/reports/instructionsreport.h"
#include "report/reports/report.h"
#include "report/reports/reportexport.h"
#include "settings/units.h"
#include <QJsonDocument>
#include <QTextStream>

namespace {
// Hands back the exit code so that a caller can report and return in one statement. The stream
// writes out its text when it is destroyed.
int Fail(const QString &message, int code = 1) {
  QTextStream err(stderr);
  err << "quolt: " << message << "\n";
  return code;
}

bool WriteJson(const QString &fileName, const QByteArray &json, QString *error) {
  QString reason;
  if (!WriteBytesSafely(fileName, json, &reason)) {
    *error = QStringLiteral("\"%1\" could not be written: %2").arg(fileName, reason);
    return false;
  }
  return true;
}
} // namespace

// If the option is the last argument, value() yields an empty string, which matches no kind, so
// the answer is false. kind is read only after it has been parsed.
bool ReportNeedsOpenGL(const QStringList &arguments) {
  const int at = arguments.indexOf(QStringLiteral("--report"));
  TReportKind kind;
  return at >= 0 && ParseReportKind(arguments.value(at + 1), &kind) && kind != TReportKind::PackingList;
}

int RunReportCommand(const QStringList &arguments) {
  TReportRequest r;
  QString refused;
  TReportKind kind;
  const auto known = [&kind](const QString &text) { return ParseReportKind(text, &kind); };
  if (!ParseReportRequest(arguments, known, &r, &refused)) {
    QTextStream(stderr) << refused;
    return 2;
  }
  // Sets kind from the accepted request, whatever text the parser tried last through the callback.
  known(r.Kind);
  const QString &document = r.Document, &output = r.Output, &json = r.LayoutJson, &stepsJson = r.StepsJson;
  const bool png = r.Png();
  const int dpi = r.Dpi;

  TDocument scratch, doc;
  for (const QString &e : LoadLibraries(PerUserFolder(), InstalledDataFolder(), scratch, Libraries()))
    QTextStream(stderr) << "quolt: warning: " << e << "\n";
  try {
    ReadDocumentByKind(document, doc, Libraries(), {}, {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
  } catch (const EQuoltError &e) {
    return Fail(document + QStringLiteral(": ") + e.Message());
  }
  if (doc.PackingList.Count() == 0 && doc.Containers.Count() == 0)
    return Fail(document + QStringLiteral(": no load document (missing, or nothing in it)"));
  // A packing list is made from the document as read. Its steps file therefore describes the
  // unplanned document too, when nothing is placed.
  if (kind != TReportKind::PackingList && doc.PackingList.AllUnplaced())
    OptimizeDocument(doc, Libraries().ContainerTypes);

  QString error;
  // The steps the instructions number, for checking them against the plan.
  if (!stepsJson.isEmpty() &&
      !WriteJson(stepsJson,
                 QJsonDocument(InstructionStepsJson(doc, LoadingSteps(doc.PackingList, doc.Containers)))
                     .toJson(QJsonDocument::Indented),
                 &error))
    return Fail(error);
  if (output.isEmpty() && json.isEmpty())
    return 0;
  std::unique_ptr<TReport> report = MakeReport(kind, doc, &error);
  if (!report)
    return Fail(error);
  TVeskPrintDocument print;
  // Paper and margins must be set before Arrange lays the report out on them, and the page count
  // is right only after that.
  SetUpA4(print);
  report->Arrange(print);
  print.NumPages = report->PageCount();
  // The callback holds report by reference; report is declared before print and so outlives it.
  print.OnRender = [&report](QObject *, QPainter &p, int page, QPoint offset, double h, double v,
                             double zoom) { report->RenderPage(p, page, offset, h, v, zoom); };
  if (!json.isEmpty() &&
      !WriteJson(json, QJsonDocument(report->LayoutDump()).toJson(QJsonDocument::Indented), &error))
    return Fail(error);
  if (!output.isEmpty()) {
    const bool ok = png ? ExportDocumentPng(print, output, dpi, &error)
                        : ExportDocumentPdf(print, output, doc.DocumentFileName, &error);
    if (!ok)
      return Fail(error);
  }
  return 0;
}
