#include "cli/benchmarkcontainers.h"
#include "model/containerops.h"
#include "model/document.h"

TNeedContainer MoreOfTheFirstContainer(TDocument &doc) {
  const TContainer &first = *doc.Containers[0];
  const TContainerType same(QString(), first.TypeName, first.Width, first.Height, first.Length, 0);
  return [&doc, same] { AddContainerOfType(doc.Containers, same); };
}
