#pragma once
#include <QImage>
#include <vector>

class TPackingList;

// The stops of the items with loaded packages, ascending, each once.
std::vector<int> LoadedStops(const TPackingList &list);

// The legend of the "by stop" view: one row per stop, its colour and
// "Stop n" in the interface language, on a light ground. A null image
// when no package is loaded.
QImage StopLegend(const TPackingList &list);
