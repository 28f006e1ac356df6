/*
 * Turns the loaded packages into an ordered list of crew steps. It collects and sorts them by
 * CompareLoadingOrder, joins neighbours into blocks, then splits blocks that exceed the limit. The
 * steps point to the packages and items of the list, which must outlive them.
 */
#include "model/loadingsteps.h"
#include "model/container.h"
#include "model/listsort.h"
#include "model/packinglist.h"
#include <algorithm>

std::vector<TLoadingStep> LoadingSteps(const TPackingList &list, const TContainers &containers,
                                       int maxPerStep) {
  std::vector<const TPackage *> loaded;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      if (p->IsLoaded() && containers.IndexOf(p->Container) >= 0)
        loaded.push_back(p);
  ListSort(loaded, [&containers](const TPackage *a, const TPackage *b) {
    return CompareLoadingOrder(a, b, containers);
  });
  // Blocks first: runs of the same container, item and direction.
  std::vector<TLoadingStep> blocks;
  // Only the last block can grow, so an item that returns after another one starts a new block.
  for (const TPackage *p : loaded) {
    const int container = containers.IndexOf(p->Container);
    if (blocks.empty() || blocks.back().Container != container || blocks.back().Item != p->Item ||
        blocks.back().Direction != p->Direction)
      blocks.push_back({container, p->Item, {}, 0, p->Direction});
    blocks.back().Packages.push_back(p);
  }
  // Then a large block into near-equal parts: 25 packages become 13 and 12,
  // not 24 and a lone one.
  const std::size_t limit = static_cast<std::size_t>(std::max(1, maxPerStep));
  std::vector<TLoadingStep> steps;
  for (const TLoadingStep &block : blocks) {
    const std::size_t n = block.Packages.size();
    // Rounds up: 50 packages with a limit of 24 give 73 / 24 = 3 parts.
    const std::size_t parts = (n + limit - 1) / limit;
    std::size_t from = 0;
    for (std::size_t part = 0; part < parts; ++part) {
      // Cumulative ends rounded up: 50 packages in 3 parts end at 17, 34 and 50, so the sizes are
      // 17, 17 and 16.
      const std::size_t to = (n * (part + 1) + parts - 1) / parts; // the larger parts first
      TLoadingStep step{block.Container, block.Item, {}, 0, block.Direction};
      step.Packages.assign(block.Packages.begin() + static_cast<std::ptrdiff_t>(from),
                           block.Packages.begin() + static_cast<std::ptrdiff_t>(to));
      // A negative item weight counts as zero.
      step.Weight = static_cast<double>(step.Packages.size()) * std::max(0.0f, block.Item->Weight);
      steps.push_back(std::move(step));
      from = to;
    }
  }
  return steps;
}
