#pragma once
#include "view3d/viewcontroller.h"

class TWindowServices;
struct TPlacementOptions;

// The View menu's commands and the turns of the Edit menu.
void ShowStandardView(TWindowServices &w, TStandardView view);
// Normal (0), x-ray (1), weight distribution (2), colour by stop (3), by
// dangerous goods class (4) or by weight (5).
void SetViewMode(TWindowServices &w, int mode);
// View ▸ Orthographic, Show Item Numbers, Show Legend (remembered).
void SetOrthographic(TWindowServices &w, bool on);
void SetShowItemNumbers(TWindowServices &w, bool on);
void SetShowLegend(TWindowServices &w, bool on);
// View ▸ Orbit with the Left Button: a left drag turns the view instead of
// moving packages (for touchpads, where Alt with the left button is often the
// window manager's).
void SetLeftButtonOrbits(TWindowServices &w, bool on);
// Extra ▸ the placement options of dragging in the 3D view.
void SetPlacementOption(TWindowServices &w, bool TPlacementOptions::*option, bool on);
// Turn (0), Tilt Sideways (1), Tilt in line (2) of the selection in the 3D view.
void TurnSelection(TWindowServices &w, int kind);
