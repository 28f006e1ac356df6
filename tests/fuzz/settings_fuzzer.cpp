// Feeds arbitrary bytes to the settings reader as the user's settings file
// and checks that every value read lies within its bounds.
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Require(bool holds) {
  if (!holds)
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir root;
  static int run = 0;
  // A folder of its own per input: the settings cache must not answer from an earlier one.
  const QString folder = root.filePath(QString::number(run++));
  QDir().mkpath(folder + QStringLiteral("/Vesk"));
  QFile file(folder + QStringLiteral("/Vesk/Quolt.conf"));
  if (!file.open(QIODevice::WriteOnly))
    return 0;
  file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  file.close();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder + QStringLiteral("/system"));
  SetLanguageFolder(folder); // holds no language files: a stored one is missing
  SetLanguageWarningHandler([](const QString &) {});

  LanguageStartup();
  LoadSettings(QLocale::c());
  Require(LengthUnit >= 0 && LengthUnit < LengthUnitCount);
  Require(VolumeUnit >= 0 && VolumeUnit < VolumeUnitCount);
  Require(WeightUnit >= 0 && WeightUnit < WeightUnitCount);
  Require(ThoroughSeconds >= 1 && ThoroughSeconds <= 3600);
  Require(UndoSteps >= 1 && UndoSteps <= 1000 && UndoMegabytes >= 1 && UndoMegabytes <= 4096);
  Require(RecentFiles.size() <= MaxRecentFiles);
  Require(!FormatLengthCurrent(true, 1000).isEmpty() && !FormatWeightCurrent(true, 1).isEmpty());
  (void)Text(3000);

  SetLanguage(LanguageEnglish);
  QDir(folder).removeRecursively();
  return 0;
}
