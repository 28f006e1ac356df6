#pragma once
#include "optimizer/optimizekeepingrules.h"
#include <QString>

struct TDocument;
class TContainerTypes;

// Plans a whole document the way the Optimize command does: gives it a
// container of the named type (the first library type when the name is empty
// or unknown) when it has none, stows every item keeping every loading rule
// (OptimizeKeepingRules), opening further containers of that type as needed,
// and removes those of them that stayed empty again (the document's own
// containers stay).
TRuleKeepingResult OptimizeDocument(TDocument &document, const TContainerTypes &types,
                                    const QString &typeName = QString(),
                                    const TRuleKeepingOptions &options = {});

// The same with the placement heuristic alone: a quick draft that may break
// loading rules (the plan check says which).
void OptimizeDocumentDraft(TDocument &document, const TContainerTypes &types,
                           const QString &typeName = QString());
