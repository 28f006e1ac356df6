#pragma once
#include <QString>
#include <QStringList>

// Makes "*.quolt" load files and "*.containertypes" files open with the program:
// writes applications/quolt.desktop and mime/packages/quolt.xml below the user's
// data folder ($XDG_DATA_HOME, else ~/.local/share), then refreshes the desktop's
// caches with update-mime-database and update-desktop-database when installed.
// The files are those a package installs (data/desktop), with Exec naming programPath.
// Failures are ignored; returns whether both files were written. Run at every start
// unless the system has the entry (SystemDesktopEntry), so a moved program repairs
// its registration.
bool RegisterFileTypes(const QString &programPath);

// The system data folders: the absolute ones of $XDG_DATA_DIRS (else /usr/local/share
// and /usr/share), and /usr/share always.
QStringList SystemDataFolders();

// The desktop entry an installed package put in applications/quolt.desktop of one of
// dataFolders; empty when there is none.
QString SystemDesktopEntry(const QStringList &dataFolders = SystemDataFolders());

// The Exec= value that starts programPath with one file: the absolute path quoted
// for a desktop entry, then %f.
QString DesktopExecLine(const QString &programPath);
