#pragma once
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"

// The four process-wide lists that live from start to end of the program.
struct TLibraries {
  TContainerTypes ContainerTypes;
  TPackingList PackageTypes;
  TDangerousGoodsTypes DangerousGoodsTypes;
  TDangerousGoodsSegregation Segregation;
  // Set when the user's library file could not be read whole: writing it at
  // the end would destroy the types that were not read.
  bool KeepContainerTypesFile = false;
  bool KeepPackageTypesFile = false;
};

TLibraries &Libraries();
