#pragma once

class TWindowServices;

// Edit > Add Item, Edit Item, Remove Item and Select all.
void EditAddBoxExecute(TWindowServices &w);
void EditEditBoxExecute(TWindowServices &w);
void EditRemoveBoxExecute(TWindowServices &w);
void EditSelectAllExecute(TWindowServices &w);

// Ends an open cell editor as leaving it would: its text is taken.
void CommitGridEdit(TWindowServices &w);
// After an edit in the grid: a new quantity is optimized, a new size shown
// in place; the edit (and its optimizing) is one step.
void OnGridEdited(TWindowServices &w, bool quantityChanged);
