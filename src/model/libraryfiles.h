#pragma once
#include "model/xmlreader.h"
#include <QString>
#include <QStringList>

struct TDocument;
struct TLibraries;

constexpr const char *ContainerTypesFileName = "quolt.containertypes";
constexpr const char *PackageTypesFileName = "quolt.packagetypes";
constexpr const char *DangerousGoodsFileName = "quolt.dangerousgoodstypes";

// The per-user folder of the library files (QStandardPaths::AppDataLocation).
QString PerUserFolder();

// Where the data shipped with the program lies: <prefix>/share/quolt beside
// the installed program, or the build tree's data folder. Empty if neither.
QString InstalledDataFolder();

// Reads the three library files at start-up, in order: container types,
// package types, dangerous goods (the per-user file, else the installed
// copy). A missing file is skipped; a file with an error keeps what was read
// and its message is returned (the file is then kept, see TLibraries). Creates the factory types when no
// container type was read.
QStringList LoadLibraries(const QString &userFolder, const QString &installedFolder, TDocument &document,
                          TLibraries &libraries, const TWarningFn &warn = {});

// Writes the container and package type files at program end. Creates the
// folder first; failures are ignored. The dangerous goods file is never
// written, nor a file that could not be read whole (Keep...File).
void SaveLibraries(const QString &userFolder, const TLibraries &libraries);

// Import and export of container type files offered by the container dialog.
void ImportContainerTypes(const QString &fileName, TDocument &document, TLibraries &libraries,
                          const TWarningFn &warn = {});
// Writes exactly the chosen types (marked through ExportMark). Throws EQuoltError.
void ExportContainerTypes(const QString &fileName, TLibraries &libraries,
                          const QList<const class TContainerType *> &chosen);
void ResetContainerTypes(TLibraries &libraries);
