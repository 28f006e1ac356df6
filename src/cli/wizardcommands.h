#pragma once
#include <QStringList>

struct TCliHooks;

// quolt-cli fit-types --size WxDxH [--weight KG] [--no-turn] [--no-tilt]
// [--group G] [--json]: how many packages of one kind each container type of
// the group takes (sizes in mm), as the load wizard lists them.
int FitTypesCommand(const QStringList &args);
// quolt-cli fit-containers PLAN [--group G] [--json]: how many containers of
// each type of the group the plan's packing list needs. The plan is only read.
int FitContainersCommand(const QStringList &args, const TCliHooks &hooks);
