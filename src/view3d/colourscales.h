#pragma once
#include <QColor>
#include <QString>

class TPackingList;
class TPackingListItem;

// The colours of the "by dangerous goods class" and "by weight" views. Each
// colour is a load view material as well, so the view and its legend agree.

// The main IMDG class of the item, 1 ... 9, or 0 for no dangerous goods.
int DangerousGoodsClass(const TPackingListItem &item);
// "DG-0" ... "DG-9" and the diffuse colour of each (0: a neutral grey).
QString DangerousGoodsMaterialName(int dangerousGoodsClass);
QColor DangerousGoodsColor(int dangerousGoodsClass);

// Package weights are shown in kWeightBands bands from light to heavy,
// spread evenly between the lightest and the heaviest loaded package.
constexpr int kWeightBands = 8;
int WeightBand(double kg, double lightest, double heaviest);
// The band's lower bound in kg.
double WeightBandFrom(int band, double lightest, double heaviest);
QString WeightMaterialName(int band);
QColor WeightBandColor(int band);
// The lightest and heaviest weight of a loaded package (0 and 0 for none).
void LoadedWeightRange(const TPackingList &list, double *lightest, double *heaviest);
