#pragma once
#include "model/container.h"
#include "model/packinglist.h"
#include <QString>

// The one open document: packing list, containers and where it came from.
struct TDocument {
  // Packages refer to containers, so the list goes first on destruction.
  TContainers Containers;
  TPackingList PackingList;
  QString DocumentFileName;
  bool Modified = false;

  ~TDocument() { PackingList.Clear(); }
  void Clear() {
    PackingList.Clear();
    Containers.Clear();
    DocumentFileName.clear();
    Modified = false;
  }
};
