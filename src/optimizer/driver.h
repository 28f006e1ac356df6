#pragma once
#include <functional>

class TContainer;
class TContainers;
class TPackage;
class TPackingList;
class TPackingListItem;

// Must append one container to the list the optimizer works on.
using TNeedContainer = std::function<void()>;

// Stows every package of every item with loadable sizes (HasLoadableSize), largest
// package volume first, into the containers in order, appending containers
// through needContainer while an item does not fit. Packages that fit nowhere
// are parked in front of the first container. Every package's scene object
// is destroyed first; the caller rebuilds the scene. An empty container list
// is first given a container through needContainer; if it stays empty
// nothing is stowed.
void OptimizeLoad(TPackingList &packingList, TContainers &containers, const TNeedContainer &needContainer);

// Offers the container's free boxes, end wall first, to FillRegion until the
// item is done or no box takes a package; placed (the item's packages dealt
// with so far) grows by the number placed.
void FillFreeSpace(TContainer &container, TPackingListItem &item, int &placed);

// Fills the whole container behind usedLength: usedLength grows by the length
// used (+inf when nothing fits), placed by the number of packages.
void FillBehind(TContainer &container, TPackingListItem &item, bool apply, float &usedLength, int &placed);

// Puts a package that fits nowhere in front of the container (unplaced).
void ParkPackage(TPackage &package, TContainer &first);

// True when no package of packingList lies in (or is parked at) container.
bool IsContainerEmpty(const TContainer &container, const TPackingList &packingList);

// Removes every container from index from on (never the first) that holds no
// package; run after OptimizeLoad, which may have appended containers that
// stayed empty. Pass the number of containers before optimizing: the ones the
// user set up stay, empty or not.
void RemoveEmptyExtraContainers(TPackingList &packingList, TContainers &containers, int from = 1);

namespace driver {
// OptimizeLoad; offerEveryContainer true offers every container on every
// pass, even one that took nothing of the item and has not changed since:
// the reference the shortcut must agree with.
// stop, when given, is asked before each pass; once it answers true the
// packages not yet dealt with are left unplaced (Container null).
void OptimizeLoad(TPackingList &packingList, TContainers &containers, const TNeedContainer &needContainer,
                  bool offerEveryContainer, const std::function<bool()> &stop = {});
} // namespace driver
