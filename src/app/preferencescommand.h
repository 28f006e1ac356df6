#pragma once

class TWindowServices;

// Edit > Preferences.
void EditPreferencesExecute(TWindowServices &w);
