#pragma once
#include <QStringList>

// quolt-cli ldp TYPE [--json] [--step MM] [--drive-share]: the load
// distribution plan of a road vehicle type of the library.
int LoadPlanCommand(const QStringList &args);
