#pragma once
#include "rules/axleloads.h"
#include <QImage>
#include <vector>

// The load distribution plan of a road vehicle as a small chart: the largest
// payload (up) for each position of the load's centre of gravity (along,
// from the front wall), and the plan's own load as a point, red when it lies
// above the curve.
QImage LoadPlanChart(const std::vector<TLoadPlanRow> &rows, double length, double maxPayload, double position,
                     double payload, const QString &title);
