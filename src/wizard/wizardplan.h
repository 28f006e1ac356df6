#pragma once
#include <QString>

struct TDocument;
class TContainerTypes;
struct TWizardItem;

// What the wizard's "View 3D" links do to the plan; the caller optimizes and
// shows it afterwards.

// Single item: the plan becomes one container of the type holding count
// packages of the item, unplaced, under no file name (it is a new plan and
// must not be saved over the one it replaced). Throws EQuoltError, leaving
// the document alone, when count is below 1 or above the package cap.
void BuildSingleItemPlan(TDocument &doc, const TContainerTypes &types, const QString &typeDescription,
                         const TWizardItem &item, int count);

// Fit cargo: the document's containers become count containers of the type;
// the packing list stays, every package unassigned.
void UseContainersOfType(TDocument &doc, const TContainerTypes &types, const QString &typeDescription,
                         int count);
