#pragma once

class TWindowServices;

// Edit > Containers: the load's containers and the type library.
void EditChooseContainerExecute(TWindowServices &w);
