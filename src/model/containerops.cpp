/*
 * Makes containers out of library types, removes them and matches them with the library again. A
 * container copies its type's figures and keeps no pointer to the type, so types may be deleted
 * freely and MatchTypes has to compare values and names. Both ways of adding end in
 * AddContainerOfType.
 */
#include "model/containerops.h"
#include "model/container.h"
#include "model/packinglist.h"

// The type's description goes into TypeName; the container's own Description is left alone.
void ApplyType(TContainer &container, const TContainerType &type) {
  container.Width = type.Width;
  container.Height = type.Height;
  container.Length = type.Length;
  container.MaxLoad = type.MaxLoad;
  container.Vehicle = type.Vehicle;
  container.TypeName = type.Description;
}

TContainer *AddContainer(TContainers &containers, const TContainerTypes &types,
                         const QString &typeDescription) {
  const TContainerType *type = types.FindByDescription(typeDescription);
  if (!type && types.Count() > 0)
    type = types[0];
  if (type)
    return AddContainerOfType(containers, *type);
  // Every type was deleted from the library: fall back to the default one.
  TContainerTypes factory;
  // This library lives only until the return, which is enough because ApplyType copies what it
  // needs.
  factory.CreateFactoryTypes();
  return AddContainerOfType(containers, *factory[0]);
}

TContainerType TypeOf(const TContainer &c) {
  // The group stays empty, as a container does not record it; IsDuplicate ignores it anyway.
  TContainerType type(QString(), c.TypeName, c.Width, c.Height, c.Length, c.MaxLoad);
  type.Vehicle = c.Vehicle;
  return type;
}

TContainer *AddContainerOfType(TContainers &containers, const TContainerType &type) {
  TContainer *c = containers.AddNew();
  ApplyType(*c, type);
  // Counted after the append, so the first container is #1.
  c->Description = QStringLiteral("Container #%1").arg(containers.Count());
  return c;
}

void RemoveContainer(TContainers &containers, TPackingList &packingList, TContainer *container) {
  // Has to run before the Remove below, or the packages would be left pointing at a destroyed
  // container.
  for (auto *item : packingList.List())
    for (TPackage *p : item->Items())
      if (p->Container == container) {
        p->Container = nullptr;
        p->DestroySceneObject();
      }
  containers.Remove(container);
}

void MatchTypes(TContainers &containers, const TContainerTypes &types) {
  for (int c = 0; c < containers.Count(); ++c) {
    TContainer *con = containers[c];
    // Equal figures outrank an equal name, and the last match of each kind wins. A "20' Open Top"
    // with its length changed to 5000 matches by name only and becomes "20' Open Top (custom)";
    // with no match at all the name stays.
    int dimensionMatch = -1, nameMatch = -1;
    for (int t = 0; t < types.Count(); ++t) {
      const TContainerType *type = types[t];
      if (type->Width == con->Width && type->Height == con->Height && type->Length == con->Length &&
          type->MaxLoad == con->MaxLoad && type->Vehicle == con->Vehicle)
        dimensionMatch = t;
      if (type->Description == con->TypeName)
        nameMatch = t;
    }
    if (dimensionMatch >= 0)
      con->TypeName = types[dimensionMatch]->Description;
    else if (nameMatch >= 0)
      con->TypeName += QStringLiteral(" (custom)");
  }
}
