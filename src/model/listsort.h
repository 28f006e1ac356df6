#pragma once
#include <cstddef>
#include <utility>
#include <vector>

// The quicksort every ordered list of the program is sorted with. It is not
// stable; its exact exchange order is behaviour (which of two equal free boxes
// or two items of equal volume comes first), so keep it as it is.
// compare(a, b) returns < 0, 0 or > 0. The scans are bounded by the range, so
// a comparison that is not a strict weak ordering (a bug, or float noise) gives
// some order but never reads past the list; for a sound comparison the bounds
// never bind and the order is the same.
template <typename T, typename Compare>
void ListSortRange(std::vector<T> &list, long l, long r, Compare &compare) {
  long i, j;
  do {
    i = l;
    j = r;
    T p = list[static_cast<std::size_t>((l + r) / 2)];
    do {
      while (i < r && compare(list[static_cast<std::size_t>(i)], p) < 0)
        ++i;
      while (j > l && compare(list[static_cast<std::size_t>(j)], p) > 0)
        --j;
      if (i <= j) {
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j)
      ListSortRange(list, l, j, compare);
    l = i;
  } while (i < r);
}

template <typename T, typename Compare> void ListSort(std::vector<T> &list, Compare compare) {
  if (!list.empty())
    ListSortRange(list, 0, static_cast<long>(list.size()) - 1, compare);
}
