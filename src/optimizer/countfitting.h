#pragma once
#include "model/package.h"
#include <QString>
#include <cstdint>

class TContainer;
class TPackingListItem;

// How many packages of item one empty container takes: what the best single
// heuristic achieves, never more than the volume bound or (for a weight
// above 0) the weight bound. Goods that must stand on the floor or be on top
// or carry nothing count one layer; a max. load on top as many layers as it
// carries (each standing on one side). Creates and changes no package.
int CountFitting(const TContainer &container, const TPackingListItem &item);

// CountFitting for a described item and container, built as temporaries.
// Item sizes above 0 are expected; anything else gives 0.
int CountFittingFor(std::uint8_t shape, std::uint8_t flags, const QString &containerDescription,
                    float itemWidth, float itemHeight, float itemDepth, float itemWeight,
                    float containerWidth, float containerHeight, float containerLength,
                    float containerMaxLoad, const QString &containerTypeName,
                    float maxLoadOnTop = NoLoadLimit);
