#pragma once
#include "optimizer/driver.h"

struct TDocument;

// For a benchmark problem: adds a further container, a copy of the
// problem's own (first) container, each time the optimizer needs one.
TNeedContainer MoreOfTheFirstContainer(TDocument &doc);
