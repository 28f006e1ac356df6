#pragma once
#include <QString>

// Makes "*.quolt" load files and "*.containertypes" files open with the program:
// writes applications/quolt.desktop and mime/packages/quolt.xml below the user's
// data folder ($XDG_DATA_HOME, else ~/.local/share), then refreshes the desktop's
// caches with update-mime-database and update-desktop-database when installed.
// Failures are ignored; returns whether both files were written. Run at every start,
// so a moved program repairs its registration.
bool RegisterFileTypes(const QString &programPath);

// The Exec= value that starts programPath with one file: the absolute path quoted
// for a desktop entry, then %f.
QString DesktopExecLine(const QString &programPath);

// Names used by the registration.
inline constexpr const char *LoadFileMimeType = "application/x-quolt";
inline constexpr const char *ContainerTypesMimeType = "application/x-quolt-containertypes";
