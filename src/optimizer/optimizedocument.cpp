#include "optimizer/optimizedocument.h"
#include "model/containerops.h"
#include "model/document.h"
#include "optimizer/driver.h"

namespace {

// Gives the document a container when it has none, runs plan with the way to
// open more of the type, and removes the extra ones that stayed empty.
template <typename Plan>
auto PlanDocument(TDocument &document, const TContainerTypes &types, const QString &typeName, Plan plan) {
  if (document.Containers.Count() == 0)
    AddContainer(document.Containers, types, typeName);
  const int given = document.Containers.Count();
  auto result = plan([&] { AddContainer(document.Containers, types, typeName); });
  RemoveEmptyExtraContainers(document.PackingList, document.Containers, given);
  document.Modified = true;
  return result;
}

} // namespace

TRuleKeepingResult OptimizeDocument(TDocument &document, const TContainerTypes &types,
                                    const QString &typeName, const TRuleKeepingOptions &options) {
  return PlanDocument(document, types, typeName, [&](const TNeedContainer &more) {
    return OptimizeKeepingRules(document.PackingList, document.Containers, more, options);
  });
}

void OptimizeDocumentDraft(TDocument &document, const TContainerTypes &types, const QString &typeName) {
  PlanDocument(document, types, typeName, [&](const TNeedContainer &more) {
    OptimizeLoad(document.PackingList, document.Containers, more);
    return 0;
  });
}
