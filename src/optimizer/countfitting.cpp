#include "optimizer/countfitting.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Layers one stack of the item may have: one for goods that must stand on
// the floor or be on top or carry nothing, as many as the max. load on top
// carries, else no bound (0).
int LayerBound(const TPackingListItem &item) {
  if (item.HasFlag(BottomMost) || item.HasFlag(TopMost) || (item.HasLoadLimit() && !(item.MaxLoadOnTop > 0)))
    return 1;
  if (item.HasLoadLimit() && item.Weight > 0 && std::isfinite(item.MaxLoadOnTop))
    return int(std::min<double>(1e6, 1 + std::floor(double(item.MaxLoadOnTop) / item.Weight)));
  return 0;
}

int CountUnbounded(const TContainer &container, const TPackingListItem &item, float height);

// With a bound on the layers: for each side the item may stand on, the
// packages stand on it only, in a hold as high as the layers allowed.
int CountInLayers(const TContainer &container, const TPackingListItem &item, int layers) {
  int best = 0;
  for (int d : {0, 2, 4}) {
    float ex = 0, ey = 0, ez = 0;
    if (!item.IsDirectionAllowed(d) && !item.IsDirectionAllowed(d + 1))
      continue;
    item.Extents(d, ex, ey, ez);
    TPackingList list;
    auto *standing = new TPackingListItem(&list); // owned by list
    standing->AssignDescription(item);
    standing->Width = ex, standing->Height = ey, standing->Depth = ez;
    standing->Flags = static_cast<std::uint8_t>((item.Flags & NoTurn) | NoTilt);
    const float height = std::min(container.Height, float(double(ey) * layers));
    best = std::max(best, CountUnbounded(container, *standing, height));
  }
  return best;
}

int CountUnbounded(const TContainer &container, const TPackingListItem &item, float height) {
  const float volumeBound = heuristics::ToFloat(static_cast<long double>(container.Width) * height *
                                                container.Length / item.Width / item.Height / item.Depth);
  long double n = std::trunc(static_cast<long double>(volumeBound));
  if (item.Weight > 0 && static_cast<long double>(container.MaxLoad) / item.Weight < n)
    n = std::trunc(static_cast<long double>(container.MaxLoad) / item.Weight);
  if (!(n > 0)) // also NaN
    return 0;
  // The run is n packages of the item as if it held that many; none is made.
  const heuristics::TRun run{&item, 0, n > INT_MAX ? INT_MAX : static_cast<int>(n), nullptr, false};
  return heuristics::FillRun(run, heuristics::TRegion(0, 0, 0, container.Width, height, container.Length))
      .Count;
}

} // namespace

int CountFitting(const TContainer &container, const TPackingListItem &item) {
  const int layers = LayerBound(item);
  return layers > 0 ? CountInLayers(container, item, layers)
                    : CountUnbounded(container, item, container.Height);
}

int CountFittingFor(std::uint8_t shape, std::uint8_t flags, const QString &containerDescription,
                    float itemWidth, float itemHeight, float itemDepth, float itemWeight,
                    float containerWidth, float containerHeight, float containerLength,
                    float containerMaxLoad, const QString &containerTypeName, float maxLoadOnTop) {
  if (!(itemWidth > 0 && itemHeight > 0 && itemDepth > 0))
    return 0;
  TPackingList list;
  auto *item = new TPackingListItem(&list); // owned by list
  item->Shape = shape;
  item->Flags = flags;
  item->Width = itemWidth;
  item->Height = itemHeight;
  item->Depth = itemDepth;
  item->Weight = itemWeight;
  item->MaxLoadOnTop = maxLoadOnTop;
  TContainer container;
  container.Width = containerWidth;
  container.Height = containerHeight;
  container.Length = containerLength;
  container.MaxLoad = containerMaxLoad;
  container.Description = containerDescription;
  container.TypeName = containerTypeName;
  return CountFitting(container, *item);
}
