#pragma once
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// User settings kept between runs (QSettings, organisation "Vesk", application
// "Quolt"): "LengthUnit", "WeightUnit", "VolumeUnit", "ShowWizard", "LearnMode",
// "Language", "LanguageFile", "ThoroughSeconds", "UndoSteps", "UndoMegabytes",
// "RecoveryMinutes", "RecentFiles", "LastFolder", "WindowGeometry", "WindowSplitter",
// "Orthographic", "ShowItemNumbers", "ShowLegend".
// Read once at start, written once at exit.

// Where QSettings keeps them.
inline constexpr char SettingsOrganisation[] = "Vesk";
inline constexpr char SettingsApplication[] = "Quolt";

// Process-wide switches: show the load wizard at start-up; add the package type of an
// item to the package type library when the item editor closes with OK.
extern bool ShowWizard;
extern bool LearnMode;
// Search time per container of Optimize thoroughly, in seconds (1 to 3600).
extern double ThoroughSeconds;
inline constexpr double DefaultThoroughSeconds = 10;
// The undo history's bounds: steps (1 to 1000) and memory in megabytes (1 to 4096).
extern int UndoSteps;
extern int UndoMegabytes;
inline constexpr int DefaultUndoSteps = 100;
inline constexpr int DefaultUndoMegabytes = 256;
// Minutes between recovery copies of a plan with unsaved changes (0 to 60; 0: none).
extern int RecoveryMinutes;
inline constexpr int DefaultRecoveryMinutes = 2;
inline constexpr int MaxRecoveryMinutes = 60;

// The 3D view: parallel projection (also for the reports' top pictures), the
// item numbers on the packages (also in the reports' pictures), the colour legend.
extern bool Orthographic;
extern bool ShowItemNumbers;
extern bool ShowLegend;

// Plans opened or saved lately, newest first, at most MaxRecentFiles; the folder the
// file dialogs start in; the main window's geometry and splitter state (opaque bytes).
extern QStringList RecentFiles;
extern QString LastFolder;
extern QByteArray WindowGeometry;
extern QByteArray WindowSplitter;
inline constexpr int MaxRecentFiles = 8;
// Puts fileName first in RecentFiles (once) and makes its folder LastFolder.
void RememberRecentFile(const QString &fileName);
void ForgetRecentFile(const QString &fileName);

// Start-up: defaults (metric, or imperial for an imperial system locale), then the
// stored values. Call after LanguageStartup and before any window exists.
void LoadSettings();
// The same with the system locale given (decides the imperial defaults).
void LoadSettings(const QLocale &systemLocale);

// Exit: writes the units, ShowWizard, LearnMode and the language in use.
void SaveSettings();

// True where the locale measures in inches and pounds (US or UK imperial).
bool IsImperialLocale(const QLocale &locale);

// The font every dialog uses. The core keeps only its name and point size; the
// windowed program replaces the default by the system font (TakeSystemInterfaceFont).
QString InterfaceFontName();
int InterfaceFontPointSize();
void SetInterfaceFont(const QString &name, int pointSize);
