#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

struct TDocument;
class TContainer;
class TPackingList;
enum class TViewMode;

// The stops of the items with loaded packages, ascending, each once.
std::vector<int> LoadedStops(const TPackingList &list);

// A legend: an optional title over one row per colour with its meaning, on
// a light ground, drawn in the application's font.
struct TLegendRow {
  QColor Colour;
  QString Text;
  bool operator==(const TLegendRow &) const = default;
};
struct TLegend {
  QString Title;
  std::vector<TLegendRow> Rows;
  bool operator==(const TLegend &) const = default;
};
QImage LegendImage(const QString &title, const std::vector<TLegendRow> &rows);

// The legend of the view's colours in mode, in the interface language and
// the user's units: the stops, the dangerous goods classes or the package
// weights of the loaded packages, or, in the weight distribution view, the
// load per floor area of container (the current one). A null image when the
// mode colours nothing or nothing is loaded.
QImage ViewLegend(TViewMode mode, const TDocument &document, int container);
// What that legend says, without drawing it (cheap to compare).
TLegend ViewLegendContent(TViewMode mode, const TDocument &document, int container);

// The rows of each legend, for the legend and its tests.
std::vector<TLegendRow> StopLegendRows(const TPackingList &list);
std::vector<TLegendRow> DangerousGoodsLegendRows(const TPackingList &list);
std::vector<TLegendRow> WeightLegendRows(const TPackingList &list);
std::vector<TLegendRow> LoadLegendRows(const TContainer &container);
