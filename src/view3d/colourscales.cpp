/*
 * Maps packages to colour classes for two colourings, by dangerous goods class and by weight. For
 * weights, LoadedWeightRange supplies the limits that WeightBand divides into kWeightBands equal
 * bands, and the band number then selects material name and colour. Name and colour functions
 * clamp their argument alike, so a number out of range gets a matching pair.
 */
#include "view3d/colourscales.h"
#include "model/packinglist.h"
#include <algorithm>
#include <cmath>
#include <limits>

int DangerousGoodsClass(const TPackingListItem &item) {
  const QString c = item.IMDGClass.trimmed();
  // The empty test must come first, since at(0) needs a character. Only the first digit counts:
  // "5.1" gives 5.
  if (c.isEmpty() || !c.at(0).isDigit())
    return 0;
  const int main = c.at(0).digitValue();
  return main >= 1 && main <= 9 ? main : 0;
}

QString DangerousGoodsMaterialName(int dangerousGoodsClass) {
  return QStringLiteral("DG-%1").arg(std::clamp(dangerousGoodsClass, 0, 9));
}

QColor DangerousGoodsColor(int dangerousGoodsClass) {
  // After the colours of the class labels where they stay apart on screen;
  // goods without a class recede in a light grey.
  static const QColor colours[10] = {{205, 205, 205}, {255, 140, 0},   {220, 30, 30},  {200, 0, 0},
                                     {240, 220, 0},   {255, 240, 120}, {60, 120, 220}, {240, 240, 250},
                                     {110, 70, 160},  {40, 40, 40}};
  return colours[std::clamp(dangerousGoodsClass, 0, 9)];
}

int WeightBand(double kg, double lightest, double heaviest) {
  // Equal limits or a NaN limit end here, before the division by their difference.
  if (!std::isfinite(kg) || !(heaviest > lightest))
    return 0;
  const double f = (kg - lightest) / (heaviest - lightest);
  // The heaviest package has f = 1, which would be one band too many; the clamp puts it in the
  // last.
  return std::clamp(static_cast<int>(f * kWeightBands), 0, kWeightBands - 1);
}

double WeightBandFrom(int band, double lightest, double heaviest) {
  // Unlike a band's colour, kWeightBands itself is allowed here and gives the last band's upper
  // limit.
  return lightest + (heaviest - lightest) * std::clamp(band, 0, kWeightBands) / kWeightBands;
}

QString WeightMaterialName(int band) {
  return QStringLiteral("Weight-%1").arg(std::clamp(band, 0, kWeightBands - 1));
}

QColor WeightBandColor(int band) {
  // Pale yellow for the lightest to dark red for the heaviest.
  const float f = float(std::clamp(band, 0, kWeightBands - 1)) / (kWeightBands - 1);
  return QColor::fromHsvF(0.16f * (1 - f), 0.25f + 0.75f * f, 1 - 0.45f * f);
}

void LoadedWeightRange(const TPackingList &list, double *lightest, double *heaviest) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const TPackingListItem *item : list.List())
    for (const TPackage *p : item->Items())
      if (p->IsLoaded() && std::isfinite(p->Weight())) {
        lo = std::min(lo, double(p->Weight()));
        hi = std::max(hi, double(p->Weight()));
      }
  // The limits are still crossed only if no package counted; 0 and 0 then put every weight in band
  // 0.
  if (lo > hi)
    lo = hi = 0;
  *lightest = lo;
  *heaviest = hi;
}
