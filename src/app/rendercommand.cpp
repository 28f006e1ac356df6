#include "app/rendercommand.h"
#include "formats/filekinds.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/xmlreader.h"
#include "optimizer/optimizedocument.h"
#include "settings/units.h"
#include "view3d/offscreen.h"
#include <QRegularExpression>
#include <QSize>
#include <QTextStream>

namespace {
QTextStream &Err() {
  static QTextStream s(stderr);
  return s;
}

const char *const RenderUsage =
    "usage: quolt --render top|left|front|right|angle [--mode normal|xray|weight|stop] "
    "[--colour item|stop|dg|weight] [--projection perspective|ortho] [--labels] "
    "--size WxH --output FILE.png DOCUMENT\n";
} // namespace

bool IsRenderCommand(const QStringList &arguments) {
  return arguments.contains(QStringLiteral("--render"));
}

bool DisplayAvailable() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RunRenderCommand(const QStringList &arguments) {
  QString view, output, document;
  TPictureOptions options;
  QSize size(1280, 800);
  for (int i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == QLatin1String("--render") && hasValue) {
      view = arguments[++i];
    } else if (a == QLatin1String("--size") && hasValue) {
      const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(arguments[++i]);
      if (!m.hasMatch()) {
        Err() << "quolt: --size wants WIDTHxHEIGHT in pixels, such as 1280x800\n" << RenderUsage;
        return 2;
      }
      size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    } else if (a == QLatin1String("--mode") && hasValue) {
      options.Mode = arguments[++i];
    } else if ((a == QLatin1String("--colour") || a == QLatin1String("--color")) && hasValue) {
      options.Colour = arguments[++i];
    } else if (a == QLatin1String("--projection") && hasValue) {
      options.Projection = arguments[++i];
    } else if (a == QLatin1String("--labels")) {
      options.Labels = true;
    } else if (a == QLatin1String("--output") && hasValue) {
      output = arguments[++i];
    } else if (!a.startsWith(QLatin1Char('-')) && document.isEmpty()) {
      document = a;
    } else {
      Err() << "quolt: unexpected argument \"" << a << "\"\n" << RenderUsage;
      return 2;
    }
  }
  if (view.isEmpty() || output.isEmpty() || document.isEmpty()) {
    Err() << RenderUsage;
    Err().flush();
    return 2;
  }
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
  const int code = RenderDocumentPicture(doc, view, size, output, &error, options);
  if (code != 0)
    Err() << "quolt: " << error << "\n";
  Err().flush();
  return code;
}
