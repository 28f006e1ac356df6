// The View menu's commands, the turns of the Edit menu and the placement
// options of the Extra menu.
#include "app/viewcommands.h"
#include "app/actiontable.h"
#include "app/windowservices.h"
#include "settings/settingsstore.h"
#include "view3d/loadview.h"

void ShowStandardView(TWindowServices &w, TStandardView view) {
  w.ReturnTo3DView();
  if (w.LoadView())
    w.LoadView()->SetView(view);
  w.SyncViewButtons();
}

void SetViewMode(TWindowServices &w, int mode) {
  if (mode != 0)
    w.StopLoadAnimation();
  if (w.LoadView())
    w.LoadView()->SetMode(static_cast<TViewMode>(mode));
  w.ReturnTo3DView(); // after the mode: the turns' rule depends on it
  w.ShowWeightWarning();
  w.UpdateLegend();
}

void SetOrthographic(TWindowServices &w, bool on) {
  Orthographic = on;
  if (w.LoadView())
    w.LoadView()->SetOrthographic(on);
}

void SetShowItemNumbers(TWindowServices &w, bool on) {
  ShowItemNumbers = on;
  if (w.LoadView())
    w.LoadView()->SetShowItemNumbers(on);
}

void SetShowLegend(TWindowServices &w, bool on) {
  ShowLegend = on;
  w.UpdateLegend();
}

void SetLeftButtonOrbits(TWindowServices &w, bool on) {
  if (w.LoadView())
    w.LoadView()->SetLeftButtonOrbits(on);
}

void SetPlacementOption(TWindowServices &w, bool TPlacementOptions::*option, bool on) {
  if (w.LoadView())
    w.LoadView()->Placement().Options.*option = on;
}

void TurnSelection(TWindowServices &w, int kind) {
  static const char *const names[] = {"EditTurnAlongYAxis", "EditTurnAlongXAxis", "EditTurnAlongZAxis"};
  w.ChangePlan(w.StepName(names[kind]), [&w, kind] {
    TLoadView *view = w.LoadView();
    if (!view || !view->Placement().Turn(static_cast<TTurnKind>(kind)))
      return;
    if (view->Mode() == TViewMode::XRay)
      w.RefreshScene(true, true); // the free space changed
  });
}

namespace {
// The x-ray and weight views draw blocks, not packages: nothing there to turn.
bool TurnableInView(const TCommandState &s) {
  return s.AnySelected && s.Mode == 0 && s.PackagesShown && s.HasLoadView;
}
} // namespace

const std::vector<TCommand> &ViewCommands() {
  using W = TWindowServices;
  using CommandEnabled::HasLoadView;
  static const std::vector<TCommand> rows = {
      {"EditTurnAlongXAxis", "Tilt Sideways", 1151, "", 1100, 0, [](W &w, bool) { TurnSelection(w, 1); },
       TurnableInView},
      {"EditTurnAlongYAxis", "Turn", 1150, "", 1100, 0, [](W &w, bool) { TurnSelection(w, 0); },
       TurnableInView},
      {"EditTurnAlongZAxis", "Tilt in line", 1152, "", 1100, 0, [](W &w, bool) { TurnSelection(w, 2); },
       TurnableInView},
      {"ViewTop", "Top", 1210, "F5", 1200, kCheckable | kStandardView,
       [](W &w, bool) { ShowStandardView(w, TStandardView::Top); }, HasLoadView},
      {"ViewLeft", "Left", 1211, "F6", 1200, kCheckable | kStandardView,
       [](W &w, bool) { ShowStandardView(w, TStandardView::Left); }, HasLoadView},
      {"ViewFront", "Front", 1213, "F7", 1200, kCheckable | kStandardView,
       [](W &w, bool) { ShowStandardView(w, TStandardView::Front); }, HasLoadView},
      {"ViewRight", "Right", 1212, "F8", 1200, kCheckable | kStandardView,
       [](W &w, bool) { ShowStandardView(w, TStandardView::Right); }, HasLoadView},
      {"ViewN", "Angle", 1214, "F9", 1200, kCheckable | kStandardView | kSeparatorAfter,
       [](W &w, bool) { ShowStandardView(w, TStandardView::Angle); }, HasLoadView},
      // One of the views at a time; choosing the checked one keeps it
      // (and returns from a report to the 3D view).
      {"ViewNormal", "ViewNormal", 1217, "", 1200, kCheckable | kChecked | kExclusive,
       [](W &w, bool) { SetViewMode(w, 0); }, HasLoadView},
      {"ViewXRay", "XRay", 1215, "Ctrl+R", 1200, kCheckable | kExclusive,
       [](W &w, bool) { SetViewMode(w, 1); }, HasLoadView},
      {"ViewWeightDistribution", "ViewWeightDistribution", 1216, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { SetViewMode(w, 2); }, HasLoadView},
      {"ViewByStop", "Colour by Stop", 1218, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { SetViewMode(w, 3); }, HasLoadView},
      {"ViewByDangerousGoods", "Colour by Dangerous Goods Class", 1219, "", 1200, kCheckable | kExclusive,
       [](W &w, bool) { SetViewMode(w, 4); }, HasLoadView},
      {"ViewByWeight", "Colour by Weight", 1221, "", 1200, kCheckable | kExclusive | kSeparatorAfter,
       [](W &w, bool) { SetViewMode(w, 5); }, HasLoadView},
      {"ViewOrthographic", "Orthographic", 1222, "", 1200, kCheckable | kOnToggle,
       [](W &w, bool on) { SetOrthographic(w, on); }, nullptr},
      {"ViewItemNumbers", "Show Item Numbers", 1223, "", 1200, kCheckable | kOnToggle,
       [](W &w, bool on) { SetShowItemNumbers(w, on); }, nullptr},
      {"ViewLegend", "Show Legend", 1224, "", 1200, kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { SetShowLegend(w, on); }, nullptr},
      {"ViewOrbit", "Orbit with the Left Button", 1230, "", 1200, kCheckable | kOnToggle | kSeparatorAfter,
       [](W &w, bool on) { SetLeftButtonOrbits(w, on); }, HasLoadView},
      {"ViewLoadAnimation", "ViewLoadAnimation", 1220, "", 1200, 0,
       [](W &w, bool) {
         w.ReturnTo3DView();
         if (w.LoadView())
           w.LoadView()->StartLoadAnimation();
         w.SyncViewButtons(); // shows the animation bar
       },
       HasLoadView},
      {"OptionMagneticWalls", "Restrict Movement to Container", 1610, "", 1600,
       kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { SetPlacementOption(w, &TPlacementOptions::MagneticWalls, on); }, nullptr},
      {"OptionAutoElevate", "Automatic Elevation", 1612, "", 1600, kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { SetPlacementOption(w, &TPlacementOptions::AutoElevate, on); }, nullptr},
      {"OptionMagneticBoxes", "Magnetic Boxes", 1611, "", 1600, kCheckable | kChecked | kOnToggle,
       [](W &w, bool on) { SetPlacementOption(w, &TPlacementOptions::MagneticBoxes, on); }, nullptr},
  };
  return rows;
}
