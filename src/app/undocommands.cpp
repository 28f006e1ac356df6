// Edit > Undo and Redo.
#include "app/undocommands.h"
#include "app/actiontable.h"
#include "app/planhistory.h"
#include "app/windowservices.h"
#include "view3d/loadview.h"

namespace {
// Not in the middle of a change: a step half taken would be lost.
bool MayStep(TWindowServices &w) {
  return !w.History().ChangeUnderWay() && !(w.LoadView() && w.LoadView()->Placement().Dragging());
}
} // namespace

void EditUndoExecute(TWindowServices &w) {
  if (MayStep(w))
    w.History().Stack().undo();
}

void EditRedoExecute(TWindowServices &w) {
  if (MayStep(w))
    w.History().Stack().redo();
}

const std::vector<TCommand> &UndoCommands() {
  using W = TWindowServices;
  static const std::vector<TCommand> rows = {
      {"EditUndo", "&Undo", 1101, "Ctrl+Z", 1100, 0, [](W &w, bool) { EditUndoExecute(w); },
       [](const TCommandState &s) { return s.CanUndo && s.Mode == 0; }},
      {"EditRedo", "&Redo", 1102, "Ctrl+Shift+Z;Ctrl+Y", 1100, kSeparatorAfter,
       [](W &w, bool) { EditRedoExecute(w); },
       [](const TCommandState &s) { return s.CanRedo && s.Mode == 0; }},
  };
  return rows;
}
