/*
 * Keeps the program's settings in process-wide variables and moves them between those and
 * QSettings. LoadSettings puts the defaults in place and lets stored values replace them, with
 * numbers outside their range ignored; SaveSettings writes the current values back together with
 * the language in use. In between, the variables are plain globals that change without a lock or a
 * notice, and RememberRecentFile keeps the file list unique and short. The interface font sits
 * beside them in memory only and is neither loaded nor saved here.
 */
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QFileInfo>
#include <QSettings>

bool ShowWizard = true;
bool LearnMode = true;
double ThoroughSeconds = DefaultThoroughSeconds;
int UndoSteps = DefaultUndoSteps;
int UndoMegabytes = DefaultUndoMegabytes;
int RecoveryMinutes = DefaultRecoveryMinutes;
bool Orthographic = false;
bool ShowItemNumbers = false;
bool ShowLegend = true;
QStringList RecentFiles;
QString LastFolder;
QByteArray WindowGeometry;
QByteArray WindowSplitter;

namespace {
// A function-local static is built on the first call, so code that runs during static
// initialisation elsewhere can already ask for the name.
QString &FontName() {
  static QString name = QStringLiteral("Tahoma");
  return name;
}
int fontPointSize = 8;

// Leaves target alone when the key is missing or its value does not convert, so the caller must
// put the default there first.
void ReadInt(const QSettings &settings, const char *name, int &target) {
  const QVariant value = settings.value(QLatin1String(name));
  bool ok = false;
  const int read = value.toInt(&ok);
  if (value.isValid() && ok)
    target = read;
}

// An int within [low, high], else the default.
int ReadBounded(const QSettings &settings, const char *name, int low, int high, int fallback) {
  int value = fallback;
  ReadInt(settings, name, value);
  // A stored value out of range is dropped, not clamped: UndoSteps 5000 against 1 to 1000 gives
  // the default 100, not 1000.
  return value >= low && value <= high ? value : fallback;
}

void ReadBool(const QSettings &settings, const char *name, bool &target) {
  const QVariant value = settings.value(QLatin1String(name));
  if (value.isValid())
    target = value.toBool();
}
} // namespace

bool IsImperialLocale(const QLocale &locale) {
  const QLocale::MeasurementSystem system = locale.measurementSystem();
  return system == QLocale::ImperialUSSystem || system == QLocale::ImperialUKSystem;
}

void LoadSettings() {
  LoadSettings(QLocale::system());
}

void LoadSettings(const QLocale &systemLocale) {
  const bool imperial = IsImperialLocale(systemLocale);
  // The locale's units must be set before the reads below, which pass them as the fallback: under
  // an imperial locale a missing or out-of-range LengthUnit leaves 3.
  LengthUnit = imperial ? 3 : 1;
  VolumeUnit = imperial ? 4 : 2;
  WeightUnit = imperial ? 3 : 1;
  ShowWizard = true;
  LearnMode = true;
  const QSettings settings{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)};
  // A unit code no formatter knows would blank every number in the window.
  LengthUnit = ReadBounded(settings, "LengthUnit", 0, LengthUnitCount - 1, LengthUnit);
  WeightUnit = ReadBounded(settings, "WeightUnit", 0, WeightUnitCount - 1, WeightUnit);
  VolumeUnit = ReadBounded(settings, "VolumeUnit", 0, VolumeUnitCount - 1, VolumeUnit);
  ReadBool(settings, "ShowWizard", ShowWizard);
  ReadBool(settings, "LearnMode", LearnMode);
  // ReadBool keeps the old value for a missing key, so without this reset a second load would keep
  // what the run had set.
  Orthographic = ShowItemNumbers = false;
  ShowLegend = true;
  ReadBool(settings, "Orthographic", Orthographic);
  ReadBool(settings, "ShowItemNumbers", ShowItemNumbers);
  ReadBool(settings, "ShowLegend", ShowLegend);
  ThoroughSeconds = DefaultThoroughSeconds;
  bool ok = false;
  // A missing or unreadable value clears ok, and NaN fails the comparisons, so the default set
  // above stays.
  const double seconds = settings.value(QStringLiteral("ThoroughSeconds")).toDouble(&ok);
  if (ok && seconds >= 1 && seconds <= 3600)
    ThoroughSeconds = seconds;
  UndoSteps = ReadBounded(settings, "UndoSteps", 1, 1000, DefaultUndoSteps);
  UndoMegabytes = ReadBounded(settings, "UndoMegabytes", 1, 4096, DefaultUndoMegabytes);
  RecoveryMinutes = ReadBounded(settings, "RecoveryMinutes", 0, MaxRecoveryMinutes, DefaultRecoveryMinutes);
  RecentFiles = settings.value(QStringLiteral("RecentFiles")).toStringList().mid(0, MaxRecentFiles);
  RecentFiles.removeAll(QString());
  LastFolder = settings.value(QStringLiteral("LastFolder")).toString();
  WindowGeometry = settings.value(QStringLiteral("WindowGeometry")).toByteArray();
  WindowSplitter = settings.value(QStringLiteral("WindowSplitter")).toByteArray();
}

void RememberRecentFile(const QString &fileName) {
  // Removing the name first moves a known file to the front instead of listing it twice; names are
  // compared as exact strings.
  RecentFiles.removeAll(fileName);
  RecentFiles.prepend(fileName);
  while (RecentFiles.size() > MaxRecentFiles)
    RecentFiles.removeLast();
  LastFolder = QFileInfo(fileName).absolutePath();
}

void ForgetRecentFile(const QString &fileName) {
  RecentFiles.removeAll(fileName);
}

void SaveSettings() {
  QSettings settings{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)};
  // A language file is stored under its own name, Text(1); LanguageStartup goes on to LanguageFile
  // when that name is not a built-in one.
  if (LanguageIndex() == LanguageFile) {
    settings.setValue(QStringLiteral("Language"), Text(1));
    settings.setValue(QStringLiteral("LanguageFile"), CurrentLanguageFile());
  } else {
    settings.setValue(QStringLiteral("Language"), BuiltInLanguageName(LanguageIndex()));
    // A file name left from an earlier run would no longer belong to the language in use.
    settings.remove(QStringLiteral("LanguageFile"));
  }
  settings.setValue(QStringLiteral("LengthUnit"), LengthUnit);
  settings.setValue(QStringLiteral("WeightUnit"), WeightUnit);
  settings.setValue(QStringLiteral("VolumeUnit"), VolumeUnit);
  settings.setValue(QStringLiteral("ShowWizard"), ShowWizard);
  // Written too, so that an unticked "Learn Package Types" survives a restart.
  settings.setValue(QStringLiteral("LearnMode"), LearnMode);
  settings.setValue(QStringLiteral("ThoroughSeconds"), ThoroughSeconds);
  settings.setValue(QStringLiteral("UndoSteps"), UndoSteps);
  settings.setValue(QStringLiteral("UndoMegabytes"), UndoMegabytes);
  settings.setValue(QStringLiteral("RecoveryMinutes"), RecoveryMinutes);
  settings.setValue(QStringLiteral("Orthographic"), Orthographic);
  settings.setValue(QStringLiteral("ShowItemNumbers"), ShowItemNumbers);
  settings.setValue(QStringLiteral("ShowLegend"), ShowLegend);
  settings.setValue(QStringLiteral("RecentFiles"), RecentFiles);
  settings.setValue(QStringLiteral("LastFolder"), LastFolder);
  settings.setValue(QStringLiteral("WindowGeometry"), WindowGeometry);
  settings.setValue(QStringLiteral("WindowSplitter"), WindowSplitter);
  settings.sync();
}

QString InterfaceFontName() {
  return FontName();
}
int InterfaceFontPointSize() {
  return fontPointSize;
}

void SetInterfaceFont(const QString &name, int pointSize) {
  FontName() = name;
  fontPointSize = pointSize;
}
