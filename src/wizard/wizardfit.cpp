/*
 * Works out how a cargo fits the container types of a group and words the results for the wizard.
 * FitPerType counts how many of a single item go into one container of each type, while
 * ContainersPerType stows a whole packing list by trial and counts the containers used. Both give
 * one TWizardRow per type, which the text functions turn into display strings. The cost functions
 * read and format the user's amounts. NaN stands throughout for "no figure" and reaches the screen
 * as a dash or a question mark.
 */
#include "wizard/wizardfit.h"
#include "model/container.h"
#include "model/containerops.h"
#include "model/packinglist.h"
#include "optimizer/countfitting.h"
#include "optimizer/optimizekeepingrules.h"
#include "optimizer/plancopy.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <set>
#include <thread>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A whole of zero, as with no container used or no payload given, yields NaN instead of a division
// by zero.
double Percent(double part, double whole) {
  return whole > 0 && std::isfinite(whole) ? part / whole * 100 : NaN;
}

double TypeVolume(const TContainerType &t) {
  // The first factor is converted so that the product is formed in floating point: 2400 x 2400 x
  // 12000 is about 6.9e10, far beyond a 32-bit integer.
  return double(t.Width) * t.Height * t.Length;
}

template <typename F> void ForEachTypeOfGroup(const TContainerTypes &types, const QString &group, F f) {
  for (int i = 0; i < types.Count(); ++i)
    if (types[i]->Group == group)
      f(*types[i]);
}

} // namespace

QStringList ContainerGroups(const TContainerTypes &types) {
  // The set drops duplicates and sorts the names; GroupOrFirst relies on this order for its
  // fallback.
  std::set<QString> groups;
  for (int i = 0; i < types.Count(); ++i)
    groups.insert(types[i]->Group);
  return QStringList(groups.begin(), groups.end());
}

std::vector<TWizardRow> FitPerType(const TWizardItem &item, const TContainerTypes &types,
                                   const QString &group) {
  std::vector<TWizardRow> rows;
  // A weight of zero or less counts as not given, and then only the volume limits the count below.
  const float weight = item.Weight > 0 ? item.Weight : 0;
  const double itemVolume = double(item.Width) * item.Height * item.Depth;
  ForEachTypeOfGroup(types, group, [&](const TContainerType &t) {
    TWizardRow row;
    row.Description = t.Description;
    // Beyond a billion the count no longer fits the counting arithmetic
    // (and means nothing to a load planner); such a row says so.
    double bound = TypeVolume(t) / itemVolume;
    // Neither ratio can be exceeded by a real stowage, so the smaller one is an upper bound: room
    // for 60000 by volume but a payload of 26000 at 20 each gives 1300.
    if (weight > 0)
      bound = std::min(bound, double(t.MaxLoad) / weight);
    // Written as a negation so that NaN, from an item and a type both without volume, also ends up
    // here, as does the infinity from an item without volume.
    if (!(bound <= kWizardCountLimit)) {
      row.Count = kTooManyToCount;
      row.VolumePercent = row.WeightPercent = NaN;
      row.HasWeight = weight > 0;
      rows.push_back(row);
      return;
    }
    row.Count = CountFittingFor(ShapeBox, item.Flags, QString(), item.Width, item.Height, item.Depth, weight,
                                t.Width, t.Height, t.Length, t.MaxLoad, QString());
    row.VolumePercent = Percent(row.Count * itemVolume, TypeVolume(t));
    row.HasWeight = weight > 0;
    row.WeightPercent = Percent(row.Count * double(weight), t.MaxLoad);
    rows.push_back(row);
  });
  return rows;
}

namespace {

// Stows a copy of list into containers of type t only and counts them.
TWizardRow ContainersOfType(const TPackingList &list, const TContainerType &t,
                            const std::function<bool()> &stop) {
  // The trial needs its own packages, since stowing changes them and other trials read the same
  // list at the same time.
  TPackingList trialList;
  CopyItems(list, trialList);
  TContainers trial;
  TRuleKeepingOptions keep;
  keep.Stop = stop;
  keep.Threads = 1; // the trials of the types already run side by side
  OptimizeKeepingRules(
      trialList, trial, [&] { AddContainerOfType(trial, t); }, keep);
  // Containers are counted by the packages that stand in them, so one that was added but stayed
  // empty does not count.
  std::set<const TContainer *> used;
  double volume = 0, weight = 0;
  TWizardRow row;
  row.Description = t.Description;
  for (const TPackingListItem *item : trialList.List())
    for (const TPackage *p : item->Items()) {
      if (!p->IsLoaded()) {
        ++row.NotLoaded;
        continue;
      }
      used.insert(p->Container);
      volume += double(item->Width) * item->Height * item->Depth;
      weight += item->Weight > 0 ? item->Weight : 0;
    }
  row.Count = static_cast<int>(used.size());
  // The share refers to all used containers together: 90 m³ in two containers of 60 m³ is 75
  // percent.
  row.VolumePercent = Percent(volume, row.Count * TypeVolume(t));
  row.HasWeight = weight > 0;
  row.WeightPercent = Percent(weight, row.Count * double(t.MaxLoad));
  // This has to happen here: trial is declared after trialList and is therefore destroyed first,
  // while the packages would still point into it.
  trialList.Clear(); // the packages refer to the trial containers
  return row;
}

} // namespace

std::vector<TWizardRow> ContainersPerType(const TPackingList &list, const TContainerTypes &types,
                                          const QString &group, const std::function<bool()> &stop,
                                          const std::function<void(int done, int total)> &typesDone) {
  // Each type's trial works on copies of its own and only reads list and
  // its type: the trials run side by side, as many at once as there are
  // cores (a group may hold thousands of types, and each trial copies the list).
  std::vector<const TContainerType *> groupTypes;
  // Only pointers are collected, so types must stay unchanged until the last trial has ended.
  ForEachTypeOfGroup(types, group, [&](const TContainerType &t) { groupTypes.push_back(&t); });
  // hardware_concurrency may return 0 when the number is unknown, and a wave of 0 would never
  // advance the loop.
  const std::size_t wave = std::max(1u, std::thread::hardware_concurrency());
  std::vector<TWizardRow> rows;
  const int total = static_cast<int>(groupTypes.size());
  // A stop request is checked before each wave, so the result can hold fewer rows than the group
  // has types. The trials also receive stop, so it must bear calls from several threads at once.
  for (std::size_t first = 0; first < groupTypes.size() && !(stop && stop()); first += wave) {
    std::vector<std::future<TWizardRow>> trials;
    for (std::size_t i = first; i < std::min(groupTypes.size(), first + wave); ++i)
      trials.push_back(std::async(std::launch::async, ContainersOfType, std::cref(list),
                                  std::cref(*groupTypes[i]), std::cref(stop)));
    // Waiting in launch order keeps the rows in the order of the types, whichever trial ends
    // first. No trial outlives its wave, which keeps the references passed to it valid.
    for (auto &trial : trials)
      rows.push_back(trial.get());
    // Reported once per wave from the calling thread: 20 types on 8 cores give 8, 16 and 20.
    if (typesDone)
      typesDone(static_cast<int>(rows.size()), total);
  }
  return rows;
}

QString WizardCountText(int count, bool containers) {
  if (count == kTooManyToCount)
    return Text(9147);
  const int key = containers ? 9142 : 9140;
  // The plural text follows its singular by one number; a count of 0 takes the plural.
  return QString::number(count) + QLatin1Char(' ') + Text(count == 1 ? key : key + 1);
}

namespace {
QString PercentOrDash(double value) {
  return std::isfinite(value) ? FormatPercent(value) : QStringLiteral("–");
}
} // namespace

QString WizardVolumeText(const TWizardRow &row) {
  return Text(9144) + QStringLiteral(": ") + PercentOrDash(row.VolumePercent);
}

QString WizardWeightText(const TWizardRow &row) {
  // A cargo without weights gets a wording of its own, whereas the dash means that weights exist
  // but the share cannot be formed.
  return Text(9145) + QStringLiteral(": ") + (row.HasWeight ? PercentOrDash(row.WeightPercent) : Text(9146));
}

std::optional<double> ParseCost(const QString &text) {
  const QString t = text.trimmed();
  // An empty field is a cost of 0, not an unreadable entry.
  if (t.isEmpty())
    return 0.0;
  const auto read = [](QLocale locale, QLocale::NumberOptions options,
                       const QString &number) -> std::optional<double> {
    locale.setNumberOptions(options);
    bool ok = false;
    const double v = locale.toDouble(number, &ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
  };
  // The user's notation first, without and with thousands grouped; then the C one.
  std::optional<double> v = read(QLocale(), QLocale::RejectGroupSeparator, t);
  if (!v)
    v = read(QLocale(), {}, t);
  if (!v)
    v = read(QLocale::c(), QLocale::RejectGroupSeparator, t);
  // Lets "12,50" be read as 12.5 where the comma is not the decimal sign. Three digits after the
  // comma are left out, as "1,234" may mean thousands.
  static const QRegularExpression decimalComma(QStringLiteral("^[+-]?\\d+,\\d{1,2}$"));
  if (!v && decimalComma.match(t).hasMatch())
    v = read(QLocale::c(), QLocale::RejectGroupSeparator,
             QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
  return v;
}

QString GroupOrFirst(const TContainerTypes &types, const QString &wanted) {
  const QStringList groups = ContainerGroups(types);
  if (groups.contains(wanted))
    return wanted;
  return groups.isEmpty() ? QString() : groups.first();
}

double CostTotal(double goodsValue, double freight) {
  // If either part is NaN, so is the sum, which lets an unreadable entry show through to the
  // total.
  return goodsValue + freight;
}

double CostPerItem(double total, int count) {
  return total > 0 && count > 0 ? total / count : NaN;
}

QString FormatCost(double value) {
  return std::isfinite(value) ? FormatFixed2(value) : QStringLiteral("?");
}
