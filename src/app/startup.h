#pragma once

// Starts the program: application, settings, main window, command-line files,
// message loop. Returns the exit code.
int RunQuolt(int argc, char *argv[]);
