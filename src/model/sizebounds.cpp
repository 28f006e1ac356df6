/*
 * Checks item and container sizes against the bounds in the header and words the first one that
 * fails for a message. An item needs every side at or above the minimum, while a container may
 * have sides of 0.
 */
#include "model/sizebounds.h"
#include "model/packinglist.h"
#include <cmath>

namespace {
bool LoadableSize(float mm) {
  return std::isfinite(mm) && mm >= kMinItemSize;
}
} // namespace

bool HasLoadableSize(const TPackingListItem &item) {
  return LoadableSize(item.Width) && LoadableSize(item.Height) && LoadableSize(item.Depth);
}

// Stops at the first bad size in the order width, depth, height, so one message names one side.
QString ItemSizeProblem(const TPackingListItem &item) {
  const struct {
    const char *name;
    float value;
  } sizes[] = {{"width", item.Width}, {"depth", item.Depth}, {"height", item.Height}};
  for (const auto &s : sizes)
    if (!LoadableSize(s.value))
      return QStringLiteral("the %1 is missing or below %2 mm").arg(QLatin1String(s.name)).arg(kMinItemSize);
  return {};
}

QString ContainerSizeProblem(float width, float height, float length) {
  const struct {
    const char *name;
    float value;
  } sizes[] = {{"width", width}, {"height", height}, {"length", length}};
  // NaN would pass both range comparisons, since comparing with it is false; the finiteness test
  // has to catch it.
  for (const auto &s : sizes)
    if (!std::isfinite(s.value) || s.value < 0 || s.value > kMaxContainerSize)
      return QStringLiteral("the %1 must lie between 0 and %2 m")
          .arg(QLatin1String(s.name))
          .arg(kMaxContainerSize / 1000);
  return {};
}
