#pragma once
#include <QString>

struct TDocument;
class TContainerTypes;

// Plans a whole document the way the Optimize command does: gives it a
// container of the named type (the first library type when the name is empty
// or unknown) when it has none, stows every item, opening further containers
// of that type as needed, and removes those of them that stayed empty again
// (the document's own containers stay).
void OptimizeDocument(TDocument &document, const TContainerTypes &types, const QString &typeName = QString());
