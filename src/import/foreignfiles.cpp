#include "import/foreignfiles.h"
#include "import/patternfile.h"
#include "import/patternlist.h"
#include "import/spreadsheetfiles.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "settings/units.h"
#include <QFileInfo>

namespace {
using TBytesReader = void (*)(const QByteArray &, TDocument &);

TBytesReader ForeignReader(const QString &fileName) {
  const QString kind = QFileInfo(fileName).suffix().toLower();
  if (kind == QLatin1String("ptn"))
    return ReadPatternBytes;
  if (kind == QLatin1String("0ll"))
    return ReadPatternListBytes;
  return nullptr;
}
} // namespace

bool IsForeignKind(const QString &fileName) {
  return ForeignReader(fileName) != nullptr || IsSpreadsheetKind(fileName);
}

void ReadDocumentByKind(const QString &fileName, TDocument &doc, TLibraries &libraries,
                        const TWarningFn &warn, const TSheetChoice &choice) {
  const TBytesReader read = ForeignReader(fileName);
  const bool sheet = IsSpreadsheetKind(fileName);
  if (!read && !sheet) {
    ReadFile(fileName, doc, libraries, warn);
    return;
  }
  try {
    if (sheet)
      ReadPackingListFile(fileName, doc.PackingList, LengthUnit, WeightUnit, choice.Sheet, choice.Map);
    else
      read(ReadWholeFile(fileName, MaxDocumentBytes), doc);
  } catch (const EQuoltError &e) {
    MatchTypes(doc.Containers, libraries.ContainerTypes);
    const QString named = QStringLiteral("Cannot read \"%1\": ").arg(fileName);
    throw EQuoltError(e.Message().startsWith(named) ? e.Message() : named + e.Message());
  }
  MatchTypes(doc.Containers, libraries.ContainerTypes);
}
