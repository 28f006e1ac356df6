#pragma once
#include "report/printdocument.h"
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class QPrinter;
class QSplitter;
class QWidget;
class TWindowServices;
class TReport;
class TVeskPrintPreview;

// The Reports commands of the main window and its preview mode: the report
// shown, the print document, the two previews (page and thumbnails), print,
// PDF export and the screenshot file.
class TReportCommands : public QObject {
  Q_OBJECT
public:
  explicit TReportCommands(TWindowServices &window);
  ~TReportCommands() override;

  // The widget shown in place of the 3D view and the grid in preview mode.
  QWidget *PreviewArea() const { return m_area; }
  TVeskPrintPreview *Preview() const { return m_preview; }
  TVeskPrintPreview *Thumbnails() const { return m_thumbnails; }
  TVeskPrintDocument &PrintDocument() { return m_document; }
  TReport *Report() const { return m_report.get(); }
  int PageCount() const;

  // Hooks for the dialogs, so tests can answer them.
  // Sets up the printer (pages, destination); false when cancelled.
  std::function<bool(QPrinter &printer, int pageCount)> ChoosePrinter;
  std::function<QString(const QString &suggested)> ChoosePdfFile;
  std::function<QString()> ChooseScreenshotFile;

  void ReportPackingListExecute();
  void ReportScreenshotExecute();
  void ReportLoadingPlanExecute();
  void ReportInstructionsExecute();
  void ReportPrintExecute();
  void ReportExportPdfExecute();
  void ReportZoomInExecute();
  void ReportZoomOutExecute();
  void ReportZoomPageExecute();
  void ReportMarginsExecute(bool on);
  void ReportCloseExecute();
  void ScreenShotToFileExecute();

  // Called by the window's UpdateCommandStates: the thumbnail strip.
  void UpdateStates(int mode, int pageCount);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TWindowServices &m_window;
  TVeskPrintDocument m_document;
  std::unique_ptr<TReport> m_report;
  QWidget *m_area = nullptr;
  QSplitter *m_splitter = nullptr;
  TVeskPrintPreview *m_preview = nullptr;
  TVeskPrintPreview *m_thumbnails = nullptr;

  void CloseReport();
  // A report with pictures of the load (kind: a TReportKind).
  void ShowPictureReport(int kind);
  void ShowReport(std::unique_ptr<TReport> report);
  void MarginChange();
  QImage CaptureView(QString *error);
  QString ReportTitle() const;
};
