/*
 * Rewrites a document's containers, and for a single item its packing list too, to match a wizard
 * result. Both entry points swap the containers through ReplaceContainers and place no packages
 * themselves.
 */
#include "wizard/wizardplan.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/packagecap.h"
#include "settings/translation.h"
#include "wizard/wizardfit.h"

namespace {
void ReplaceContainers(TDocument &doc, const TContainerTypes &types, const QString &typeDescription,
                       int count) {
  // Always takes the last container; the loop ends because each removal lowers the count.
  while (doc.Containers.Count() > 0)
    RemoveContainer(doc.Containers, doc.PackingList, doc.Containers[doc.Containers.Count() - 1]);
  for (int i = 0; i < count; ++i)
    AddContainer(doc.Containers, types, typeDescription);
}
} // namespace

void BuildSingleItemPlan(TDocument &doc, const TContainerTypes &types, const QString &typeDescription,
                         const TWizardItem &item, int count) {
  // Checked before anything is changed, so a throw leaves the document whole. A count equal to the
  // cap is accepted.
  if (count < 1 || count > kPackageCap)
    throw EQuoltError(Text(9148).arg(count).arg(kPackageCap));
  // Cleared first, so the old containers are removed with no packages left in the list.
  doc.PackingList.Clear();
  ReplaceContainers(doc, types, typeDescription, 1);
  auto *added = new TPackingListItem(&doc.PackingList); // owned by the list
  added->Shape = ShapeBox;
  added->Width = item.Width;
  added->Height = item.Height;
  added->Depth = item.Depth;
  // A zero or negative weight is stored as 0.
  added->Weight = item.Weight > 0 ? item.Weight : 0;
  added->Flags = item.Flags;
  added->SetQuantity(count);
  doc.DocumentFileName.clear();
}

void UseContainersOfType(TDocument &doc, const TContainerTypes &types, const QString &typeDescription,
                         int count) {
  // A count below 1 still gives one container.
  ReplaceContainers(doc, types, typeDescription, count < 1 ? 1 : count);
}
