#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TContainerTypes;
class TPackingList;

// What the load wizard computes, without widgets: how many packages of one
// kind each container type takes, and how many containers of each type a
// packing list needs. quolt-cli offers the same rows.

// One package kind; sizes in mm, weight in kg (0 or less: none given).
struct TWizardItem {
  float Width = 0, Height = 0, Depth = 0, Weight = 0;
  std::uint8_t Flags = 0;
};

// Counts above this are not computed: the row's Count is kTooManyToCount.
constexpr double kWizardCountLimit = 1e9;
constexpr int kTooManyToCount = -1;

// One container type's row. A percentage is NaN when the type gives nothing
// to divide by (no size, no payload); it is then shown as "–".
struct TWizardRow {
  QString Description;
  int Count = 0; // packages per container, or containers needed
  double VolumePercent = 0;
  double WeightPercent = 0;
  bool HasWeight = false; // false: "no weight specified"
  int NotLoaded = 0;      // packages no container of the type takes (packing list rows)
};

// The distinct group names of the library, sorted.
QStringList ContainerGroups(const TContainerTypes &types);

// Single item: for every type of the group, in library order, how many
// packages one empty container takes.
std::vector<TWizardRow> FitPerType(const TWizardItem &item, const TContainerTypes &types,
                                   const QString &group);

// Packing list: for every type of the group, in library order, stows a copy
// of the list into containers of that type only. The list itself is not
// touched. Containers that stay empty are not counted; packages that fit in
// none are counted in NotLoaded and left out of the efficiencies.
// stop, when given, is asked as the trials run; once it answers true the
// rows are incomplete and best thrown away. typesDone tells after each type.
std::vector<TWizardRow> ContainersPerType(const TPackingList &list, const TContainerTypes &types,
                                          const QString &group, const std::function<bool()> &stop = {},
                                          const std::function<void(int done, int total)> &typesDone = {});

// "12 items", "1 item", "3 containers", "1 container" in the current language;
// "too many to count" for kTooManyToCount.
QString WizardCountText(int count, bool containers);
// "Volume efficiency: 80.5 %" and "Weight efficiency: 12.0 %" (or "… no
// weight specified", or "… –" for a type without size or payload).
QString WizardVolumeText(const TWizardRow &row);
QString WizardWeightText(const TWizardRow &row);

// A cost typed by the user: a decimal number in the notation of the user's
// locale ("1.500,50" in German) or the C one ("1500.50"); a comma before the
// last one or two digits is a decimal comma in any language ("2200,75"), as
// it cannot group thousands. Empty counts 0; text that cannot be read gives
// nothing, so that no cost is taken for 0 by mistake.
std::optional<double> ParseCost(const QString &text);
// The group to list: wanted when the library has it, else its first group
// (empty for a library without types).
QString GroupOrFirst(const TContainerTypes &types, const QString &wanted);
// Totals: goods value + freight; per package = total / count (NaN for no
// count or a total of 0); freight per container × containers.
double CostTotal(double goodsValue, double freight);
double CostPerItem(double total, int count);
// Two decimals, or "?" for a value that is not finite.
QString FormatCost(double value);
