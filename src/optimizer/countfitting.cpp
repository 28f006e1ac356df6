#include "optimizer/countfitting.h"
#include "model/container.h"
#include "model/packinglist.h"
#include "optimizer/heuristics.h"
#include <climits>
#include <cmath>

int CountFitting(const TContainer &container, const TPackingListItem &item) {
  const float volumeBound = heuristics::ToFloat(static_cast<long double>(container.Width) * container.Height *
                                                container.Length / item.Width / item.Height / item.Depth);
  long double n = std::trunc(static_cast<long double>(volumeBound));
  if (item.Weight > 0 && static_cast<long double>(container.MaxLoad) / item.Weight < n)
    n = std::trunc(static_cast<long double>(container.MaxLoad) / item.Weight);
  if (!(n > 0)) // also NaN
    return 0;
  // The run is n packages of the item as if it held that many; none is made.
  const heuristics::TRun run{&item, 0, n > INT_MAX ? INT_MAX : static_cast<int>(n), nullptr, false};
  return heuristics::FillRun(
             run, heuristics::TRegion(0, 0, 0, container.Width, container.Height, container.Length))
      .Count;
}

int CountFittingFor(std::uint8_t shape, std::uint8_t flags, const QString &containerDescription,
                    float itemWidth, float itemHeight, float itemDepth, float itemWeight,
                    float containerWidth, float containerHeight, float containerLength,
                    float containerMaxLoad, const QString &containerTypeName) {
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
  TContainer container;
  container.Width = containerWidth;
  container.Height = containerHeight;
  container.Length = containerLength;
  container.MaxLoad = containerMaxLoad;
  container.Description = containerDescription;
  container.TypeName = containerTypeName;
  return CountFitting(container, *item);
}
