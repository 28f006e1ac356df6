// Feeds arbitrary bytes to the type library reader (container types, package
// types, dangerous goods and their segregation table) and writes the libraries back.
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TDocument scratch;
  TLibraries libs;
  try {
    ReadXml(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
            "fuzz.containertypes", scratch, libs, [](const QString &, const QString &) {});
  } catch (const EQuoltError &) {
  }
  (void)ContainerTypesToXml(libs.ContainerTypes, true);
  (void)PackageTypesToXml(libs.PackageTypes);
  // A segregation code that is no number is a reported error, not a crash.
  for (int i = 0; i < libs.DangerousGoodsTypes.Count(); ++i) {
    try {
      libs.DangerousGoodsTypes[i]->BuildCompatibility(libs.Segregation);
    } catch (const EQuoltError &) {
    }
  }
  return 0;
}
