#include "app/reportbuild.h"
#include "model/document.h"
#include "report/printdocument.h"
#include "report/reports/loadingplanreport.h"
#include "report/reports/packinglistreport.h"
#include "view3d/loadpictures.h"

bool ParseReportKind(const QString &text, TReportKind *kind) {
  const QString t = text.toLower();
  if (t == QLatin1String("packinglist"))
    *kind = TReportKind::PackingList;
  else if (t == QLatin1String("3dview"))
    *kind = TReportKind::Screenshot;
  else if (t == QLatin1String("loadingplan"))
    *kind = TReportKind::LoadingPlan;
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

std::unique_ptr<TReport> MakeReport(TReportKind kind, TDocument &document, QString *error) {
  if (kind == TReportKind::PackingList)
    return BuildPackingListReport(document);
  TLoadPictures pictures(document);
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
