/*
 * Sorts the packages left without a place by cause and turns the result into one line of text.
 * Each item gets a single reason for all its unloaded packages, judged from its own properties and
 * the containers' sizes and payloads, not from the room left. The tests run in a fixed order and
 * the first that applies wins.
 */
#include "rules/notloaded.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "settings/translation.h"
#include <algorithm>
#include <array>

namespace {

bool FitsSomeContainer(const TPackingListItem &item, const TContainers &containers, std::uint8_t directions) {
  for (int c = 0; c < containers.Count(); ++c)
    for (int d = 0; d < 6; ++d) {
      float ex = 0, ey = 0, ez = 0;
      const TContainer &k = *containers[c];
      if (HasDirection(directions, d) && item.Extents(d, ex, ey, ez) && ex <= k.Width && ey <= k.Height &&
          ez <= k.Length)
        return true;
    }
  return false;
}

// A MaxLoad that is not above 0 sets no limit, so one such container rules out TooHeavy.
bool LighterThanSomePayload(const TPackingListItem &item, const TContainers &containers) {
  for (int c = 0; c < containers.Count(); ++c)
    if (!(containers[c]->MaxLoad > 0) || item.Weight <= containers[c]->MaxLoad)
      return true;
  return false;
}

TNotLoadedReason ReasonFor(const TPackingListItem &item, const TContainers &containers,
                           const TDirectionRules &directions) {
  if (!HasLoadableSize(item))
    return TNotLoadedReason::NoSize;
  // Without containers, every item of loadable size ends here.
  if (!FitsSomeContainer(item, containers, AllowedDirections(item, directions)))
    return TNotLoadedReason::TooLarge;
  if (!LighterThanSomePayload(item, containers))
    return TNotLoadedReason::TooHeavy;
  return item.HasFlag(BottomMost) ? TNotLoadedReason::FloorFull : TNotLoadedReason::NoRoom;
}

} // namespace

std::vector<TNotLoaded> NotLoaded(const TPackingList &list, const TContainers &containers,
                                  const TDirectionRules &directions) {
  // Relies on NoRoom staying the last enumerator.
  constexpr int kReasons = int(TNotLoadedReason::NoRoom) + 1;
  std::array<int, kReasons> counts{};
  for (const TPackingListItem *item : list.List()) {
    int left = 0;
    for (const TPackage *p : item->Items())
      left += p->IsLoaded() ? 0 : 1;
    if (left > 0)
      counts[std::size_t(ReasonFor(*item, containers, directions))] += left;
  }
  std::vector<TNotLoaded> result;
  for (int r = 0; r < kReasons; ++r)
    if (counts[std::size_t(r)] > 0)
      result.push_back({TNotLoadedReason(r), counts[std::size_t(r)]});
  // The entries arrive in enum order, so a stable sort is what keeps ties in it.
  std::stable_sort(result.begin(), result.end(),
                   [](const TNotLoaded &a, const TNotLoaded &b) { return a.Packages > b.Packages; });
  return result;
}

QString NotLoadedLine(const std::vector<TNotLoaded> &notLoaded) {
  if (notLoaded.empty())
    return {};
  int total = 0;
  for (const TNotLoaded &n : notLoaded)
    total += n.Packages;
  // The texts from 5132 on must follow the enum's order: FloorFull, value 3, takes 5135.
  const QString reason = Text(5132 + int(notLoaded.front().Reason));
  return total == 1 ? Text(5131).arg(reason) : Text(5130).arg(total).arg(reason);
}
