#pragma once
#include <QString>

class TPackingListItem;

// The smallest size of a package in any direction, in millimetres. Far below
// it a package vanishes next to its position in float arithmetic and its size
// is saved as 0, so such items are refused by the readers and left unloaded
// by the optimizers. Half a millimetre, not one: a 1 mm side exported in
// inches with three decimals reads back as 0.99 mm and must stay loadable.
constexpr float kMinItemSize = 0.5f;

// The largest size of a container in any direction, in millimetres (1,000 m):
// more than any real container, trailer or hold, and small enough that every
// position in tenths of a millimetre fits an int.
constexpr float kMaxContainerSize = 1'000'000.0f;

// True when every size of the item is a finite number of at least kMinItemSize.
bool HasLoadableSize(const TPackingListItem &item);

// Why the item's sizes cannot be loaded ("the width is missing or below 0.5 mm"),
// or an empty string when they can.
QString ItemSizeProblem(const TPackingListItem &item);

// Why a container of these sizes (mm) cannot be used, or an empty string. A
// size of 0 is allowed (an undefined type); negative, non-finite and sizes
// above kMaxContainerSize are not.
QString ContainerSizeProblem(float width, float height, float length);
