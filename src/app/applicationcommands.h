#pragma once

class TWindowServices;

// File > Exit, Help > Homepage and Help > About.
void FileExitExecute(TWindowServices &w);
void HelpHomepageExecute(TWindowServices &w);
void HelpAboutExecute(TWindowServices &w);
