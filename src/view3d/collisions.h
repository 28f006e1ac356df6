#pragma once
#include <utility>
#include <vector>

class TPackage;
class TPackingList;

// Every pair of packages of list for which TPackage::Collides(a, b, false)
// holds, each pair once, found with a sweep along Z per container plus the
// dangerous goods item pairs instead of testing all pairs. Packages whose
// direction is invalid and packages not loaded collide with nothing.
std::vector<std::pair<TPackage *, TPackage *>> FindCollidingPairs(const TPackingList &list);
