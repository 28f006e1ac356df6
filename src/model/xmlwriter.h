#pragma once
#include <QByteArray>
#include <QString>

struct TDocument;
class TContainerTypes;
class TPackingList;

// Writers of the XML family. They produce the exact bytes of the formats:
// UTF-8, CR LF, two spaces per level, "0.###" numbers with ".".

// The load document. Renumbers the containers' Ids to c1, c2, ... first.
QByteArray DocumentToXml(TDocument &document);
// A container type file with every type (all) or only the ExportMark ones.
QByteArray ContainerTypesToXml(const TContainerTypes &types, bool all);
// The package type file.
QByteArray PackageTypesToXml(const TPackingList &packageTypes);

// Writes bytes through a temporary file, so a failed write leaves the old file
// intact. Throws EQuoltError naming the file and the reason.
void WriteFileSafely(const QString &fileName, const QByteArray &bytes);

// Writes the document and makes fileName its DocumentFileName.
void WriteDocument(TDocument &document, const QString &fileName);
void WriteContainerTypes(const TContainerTypes &types, const QString &fileName, bool all);
void WritePackageTypes(const TPackingList &packageTypes, const QString &fileName);

// Addresses named in the header of every file.
extern const char *const QuoltSchemaLocation;
extern const char *const QuoltDownloadPage;
