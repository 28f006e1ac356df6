/*
 * Locates the library folders, loads the three library files at start-up and writes two of them
 * back at the end. Loading and saving are linked through the Keep flags in TLibraries: a failed
 * read sets the flag, and SaveLibraries then skips that file. Import uses the same ReadFile as
 * start-up, while export marks the chosen types before writing.
 */
#include "model/libraryfiles.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlwriter.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef QUOLT_BUILD_DATA_DIR
#define QUOLT_BUILD_DATA_DIR ""
#endif

QString PerUserFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The first candidate folder that holds the dangerous goods file wins. The folder beside the
// program is considered only when an application object exists, because applicationDirPath needs
// one.
QString InstalledDataFolder() {
  const QString probe = QLatin1String(DangerousGoodsFileName);
  QStringList candidates;
  if (QCoreApplication::instance())
    candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quolt");
  candidates << QStringLiteral(QUOLT_BUILD_DATA_DIR);
  for (const QString &dir : candidates)
    if (!dir.isEmpty() && QFileInfo::exists(dir + QLatin1Char('/') + probe))
      return QDir::cleanPath(dir);
  return {};
}

QStringList LoadLibraries(const QString &userFolder, const QString &installedFolder, TDocument &document,
                          TLibraries &libraries, const TWarningFn &warn) {
  QStringList errors;
  const QDir user(userFolder);
  QString goods = user.filePath(QLatin1String(DangerousGoodsFileName));
  if (!QFileInfo::exists(goods) && !installedFolder.isEmpty())
    goods = QDir(installedFolder).filePath(QLatin1String(DangerousGoodsFileName));
  const QString files[] = {user.filePath(QLatin1String(ContainerTypesFileName)),
                           user.filePath(QLatin1String(PackageTypesFileName)), goods};
  // Runs parallel to files. Dangerous goods have no flag because SaveLibraries does not write
  // them.
  bool *keep[] = {&libraries.KeepContainerTypesFile, &libraries.KeepPackageTypesFile, nullptr};
  for (int i = 0; i < 3; ++i) {
    // Caught inside the loop, so an error in one file does not stop the next ones from loading.
    try {
      ReadFile(files[i], document, libraries, warn);
    } catch (const EQuoltError &e) {
      if (keep[i]) {
        *keep[i] = true;
        errors << e.Message() +
                      QStringLiteral(
                          "\nThe file is left unchanged; types changed in this session are not saved to it.");
      } else {
        errors << e.Message();
      }
    }
  }
  // Also applies when the file failed before its first type; its Keep flag then still prevents the
  // factory types from overwriting it.
  if (libraries.ContainerTypes.Count() == 0)
    libraries.ContainerTypes.CreateFactoryTypes();
  return errors;
}

void SaveLibraries(const QString &userFolder, const TLibraries &libraries) {
  QDir().mkpath(userFolder);
  const QDir user(userFolder);
  // A failure here must not stop the program from ending.
  try {
    if (!libraries.KeepContainerTypesFile)
      WriteContainerTypes(libraries.ContainerTypes, user.filePath(QLatin1String(ContainerTypesFileName)),
                          true);
  } catch (const EQuoltError &) {
  }
  // A separate try, so a failure with the container types does not prevent this write.
  try {
    if (!libraries.KeepPackageTypesFile)
      WritePackageTypes(libraries.PackageTypes, user.filePath(QLatin1String(PackageTypesFileName)));
  } catch (const EQuoltError &) {
  }
}

void ImportContainerTypes(const QString &fileName, TDocument &document, TLibraries &libraries,
                          const TWarningFn &warn) {
  ReadFile(fileName, document, libraries, warn);
}

void ExportContainerTypes(const QString &fileName, TLibraries &libraries,
                          const QList<const TContainerType *> &chosen) {
  // Sets the mark on every type, not just the chosen ones, so that marks from an earlier export do
  // not carry over. Types are matched by pointer, so chosen must point into this library.
  for (int i = 0; i < libraries.ContainerTypes.Count(); ++i) {
    TContainerType *t = libraries.ContainerTypes[i];
    t->ExportMark = chosen.contains(t);
  }
  WriteContainerTypes(libraries.ContainerTypes, fileName, false);
}

void ResetContainerTypes(TLibraries &libraries) {
  libraries.ContainerTypes.CreateFactoryTypes();
}
