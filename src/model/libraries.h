#pragma once
#include "container.h"
#include "dangerousgoods.h"
#include "packinglist.h"

// The four process-wide lists that live from start to end of the program.
struct TLibraries {
  TContainerTypes ContainerTypes;
  TPackingList PackageTypes;
  TDangerousGoodsTypes DangerousGoodsTypes;
  TDangerousGoodsSegregation Segregation;
};

TLibraries &Libraries();
