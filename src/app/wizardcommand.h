#pragma once

class TWindowServices;

// File > Wizard: opens the load wizard (modeless; a second call brings it to
// the front).
void FileWizardExecute(TWindowServices &w);
// At start-up: opens the wizard 200 ms after the window shows, when the
// settings ask for it and no files were named on the command line.
void ScheduleStartupWizard(TWindowServices &w);
