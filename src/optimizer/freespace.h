#pragma once
#include "model/space.h"

class TContainer;
class TPackingList;
class TPackingListItem;

// Free space of a container: a list of disjoint boxes that, with the packages
// assigned to it, fill the container, sorted by the middle of their Z range.

// Recomputes container.FreeSpace and container.LoadedLength from the packages
// of packingList that lie in the container. Packages outside the container
// (parked ones) only remove what lies inside it. Free boxes thinner than the
// 0.001 mm tolerance on some axis are dropped: nothing fits into them.
void ComputeFreeSpace(TContainer &container, const TPackingList &packingList);
// The same over a plain list of items.
void ComputeFreeSpace(TContainer &container, const std::vector<TPackingListItem *> &items);

void AddBox(TSpace &space, float x, float y, float z, float dx, float dy, float dz);

// Removes the occupied box from every free box of space. An occupied box
// thinner than the tolerance on some axis occupies nothing and is ignored.
void SubtractFromAll(TSpace &space, float x, float y, float z, float dx, float dy, float dz);

// Removes occupied from the free box f of space: trims f, removes and frees
// it (when occupied covers it) or appends the parts of it beyond occupied.
void Subtract(TSpace &space, TBox *f, const TBox &occupied);

// Joins boxes of equal cross-section (within 0.1 mm) that meet along an axis.
void MergeFreeBoxes(TSpace &space);

// Sorts by Z + DZ / 2 ascending with ListSort.
void SortFreeBoxes(TSpace &space);
