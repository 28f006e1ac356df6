/*
 * Runs the reports of the main window: builds one, shows it in a page preview with a thumbnail
 * strip, and prints or exports it. Both previews, the printer and the PDF export draw from the
 * same m_document, whose OnRender passes the page on to m_report, so replacing the report changes
 * what all of them show. A new report goes through CloseReport and then ShowReport, which lays it
 * out before the window switches to preview mode. The table at the end ties the window's commands
 * to these methods.
 */
#include "app/reportcommands.h"
#include "app/actiontable.h"
#include "app/reportbuild.h"
#include "app/windowservices.h"
#include "files/safefile.h"
#include "model/document.h"
#include "report/pagedoutput.h"
#include "report/reports/packinglistreport.h"
#include "report/reports/report.h"
#include "report/reports/reportexport.h"
#include "report/ui/printpreview.h"
#include "settings/translation.h"
#include "view3d/loadscene.h"
#include "view3d/loadview.h"
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QWheelEvent>
#include <cmath>

TReportCommands::TReportCommands(TWindowServices &window) : QObject(window.Widget()), m_window(window) {
  SetUpA4(m_document);
  // The previews keep m_document after a report is closed, so a repaint may come while there is
  // none; it then draws nothing.
  m_document.OnRender = [this](QObject *, QPainter &p, int page, QPoint offset, double h, double v,
                               double zoom) {
    if (m_report)
      m_report->RenderPage(p, page, offset, h, v, zoom);
  };
  m_document.OnMarginChange = [this](TVeskPrintDocument &) { MarginChange(); };

  // Made without a parent, and the destructor does not delete it: whoever places it in a window
  // has to take ownership. The splitter and both previews belong to it.
  m_area = new QWidget;
  m_area->setObjectName(QStringLiteral("PreviewArea"));
  auto *layout = new QHBoxLayout(m_area);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(Qt::Horizontal, m_area);
  m_splitter->setObjectName(QStringLiteral("TntSplitter1"));
  layout->addWidget(m_splitter);
  QFont numbers(QStringLiteral("Arial"));
  numbers.setPixelSize(48);

  m_thumbnails = new TVeskPrintPreview(m_splitter);
  m_thumbnails->setObjectName(QStringLiteral("VeskPrintPreview2"));
  m_thumbnails->setMinimumWidth(120);
  m_thumbnails->PageNumberFont = numbers;
  m_thumbnails->SetShowBottomPageNumbers(true);
  m_thumbnails->SetShowCurrentPageBorder(true);
  m_thumbnails->SetTileVertical(true);
  m_thumbnails->SetZoom(0.15);
  m_thumbnails->SetDocument(&m_document);
  // Turning a page in the strip moves the large preview. m_preview is still null at this point, so
  // the strip's page must not change until the preview is made below.
  m_thumbnails->OnPageChange = [this](TVeskPrintPreview &strip) {
    m_preview->SetCurrentPage(strip.CurrentPage());
  };
  m_thumbnails->hide();

  m_preview = new TVeskPrintPreview(m_splitter);
  m_preview->setObjectName(QStringLiteral("VeskPrintPreview1"));
  m_preview->PageNumberFont = numbers;
  m_preview->GrabCursor2 = Qt::SizeAllCursor;
  m_preview->TrackGrab = true;
  m_preview->SetDocument(&m_document);
  m_preview->installEventFilter(this);
  m_splitter->addWidget(m_thumbnails);
  m_splitter->addWidget(m_preview);
  // The page preview takes up the extra width when the window grows, while the strip keeps its
  // own.
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({193, 900});

  // The dialog works on the caller's printer itself, so the chosen destination and page range come
  // back in it. A range is offered only when there is more than one page.
  ChoosePrinter = [this](QPrinter &printer, int pageCount) {
    QPrintDialog dialog(&printer, m_window.Widget());
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
    return dialog.exec() == QDialog::Accepted;
  };
  ChoosePdfFile = [this](const QString &suggested) {
    return QFileDialog::getSaveFileName(m_window.Widget(), Text(1392), suggested,
                                        QStringLiteral("PDF (*.pdf)"));
  };
  ChooseScreenshotFile = [this] {
    return QFileDialog::getSaveFileName(m_window.Widget(), QStringLiteral("Screenshot"), QString(),
                                        QStringLiteral("PNG (*.png);;Bitmap File (*.bmp)"));
  };
}

// Defined here, where TReport is a complete type, because the unique_ptr member has to delete it;
// the header only declares the class.
TReportCommands::~TReportCommands() = default;

int TReportCommands::PageCount() const {
  return m_report ? m_report->PageCount() : 0;
}

// Drops the folder and the last suffix: "plans/load.v2.quolt" gives "load.v2". A plan without a
// file gets the program's name.
QString TReportCommands::ReportTitle() const {
  const QString base = QFileInfo(m_window.Document().DocumentFileName).completeBaseName();
  return base.isEmpty() ? QStringLiteral("Quolt!") : base;
}

// Leaves NumPages at 1, not 0, as SetUpA4 does. A following report of one page therefore looks
// unchanged to MarginChange, which then updates no command states; ShowReport does that itself.
void TReportCommands::CloseReport() {
  m_report.reset();
  m_preview->SetCurrentPage(0);
  m_document.NumPages = 1;
}

// The layout has to come first: PageCount, which the command states depend on, and the pages the
// previews turn to are right only once it is done.
void TReportCommands::ShowReport(std::unique_ptr<TReport> report) {
  m_report = std::move(report);
  MarginChange(); // positions the root and lays the report out
  m_window.ViewMode = 1;
  m_window.UpdateCommandStates(1, PageCount());
  m_preview->SetCurrentPage(1);
  m_thumbnails->SetCurrentPage(1);
  m_preview->update();
  m_thumbnails->update();
}

// Lays the report out again, both for a new report and whenever a margin is changed in m_document.
// The command states are touched only if the number of pages changed and the preview is showing.
void TReportCommands::MarginChange() {
  if (!m_report)
    return;
  m_report->Arrange(m_document);
  const int pages = m_report->PageCount();
  if (pages != m_document.NumPages) {
    m_document.NumPages = pages;
    // Keeps the page within the new count. If 6 pages shrink to 4 while page 5 is shown,
    // min(max(1, 5), 4) gives page 4; page 0, left by CloseReport, becomes 1.
    m_preview->SetCurrentPage(std::min(std::max(1, m_preview->CurrentPage()), pages));
    if (m_window.ViewMode == 1)
      m_window.UpdateCommandStates(1, pages);
  }
  m_preview->update();
  m_thumbnails->update();
}

void TReportCommands::ReportPackingListExecute() {
  CloseReport();
  ShowReport(BuildPackingListReport(m_window.Document()));
}

// Borrows the window's own view for the picture. Selection display, materials and background are
// put back even when rendering fails, so no return may be added between changing and restoring
// them. The finished camera flight is not undone.
QImage TReportCommands::CaptureView(QString *error) {
  TLoadView *view = m_window.LoadView();
  if (!view) {
    *error = m_window.ViewUnavailableReason();
    return {};
  }
  // A report shows the view the camera is flying to, never a frame on its way.
  view->Controller().FinishFlight();
  // It shows the plan, not the selection or the package under the mouse:
  // those packages get their plain materials for the picture, then their own back.
  TLoadScene &scene = view->Scene();
  scene.ShowSelection = false;
  std::vector<std::pair<TSceneNode *, QString>> saved;
  for (TPackingListItem *item : m_window.Document().PackingList.List())
    for (TPackage *p : item->Items()) {
      TSceneNode *node = TLoadScene::PackageObject(*p);
      // Packages neither selected nor current are skipped, as are those without a scene object.
      if (!node || (!p->Selected && p != scene.CurrentPackage))
        continue;
      // The materials of the node and its direct children must be saved before
      // ApplyPackageMaterial replaces them. The saved pointers require that no node is deleted
      // until they are restored.
      saved.emplace_back(node, node->Material);
      for (TSceneNode *child : node->Children())
        saved.emplace_back(child, child->Material);
      scene.ApplyPackageMaterial(*p, false);
    }
  const QColor background = view->Background;
  view->Background = Qt::white;
  QImage image = view->RenderToImage(QSize(1024, 768), error);
  view->Background = background;
  for (auto &[node, material] : saved)
    node->Material = material;
  scene.ShowSelection = true;
  return image;
}

void TReportCommands::ReportScreenshotExecute() {
  QString error;
  const QImage capture = CaptureView(&error);
  // The capture comes before CloseReport, so if it fails, the report on show stays.
  if (capture.isNull()) {
    m_window.ReportError(error);
    return;
  }
  CloseReport();
  ShowReport(BuildScreenshotReport(capture, m_window.Document().DocumentFileName));
}

// Makes up to two attempts: with pictures if the window has a 3D view, then without. An error from
// the first is not shown when the second succeeds. kind is an int because the header does not know
// TReportKind.
void TReportCommands::ShowPictureReport(int kind) {
  TDocument &doc = m_window.Document();
  CloseReport();
  QString error;
  const bool pictures = m_window.LoadView() != nullptr;
  std::unique_ptr<TReport> report = MakeReport(static_cast<TReportKind>(kind), doc, &error, pictures);
  if (!report && pictures) // pictures that cannot be made leave their places empty
    report = MakeReport(static_cast<TReportKind>(kind), doc, &error, false);
  // Comes before the check for a missing report, since a failed attempt has used the package
  // objects as well.
  if (pictures) {
    // The pictures' scene took the package objects: the view gets them back,
    // and shows what it showed before.
    m_window.LoadView()->LayOutKeepingView();
    m_window.RefreshScene(true, true);
    m_window.SetCurrentContainer(m_window.CurrentContainer);
  }
  if (!report) {
    m_window.ReportError(error);
    return;
  }
  ShowReport(std::move(report));
}

void TReportCommands::ReportLoadingPlanExecute() {
  ShowPictureReport(static_cast<int>(TReportKind::LoadingPlan));
}

void TReportCommands::ReportInstructionsExecute() {
  ShowPictureReport(static_cast<int>(TReportKind::Instructions));
}

void TReportCommands::ReportPrintExecute() {
  if (!m_report)
    return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true); // the report's margins are measured from the paper's corner
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(ReportTitle());
  printer.setFromTo(1, PageCount());
  if (!ChoosePrinter || !ChoosePrinter(printer, PageCount()))
    return;
  // The printer's range counts only if a page range was chosen and it makes sense; otherwise the
  // whole report is printed. With 5 pages, a range of 2 to 9 prints 2 to 5, and one whose first
  // page is 0 prints 1 to 5.
  int first = printer.fromPage(), last = printer.toPage();
  if (printer.printRange() != QPrinter::PageRange || first < 1 || last < first) {
    first = 1;
    last = PageCount();
  }
  last = std::min(last, PageCount());
  if (!RenderDocumentPages(m_document, printer, first, last, m_preview)) {
    // An output file name is set when printing goes to a file, and the message then names that
    // file instead of the printer.
    const QString target =
        printer.outputFileName().isEmpty()
            ? QStringLiteral("The printer \"%1\" could not be used.").arg(printer.printerName())
            : QStringLiteral("\"%1\" could not be written.").arg(printer.outputFileName());
    m_window.ShowError(QStringLiteral("The report was not printed. ") + target);
  }
}

void TReportCommands::ReportExportPdfExecute() {
  if (!m_report || !ChoosePdfFile)
    return;
  QString fileName = ChoosePdfFile(ReportTitle() + QStringLiteral(".pdf"));
  if (fileName.isEmpty())
    return;
  // "plan" becomes "plan.pdf", but a name with any suffix, such as "plan.v2", is kept as it is.
  if (QFileInfo(fileName).suffix().isEmpty())
    fileName += QStringLiteral(".pdf");
  QString error;
  if (!ExportDocumentPdf(m_document, fileName, ReportTitle(), &error))
    m_window.ReportError(error);
}

// Two steps about double the size, as 1.414 times 1.414 is 1.9994. Zooming out divides by the same
// factor, so one step out undoes one step in.
void TReportCommands::ReportZoomInExecute() {
  m_preview->SetZoom(m_preview->Zoom() * 1.414);
}
void TReportCommands::ReportZoomOutExecute() {
  m_preview->SetZoom(m_preview->Zoom() / 1.414);
}
void TReportCommands::ReportZoomPageExecute() {
  m_preview->SetZoom(m_preview->FitZoom(1, 1));
}

// One switch both shows the margins and lets the preview track them. A changed margin comes back
// through OnMarginChange, which lays the report out again.
void TReportCommands::ReportMarginsExecute(bool on) {
  m_preview->SetShowMargins(on);
  m_preview->TrackMargins = on;
}

// The report is still there while the window switches back, so PageCount gives its pages until
// CloseReport makes it 0.
void TReportCommands::ReportCloseExecute() {
  m_window.ReturnTo3DView();
  CloseReport();
}

// Saves the view as it stands, with its selection and background, unlike CaptureView. The file
// name is asked for first, so a cancelled dialog costs no rendering.
void TReportCommands::ScreenShotToFileExecute() {
  if (!ChooseScreenshotFile)
    return;
  const QString fileName = ChooseScreenshotFile();
  if (fileName.isEmpty())
    return;
  QString error;
  TLoadView *view = m_window.LoadView();
  const QImage image = view ? view->RenderToImage(QSize(1024, 768), &error) : QImage();
  if (image.isNull()) {
    m_window.ShowError(view ? error : m_window.ViewUnavailableReason());
    return;
  }
  // The suffix "bmp", in upper or lower case, selects BMP; any other suffix, or none, gives PNG.
  const QByteArray format = QFileInfo(fileName).suffix().toLower() == QLatin1String("bmp") ? "BMP" : "PNG";
  QByteArray bytes;
  // Preset for a failed encoding, because || then skips the write. The picture is encoded in
  // memory first, so such a failure leaves an existing file alone.
  QString reason = QStringLiteral("the picture could not be encoded");
  if (!EncodeImage(image, format.constData(), bytes) || !WriteBytesSafely(fileName, bytes, &reason))
    m_window.ShowError(QStringLiteral("\"%1\" could not be written: %2").arg(fileName, reason));
}

// The strip shows only in preview mode (1) and only when there are several pages to choose from.
void TReportCommands::UpdateStates(int mode, int pageCount) {
  m_thumbnails->setVisible(mode == 1 && pageCount > 1);
}

// Makes the wheel zoom the page preview. A usual notch is 120, so one notch up multiplies the zoom
// by 1.15, one down divides it by that, and a half step of 60 gives about 1.072. Returning true
// keeps the event from the preview's own wheel handling.
bool TReportCommands::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_preview && event->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
    m_preview->SetZoom(m_preview->Zoom() * std::pow(1.15, delta / 120.0));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

const std::vector<TCommand> &ReportCommandRows() {
  using W = TWindowServices;
  using namespace CommandEnabled;
  // Built once, on the first call. The handlers capture nothing and reach the reports through the
  // window passed in, so the rows hold no state of a particular window. The two screenshot
  // commands require a 3D view; the loading plan and the instructions do not, because
  // ShowPictureReport can leave the pictures out. Only the margins row uses the bool, which
  // carries its checked state.
  static const std::vector<TCommand> rows = {
      {"ReportPackingList", "Packing List", 1301, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportPackingListExecute(); }, nullptr},
      {"ReportScreenshot", "ReportScreenshot", 1302, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportScreenshotExecute(); }, HasLoadView},
      {"ReportLoadingPlan", "Loading Plan", 1303, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportLoadingPlanExecute(); }, nullptr},
      {"ReportInstructions", "Loading Instructions", 1305, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportInstructionsExecute(); }, nullptr},
      {"ScreenShotToFile", "Screenshot", 1310, "", 1300, kHidden,
       [](W &w, bool) { w.Reports().ScreenShotToFileExecute(); }, HasLoadView},
      {"ReportPrint", "Print", 1391, "", 1300, 0, [](W &w, bool) { w.Reports().ReportPrintExecute(); },
       ReportShown},
      {"ReportExportPdf", "Export as PDF…", 1392, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportExportPdfExecute(); }, ReportShown},
      {"ReportZoomIn", "Zoom In", 1395, "", 1300, 0, [](W &w, bool) { w.Reports().ReportZoomInExecute(); },
       ReportShown},
      {"ReportZoomOut", "Zoom Out", 1396, "", 1300, 0, [](W &w, bool) { w.Reports().ReportZoomOutExecute(); },
       ReportShown},
      {"ReportZoomPage", "Zoom Fit", 1397, "", 1300, 0,
       [](W &w, bool) { w.Reports().ReportZoomPageExecute(); }, ReportShown},
      {"ReportMargins", "Margins", 1394, "", 1300, kCheckable | kOnToggle,
       [](W &w, bool on) { w.Reports().ReportMarginsExecute(on); }, ReportShown},
      {"ReportClose", "Close", 1399, "", 1300, 0, [](W &w, bool) { w.Reports().ReportCloseExecute(); },
       ReportShown},
  };
  return rows;
}
