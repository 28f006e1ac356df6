#include "optimizer/optimizedocument.h"
#include "model/containerops.h"
#include "model/document.h"
#include "optimizer/driver.h"

void OptimizeDocument(TDocument &document, const TContainerTypes &types, const QString &typeName) {
  if (document.Containers.Count() == 0)
    AddContainer(document.Containers, types, typeName);
  const int given = document.Containers.Count();
  OptimizeLoad(document.PackingList, document.Containers,
               [&] { AddContainer(document.Containers, types, typeName); });
  RemoveEmptyExtraContainers(document.PackingList, document.Containers, given);
  document.Modified = true;
}
