#pragma once
#include "report/reports/report.h"
#include <QImage>
#include <functional>
#include <memory>

struct TDocument;
class TContainer;

// A picture of one container's load: top view or angle view; a null image
// leaves its place empty.
using TContainerPicture = std::function<QImage(int container, bool top)>;

// The loading plan: one section per container that holds packages (name and
// type, angle and top views, cubage, weight and loading length against their
// maximum, its items with their package counts in loading order), then the
// items and counts that are not loaded.
std::unique_ptr<TReport> BuildLoadingPlanReport(const TDocument &document, const TContainerPicture &picture);

// A container as reports name it: its description (else "Container n") and its type.
QString ContainerHeading(const TContainer &container, int index);
