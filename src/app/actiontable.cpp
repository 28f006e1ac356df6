#include "app/actiontable.h"

namespace {
const TMenuSpec Menus[] = {{"&File", 1000},   {"&Edit", 1100}, {"View", 1200},
                           {"Reports", 1300}, {"Extra", 1600}, {"Help", 1800}};

const TActionSpec Actions[] = {
    {"FileNew", "New", 1001, "Ctrl+N", 1000, false},
    {"FileOpen", "Open", 1002, "Ctrl+O", 1000, false},
    {"FileSave", "Save", 1003, "Ctrl+S", 1000, false},
    {"FileSaveAs", "Save as", 1004, "F12", 1000, false},
    {"FileSendMail", "Send Mail", 1005, "Ctrl+M", 1000, false},
    {"FileWizard", "&Wizard", 1010, "Alt+W", 1000, false},
    {"FileExit", "Exit", 1099, "Alt+F4", 1000, false},
    {"EditUndo", "&Undo", 1101, "Ctrl+Z", 1100, false},
    {"EditRedo", "&Redo", 1102, "Ctrl+Shift+Z", 1100, false},
    {"EditChooseContainer", "Con&tainers", 1141, "Ctrl+T", 1100, false},
    {"EditOptimize", "Optimize", 1140, "Ctrl+P", 1100, false},
    {"EditOptimizeThoroughly", "Optimize thoroughly", 1142, "Ctrl+Shift+P", 1100, false},
    {"EditAddBox", "Add Item", 1110, "Ins", 1100, false},
    {"EditEditBox", "Edit Item", 1111, "Ctrl+Return", 1100, false},
    {"EditRemoveBox", "Remove Item", 1112, "Del", 1100, false},
    {"EditSelectAll", "Select all", 1130, "Ctrl+A", 1100, false},
    {"EditTurnAlongXAxis", "Tilt Sideways", 1151, "", 1100, false},
    {"EditTurnAlongYAxis", "Turn", 1150, "", 1100, false},
    {"EditTurnAlongZAxis", "Tilt in line", 1152, "", 1100, false},
    {"EditPreferences", "Preferences", 1199, "", 1100, false},
    {"ViewTop", "Top", 1210, "F5", 1200, false},
    {"ViewLeft", "Left", 1211, "F6", 1200, false},
    {"ViewFront", "Front", 1213, "F7", 1200, false},
    {"ViewRight", "Right", 1212, "F8", 1200, false},
    {"ViewN", "Angle", 1214, "F9", 1200, false},
    {"ViewNormal", "ViewNormal", 1217, "", 1200, true},
    {"ViewXRay", "XRay", 1215, "Ctrl+R", 1200, true},
    {"ViewWeightDistribution", "ViewWeightDistribution", 1216, "", 1200, true},
    {"ViewLoadAnimation", "ViewLoadAnimation", 1220, "", 1200, false},
    {"OptionMagneticWalls", "Restrict Movement to Container", 1610, "", 1600, true},
    {"OptionAutoElevate", "Automatic Elevation", 1612, "", 1600, true},
    {"OptionMagneticBoxes", "Magnetic Boxes", 1611, "", 1600, true},
    {"ReportPackingList", "Packing List", 1301, "", 1300, false},
    {"ReportScreenshot", "ReportScreenshot", 1302, "", 1300, false},
    {"ReportLoadingPlan", "Loading Plan", 1303, "", 1300, false},
    {"ScreenShotToFile", "Screenshot", 1310, "", 1300, false},
    {"ReportPrint", "Print", 1391, "", 1300, false},
    {"ReportExportPdf", "Export as PDF…", 1392, "", 1300, false},
    {"ReportZoomIn", "Zoom In", 1395, "", 1300, false},
    {"ReportZoomOut", "Zoom Out", 1396, "", 1300, false},
    {"ReportZoomPage", "Zoom Fit", 1397, "", 1300, false},
    {"ReportMargins", "Margins", 1394, "", 1300, true},
    {"ReportClose", "Close", 1399, "", 1300, false},
    {"HelpHomepage", "Homepage", 0, "", 1800, false},
    {"HelpAbout", "About", 1810, "", 1800, false},
};
} // namespace

const TActionSpec *MainActions(int &count) {
  count = static_cast<int>(sizeof(Actions) / sizeof(Actions[0]));
  return Actions;
}

const TMenuSpec *MainMenus(int &count) {
  count = static_cast<int>(sizeof(Menus) / sizeof(Menus[0]));
  return Menus;
}
