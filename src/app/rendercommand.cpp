/*
 * Turns the arguments of one render command into a picture file. The libraries are loaded, the
 * document is read and, if nothing in it is placed, planned; then it is drawn off screen. Library
 * problems are only warnings, while any later failure ends the run. Exit code 2 stands for refused
 * arguments and 1 for a document that is unreadable or empty; after that the code of the drawing
 * call is passed on.
 */
#include "app/rendercommand.h"
#include "cli/quoltarguments.h"
#include "formats/filekinds.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/xmlreader.h"
#include "optimizer/optimizedocument.h"
#include "settings/units.h"
#include "view3d/offscreen.h"
#include <QSize>
#include <QTextStream>

namespace {
QTextStream &Err() {
  static QTextStream s(stderr);
  return s;
}
} // namespace

bool DisplayAvailable() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RunRenderCommand(const QStringList &arguments) {
  TRenderRequest r;
  QString refused;
  if (!ParseRenderRequest(arguments, &r, &refused)) {
    Err() << refused;
    Err().flush();
    return 2;
  }
  const QString &document = r.Document;
  // Options that come empty from the request leave the defaults set here in force.
  TPictureOptions options;
  if (!r.Mode.isEmpty())
    options.Mode = r.Mode;
  if (!r.Colour.isEmpty())
    options.Colour = r.Colour;
  if (!r.Projection.isEmpty())
    options.Projection = r.Projection;
  options.Labels = r.Labels;
  // The libraries load against a document of their own, so doc holds nothing but what is read from
  // the named file.
  TDocument scratch, doc;
  for (const QString &e : LoadLibraries(PerUserFolder(), InstalledDataFolder(), scratch, Libraries()))
    Err() << "quolt: warning: " << e << "\n";
  try {
    ReadDocumentByKind(document, doc, Libraries(), {}, {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
  } catch (const EQuoltError &e) {
    Err() << "quolt: " << document << ": " << e.Message() << "\n";
    Err().flush();
    return 1;
  }
  if (doc.PackingList.Count() == 0 && doc.Containers.Count() == 0) {
    Err() << "quolt: " << document << ": no load document (missing, or nothing in it)\n";
    Err().flush();
    return 1;
  }
  if (doc.PackingList.AllUnplaced())
    OptimizeDocument(doc, Libraries().ContainerTypes);
  QString error;
  const int code = RenderDocumentPicture(doc, r.View, QSize(r.Width, r.Height), r.Output, &error, options);
  if (code != 0)
    Err() << "quolt: " << error << "\n";
  Err().flush();
  return code;
}
