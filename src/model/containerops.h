#pragma once
#include "model/container.h"
#include <QString>

class TContainer;
class TContainers;
class TContainerType;
class TContainerTypes;
class TPackingList;

// Copies the type's size, load and vehicle figures into the container and
// records its name.
void ApplyType(TContainer &container, const TContainerType &type);

// Appends a container of the named type (the first library type when no type
// has that description) named "Container #<n>". With an empty library the
// default factory type is used.
TContainer *AddContainer(TContainers &containers, const TContainerTypes &types,
                         const QString &typeDescription);

// The type a container is of: its type name, inner sizes and payload.
TContainerType TypeOf(const TContainer &container);
// Appends a container of the given type named "Container #<n>".
TContainer *AddContainerOfType(TContainers &containers, const TContainerType &type);

// Unassigns the container's packages (destroying their 3D objects) and
// destroys the container.
void RemoveContainer(TContainers &containers, TPackingList &packingList, TContainer *container);

// Relates each container back to the library after a file was read.
void MatchTypes(TContainers &containers, const TContainerTypes &types);
