#include "app/reportcli.h"
#include "app/reportbuild.h"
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
const char *const ReportUsage =
    "usage: quolt --report packinglist|3dview|loadingplan|instructions --output FILE.pdf|FILE.png "
    "[--dpi N] [--layout-json FILE] [--steps-json FILE] DOCUMENT\n";

int Fail(const QString &message, int code = 1) {
  QTextStream err(stderr);
  err << "quolt: " << message << "\n";
  return code;
}

QString ValueOf(const QStringList &arguments, const char *option) {
  const int i = arguments.indexOf(QLatin1String(option));
  return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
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

bool IsReportCommand(const QStringList &arguments) {
  return arguments.contains(QStringLiteral("--report"));
}

bool ReportNeedsOpenGL(const QStringList &arguments) {
  TReportKind kind;
  return ParseReportKind(ValueOf(arguments, "--report"), &kind) && kind != TReportKind::PackingList;
}

int RunReportCommand(const QStringList &arguments) {
  QString kindText, output, json, stepsJson, document;
  int dpi = 150;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == QLatin1String("--report") && hasValue) {
      kindText = arguments[++i];
    } else if (a == QLatin1String("--output") && hasValue) {
      output = arguments[++i];
    } else if (a == QLatin1String("--layout-json") && hasValue) {
      json = arguments[++i];
    } else if (a == QLatin1String("--steps-json") && hasValue) {
      stepsJson = arguments[++i];
    } else if (a == QLatin1String("--dpi") && hasValue) {
      bool ok = false;
      dpi = arguments[++i].toInt(&ok);
      if (!ok || dpi < 10 || dpi > 1200)
        return Fail(QStringLiteral("--dpi wants a whole number from 10 to 1200"), 2);
    } else if (!a.startsWith(QLatin1Char('-')) && document.isEmpty()) {
      document = a;
    } else {
      return Fail(QStringLiteral("unexpected argument \"%1\"\n%2").arg(a, QLatin1String(ReportUsage)), 2);
    }
  }
  TReportKind kind;
  if (!kindText.isEmpty() && !ParseReportKind(kindText, &kind))
    return Fail(QStringLiteral("unknown report \"%1\"; use packinglist, 3dview, loadingplan or instructions")
                    .arg(kindText),
                2);
  if (!ParseReportKind(kindText, &kind) || document.isEmpty() ||
      (output.isEmpty() && json.isEmpty() && stepsJson.isEmpty()))
    return Fail(QString::fromLatin1(ReportUsage).trimmed(), 2);
  const bool png = output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
  if (!output.isEmpty() && !png && !output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    return Fail(QStringLiteral("the output must end in .pdf or .png: \"%1\"").arg(output), 2);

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
  SetUpA4(print);
  report->Arrange(print);
  print.NumPages = report->PageCount();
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
