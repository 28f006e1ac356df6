// The main window's commands, one row each: adding a command is one row here
// and its handler.
#include "app/actiontable.h"
#include "app/mainwindow.h"
#include "app/reportcommands.h"
#include "view3d/loadview.h"

const std::vector<TMenuSpec> &MainMenus() {
  static const std::vector<TMenuSpec> menus = {{"&File", 1000},   {"&Edit", 1100}, {"View", 1200},
                                               {"Reports", 1300}, {"Extra", 1600}, {"Help", 1800}};
  return menus;
}

namespace {
// The view commands and the turns need the 3D view (none without OpenGL).
bool HasLoadView(const TCommandState &s) {
  return s.HasLoadView;
}
bool HasPackages(const TCommandState &s) {
  return s.HasPackages;
}
bool InView(const TCommandState &s) {
  return s.Mode == 0;
}
bool SelectedInView(const TCommandState &s) {
  return s.AnySelected && s.Mode == 0;
}
// The x-ray and weight views draw blocks, not packages: nothing there to turn.
bool TurnableInView(const TCommandState &s) {
  return s.AnySelected && s.Mode == 0 && s.PackagesShown && s.HasLoadView;
}
bool PlanInView(const TCommandState &s) {
  return s.HasPackages && s.Mode == 0;
}
bool ReportShown(const TCommandState &s) {
  return s.Mode == 1 && s.HasReport;
}
} // namespace

const std::vector<TCommand> &TForm1::Commands() {
  using W = TForm1;
  static const std::vector<TCommand> commands = {
      {"FileNew", "New", 1001, "Ctrl+N", 1000, 0,
       [](W &w, bool) {
         if (w.MaySkipUnsavedChanges())
           w.FileNewExecute();
       },
       nullptr},
      {"FileOpen", "Open", 1002, "Ctrl+O", 1000, kRecentAfter, [](W &w, bool) { w.FileOpenExecute(); },
       nullptr},
      {"FileSave", "Save", 1003, "Ctrl+S", 1000, 0, [](W &w, bool) { w.FileSaveExecute(); }, HasPackages},
      {"FileSaveAs", "Save as", 1004, "F12", 1000, 0, [](W &w, bool) { w.FileSaveAsExecute(); }, HasPackages},
      {"FileExportWebPage", "Export as Web Page…", 1007, "", 1000, 0,
       [](W &w, bool) { w.FileExportWebPageExecute(); }, HasPackages},
      {"FileSendMail", "Send Mail", 1005, "Ctrl+M", 1000, kSeparatorAfter,
       [](W &w, bool) { w.FileSendMailExecute(); }, HasPackages},
      {"FileWizard", "&Wizard", 1010, "Alt+W;Ctrl+W", 1000, kSeparatorAfter,
       [](W &w, bool) { w.FileWizardExecute(); }, nullptr},
      {"FileExit", "Exit", 1099, "Alt+F4", 1000, 0, [](W &w, bool) { w.FileExitExecute(); }, nullptr},
      {"EditUndo", "&Undo", 1101, "Ctrl+Z", 1100, 0, [](W &w, bool) { w.EditUndoExecute(); },
       [](const TCommandState &s) { return s.CanUndo && s.Mode == 0; }},
      {"EditRedo", "&Redo", 1102, "Ctrl+Shift+Z;Ctrl+Y", 1100, kSeparatorAfter,
       [](W &w, bool) { w.EditRedoExecute(); },
       [](const TCommandState &s) { return s.CanRedo && s.Mode == 0; }},
      {"EditChooseContainer", "Con&tainers", 1141, "Ctrl+T", 1100, 0,
       [](W &w, bool) { w.EditChooseContainerExecute(); }, InView},
      {"EditOptimize", "Optimize", 1140, "Ctrl+P", 1100, 0, [](W &w, bool) { w.EditOptimizeExecute(); },
       PlanInView},
      {"EditOptimizeThoroughly", "Optimize thoroughly", 1142, "Ctrl+Shift+P", 1100, 0,
       [](W &w, bool) { w.EditOptimizeThoroughlyExecute(); }, PlanInView},
      {"EditAddBox", "Add Item", 1110, "Ins", 1100, 0, [](W &w, bool) { w.EditAddBoxExecute(); }, InView},
      {"EditEditBox", "Edit Item", 1111, "Ctrl+Return", 1100, 0, [](W &w, bool) { w.EditEditBoxExecute(); },
       SelectedInView},
      {"EditRemoveBox", "Remove Item", 1112, "Del", 1100, kSeparatorAfter,
       [](W &w, bool) { w.EditRemoveBoxExecute(); }, SelectedInView},
      {"EditSelectAll", "Select all", 1130, "Ctrl+A", 1100, 0, [](W &w, bool) { w.EditSelectAllExecute(); },
       nullptr},
      {"EditTurnAlongXAxis", "Tilt Sideways", 1151, "", 1100, 0, [](W &w, bool) { w.TurnSelection(1); },
       TurnableInView},
      {"EditTurnAlongYAxis", "Turn", 1150, "", 1100, 0, [](W &w, bool) { w.TurnSelection(0); },
       TurnableInView},
      {"EditTurnAlongZAxis", "Tilt in line", 1152, "", 1100, 0, [](W &w, bool) { w.TurnSelection(2); },
       TurnableInView},
      {"EditPreferences", "Preferences", 1199, "", 1100, kSeparatorAfter,
       [](W &w, bool) { w.EditPreferencesExecute(); }, nullptr},
      {"ViewTop", "Top", 1210, "F5", 1200, kCheckable | kStandardView, [](W &w, bool) { w.ShowStandardView(TStandardView::Top); },
       HasLoadView},
      {"ViewLeft", "Left", 1211, "F6", 1200, kCheckable | kStandardView, [](W &w, bool) { w.ShowStandardView(TStandardView::Left); },
       HasLoadView},
      {"ViewFront", "Front", 1213, "F7", 1200, kCheckable | kStandardView,
       [](W &w, bool) { w.ShowStandardView(TStandardView::Front); }, HasLoadView},
      {"ViewRight", "Right", 1212, "F8", 1200, kCheckable | kStandardView,
       [](W &w, bool) { w.ShowStandardView(TStandardView::Right); }, HasLoadView},
      {"ViewN", "Angle", 1214, "F9", 1200, kCheckable | kStandardView | kSeparatorAfter,
       [](W &w, bool) { w.ShowStandardView(TStandardView::Angle); }, HasLoadView},
      // One of the views at a time; choosing the checked one keeps it
      // (and returns from a report to the 3D view).
      {"ViewNormal", "ViewNormal", 1217, "", 1200, kCheckable | kChecked | kExclusive,
       [](W &w, bool) { w.SetViewMode(0); }, HasLoadView},
      {"ViewXRay", "XRay", 1215, "Ctrl+R", 1200, kCheckable | kExclusive,
       [](W &w, bool) { w.SetViewMode(1); }, HasLoadView},
      {"ViewWeightDistribution", "ViewWeightDistribution", 1216, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { w.SetViewMode(2); }, HasLoadView},
      {"ViewByStop", "Colour by Stop", 1218, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { w.SetViewMode(3); }, HasLoadView},
      {"ViewByDangerousGoods", "Colour by Dangerous Goods Class", 1219, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { w.SetViewMode(4); }, HasLoadView},
      {"ViewByWeight", "Colour by Weight", 1221, "", 1200, kCheckable | kExclusive | kSeparatorAfter,
       [](W &w, bool) { w.SetViewMode(5); }, HasLoadView},
      {"ViewOrthographic", "Orthographic", 1222, "", 1200, kCheckable | kOnToggle,
       [](W &w, bool on) { w.SetOrthographic(on); }, nullptr},
      {"ViewItemNumbers", "Show Item Numbers", 1223, "", 1200, kCheckable | kOnToggle,
       [](W &w, bool on) { w.SetShowItemNumbers(on); }, nullptr},
      {"ViewLegend", "Show Legend", 1224, "", 1200, kCheckable | kChecked | kOnToggle | kSeparatorAfter,
       [](W &w, bool on) { w.SetShowLegend(on); }, nullptr},
      {"ViewLoadAnimation", "ViewLoadAnimation", 1220, "", 1200, 0,
       [](W &w, bool) {
         w.ReturnTo3DView();
         if (w.m_loadView)
           w.m_loadView->StartLoadAnimation();
         w.SyncViewButtons(); // shows the animation bar
       },
       HasLoadView},
      {"OptionMagneticWalls", "Restrict Movement to Container", 1610, "", 1600,
       kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { w.SetPlacementOption(&TPlacementOptions::MagneticWalls, on); }, nullptr},
      {"OptionAutoElevate", "Automatic Elevation", 1612, "", 1600, kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { w.SetPlacementOption(&TPlacementOptions::AutoElevate, on); }, nullptr},
      {"OptionMagneticBoxes", "Magnetic Boxes", 1611, "", 1600, kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { w.SetPlacementOption(&TPlacementOptions::MagneticBoxes, on); }, nullptr},
      {"ReportPackingList", "Packing List", 1301, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportPackingListExecute(); }, nullptr},
      {"ReportScreenshot", "ReportScreenshot", 1302, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportScreenshotExecute(); }, HasLoadView},
      {"ReportLoadingPlan", "Loading Plan", 1303, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportLoadingPlanExecute(); }, nullptr},
      {"ReportInstructions", "Loading Instructions", 1305, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportInstructionsExecute(); }, nullptr},
      {"ScreenShotToFile", "Screenshot", 1310, "", 1300, kHidden,
       [](W &w, bool) { w.m_reports->ScreenShotToFileExecute(); }, HasLoadView},
      {"ReportPrint", "Print", 1391, "", 1300, 0, [](W &w, bool) { w.m_reports->ReportPrintExecute(); },
       ReportShown},
      {"ReportExportPdf", "Export as PDF…", 1392, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportExportPdfExecute(); }, ReportShown},
      {"ReportZoomIn", "Zoom In", 1395, "", 1300, 0, [](W &w, bool) { w.m_reports->ReportZoomInExecute(); },
       ReportShown},
      {"ReportZoomOut", "Zoom Out", 1396, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportZoomOutExecute(); }, ReportShown},
      {"ReportZoomPage", "Zoom Fit", 1397, "", 1300, 0,
       [](W &w, bool) { w.m_reports->ReportZoomPageExecute(); }, ReportShown},
      {"ReportMargins", "Margins", 1394, "", 1300, kCheckable | kOnToggle,
       [](W &w, bool on) { w.m_reports->ReportMarginsExecute(on); }, ReportShown},
      {"ReportClose", "Close", 1399, "", 1300, 0, [](W &w, bool) { w.m_reports->ReportCloseExecute(); },
       ReportShown},
      {"HelpHomepage", "Homepage", 0, "", 1800, 0, [](W &w, bool) { w.HelpHomepageExecute(); }, nullptr},
      {"HelpAbout", "About", 1810, "", 1800, 0, [](W &w, bool) { w.HelpAboutExecute(); }, nullptr},
  };
  return commands;
}
