#pragma once

class TWindowServices;

// Edit > Undo and Redo (nothing while a change is under way).
void EditUndoExecute(TWindowServices &w);
void EditRedoExecute(TWindowServices &w);
