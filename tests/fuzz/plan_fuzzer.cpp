// Reads arbitrary bytes as a plan (the first byte chooses the reader: XML,
// CSV, pattern file, pattern list), then optimizes what was read, thoroughly
// too, and puts it in loading order: faults past the readers show only there.
#include "formats/packinglistcsv.h"
#include "formats/patternfile.h"
#include "formats/patternlist.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "optimizer/driver.h"
#include "optimizer/thoroughoptimizer.h"
#include <cstddef>
#include <cstdint>

namespace {
void Read(std::uint8_t kind, const QByteArray &bytes, TDocument &doc) {
  TLibraries libs;
  switch (kind % 4) {
  case 0: ReadXml(bytes, QString(), doc, libs); break;
  case 1: ReadPackingListCsv(bytes, doc.PackingList, 0, 1); break;
  case 2: ReadPatternBytes(bytes, doc); break;
  default: ReadPatternListBytes(bytes, doc); break;
  }
}

// A copy of the first container, or a 20' box when the plan has none.
TNeedContainer More(TContainers &containers) {
  return [&containers] {
    TContainer *c = containers.AddNew();
    const TContainer *first = containers.Count() > 1 ? containers[0] : nullptr;
    c->Width = first ? first->Width : 2330, c->Height = first ? first->Height : 2350;
    c->Length = first ? first->Length : 5900, c->MaxLoad = first ? first->MaxLoad : 21000;
  };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  TDocument doc;
  try {
    Read(data[0], QByteArray(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1)),
         doc);
  } catch (const EQuoltError &) {
    // reading errors are expected; what was read is optimized all the same
  }
  // Large lists only make the fuzzer slow; the work per package is the same.
  if (doc.PackingList.PackageCount() > 300)
    return 0;
  OptimizeLoad(doc.PackingList, doc.Containers, More(doc.Containers));
  doc.PackingList.NumberInLoadingOrder(doc.Containers);
  // Bounded by time, not by evaluations: with an evaluation cap the blocks are
  // built without a time budget (the same on any machine), which for many
  // kinds of tiny boxes takes longer than a fuzzer's input may.
  TThoroughOptions o;
  o.Seconds = 0.3;
  OptimizeThoroughly(doc.PackingList, doc.Containers, More(doc.Containers), o);
  doc.PackingList.NumberInLoadingOrder(doc.Containers);
  return 0;
}
