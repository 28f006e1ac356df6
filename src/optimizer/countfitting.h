#pragma once
#include <QString>
#include <cstdint>

class TContainer;
class TPackingListItem;

// How many packages of item one empty container takes: what the best single
// heuristic achieves, never more than the volume bound or (for a weight
// above 0) the weight bound. Creates and changes no package.
int CountFitting(const TContainer &container, const TPackingListItem &item);

// CountFitting for a described item and container, built as temporaries.
// Item sizes above 0 are expected; anything else gives 0.
int CountFittingFor(std::uint8_t shape, std::uint8_t flags, const QString &containerDescription,
                    float itemWidth, float itemHeight, float itemDepth, float itemWeight,
                    float containerWidth, float containerHeight, float containerLength,
                    float containerMaxLoad, const QString &containerTypeName);
