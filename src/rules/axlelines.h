#pragma once
#include "rules/axleloads.h"
#include "rules/plancheck.h"
#include <QString>
#include <vector>

// A road vehicle's axle loads as the reports and the web page write them:
// one line for the load as it leaves and one after each stop but the last
// (several stops only), e.g. caption "Axle loads after stop 1", text
// "front 6,701 kg (max. 8,000 kg), drive …, king pin 10,208 kg". A king pin
// the trailer would lift is said so, never given as a weight below 0. None
// for a container.
struct TAxleLine {
  QString Caption, Text;
};
std::vector<TAxleLine> AxleLoadLines(const TPackingList &list, const TContainers &containers, int container,
                                     const TPlanUnits &units);

// "front", "drive", "rear", "trailer" in the user's language.
QString AxleCaption(const TVehicle &vehicle, TAxle axle);
