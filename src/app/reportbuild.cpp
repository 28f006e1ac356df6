/*
 * Builds a report from a document and decides which pictures go into it. The packing list has none
 * and the screenshot is a single image, while the loading plan and the instructions get callbacks
 * that render a picture when the builder asks for it. Such callbacks write to one shared error
 * string that is checked after the build, so a single failed picture discards the whole report.
 */
#include "app/reportbuild.h"
#include "model/document.h"
#include "model/loadingsteps.h"
#include "report/printdocument.h"
#include "report/reports/instructionsreport.h"
#include "report/reports/loadingplanreport.h"
#include "report/reports/packinglistreport.h"
#include "rules/notloaded.h"
#include "rules/rulesline.h"
#include "rules/rulessummary.h"
#include "settings/settingsstore.h"
#include "view3d/loadpictures.h"
#include <QDate>
#include <QLocale>

// Upper and lower case are alike. For an unknown text kind is left unset, so test the result
// before reading it.
bool ParseReportKind(const QString &text, TReportKind *kind) {
  const QString t = text.toLower();
  if (t == QLatin1String("packinglist"))
    *kind = TReportKind::PackingList;
  else if (t == QLatin1String("3dview"))
    *kind = TReportKind::Screenshot;
  else if (t == QLatin1String("loadingplan"))
    *kind = TReportKind::LoadingPlan;
  else if (t == QLatin1String("instructions"))
    *kind = TReportKind::Instructions;
  else
    return false;
  return true;
}

void SetUpA4(TVeskPrintDocument &d) {
  d.Width = d.PaperWidth = 210;
  d.Height = d.PaperHeight = 297;
  d.NumPages = 1;
  for (auto set : {&TVeskPrintDocument::SetLeftMargin, &TVeskPrintDocument::SetRightMargin,
                   &TVeskPrintDocument::SetTopMargin, &TVeskPrintDocument::SetBottomMargin})
    (d.*set)(10);
}

namespace {
// Step pictures: small, as thousands of them stay in memory until the report goes.
const QSize StepPictureSize(400, 220);

// Without pictures both callbacks stay empty. With them, they capture locals by reference, so the
// builder must call them before it returns and the report must not keep them. StepPicture reads
// input.Steps by index, so the steps must not change during the build.
std::unique_ptr<TReport> MakeInstructions(TDocument &document, TLoadPictures *pictures, QString *error) {
  TInstructionsInput input;
  input.Steps = LoadingSteps(document.PackingList, document.Containers);
  const TPlanCheck check = CheckPlanForWindow(document);
  input.RulesLine = RulesLine(check, BreakingPackages(check),
                              NotLoadedLine(NotLoaded(document.PackingList, document.Containers)));
  input.Date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  QString pictureError;
  if (pictures) {
    input.LoadPicture = [&](int container) {
      return pictures->Container(container, TStandardView::Angle, QSize(1000, 750), &pictureError);
    };
    input.StepPicture = [&](std::size_t step) {
      return pictures->Step(input.Steps, step, StepPictureSize, &pictureError);
    };
  }
  auto report = BuildInstructionsReport(document, input);
  if (!pictureError.isEmpty()) {
    if (error)
      *error = pictureError;
    return nullptr;
  }
  return report;
}
} // namespace

// Kinds that need no rendering return before any scene is made. A screenshot is nothing but a
// picture, so it is rendered even when withPictures is false.
std::unique_ptr<TReport> MakeReport(TReportKind kind, TDocument &document, QString *error,
                                    bool withPictures) {
  if (kind == TReportKind::PackingList)
    return BuildPackingListReport(document);
  if (!withPictures && kind == TReportKind::Instructions)
    return MakeInstructions(document, nullptr, error);
  if (!withPictures && kind == TReportKind::LoadingPlan)
    return BuildLoadingPlanReport(document, nullptr);
  // This scene takes over the package objects of the document; a window that shows the same
  // document has to lay out its view again afterwards.
  TLoadPictures pictures(document);
  pictures.ItemNumbers = ShowItemNumbers;
  if (kind == TReportKind::Instructions)
    return MakeInstructions(document, &pictures, error);
  if (kind == TReportKind::Screenshot) {
    const QImage capture = pictures.Load(TStandardView::Angle, QSize(1024, 768), error);
    if (capture.isNull())
      return nullptr;
    return BuildScreenshotReport(capture, document.DocumentFileName);
  }
  QString pictureError;
  auto report = BuildLoadingPlanReport(document, [&](int container, bool top) {
    return pictures.Container(container, top ? TStandardView::Top : TStandardView::Angle, QSize(800, 600),
                              &pictureError);
  });
  if (!pictureError.isEmpty()) {
    if (error)
      *error = pictureError;
    return nullptr;
  }
  return report;
}
