#include "cli/quoltarguments.h"
#include "formats/filekinds.h"
#include <QRegularExpression>

namespace {
const char *const Report =
    "usage: quolt --report packinglist|3dview|loadingplan|instructions --output FILE.pdf|FILE.png "
    "[--dpi N] [--layout-json FILE] [--steps-json FILE] DOCUMENT\n";
const char *const Render =
    "usage: quolt --render top|left|front|right|angle [--mode normal|xray|weight|stop] "
    "[--colour item|stop|dg|weight] [--projection perspective|ortho] [--labels] "
    "--size WxH --output FILE.png DOCUMENT\n";
const char *const Overall =
    "usage: quolt [FILE...]                 open the plans (all into one plan) in the window\n"
    "       quolt --render top|left|front|right|angle [--mode normal|xray|weight|stop]\n"
    "             [--colour item|stop|dg|weight] [--projection perspective|ortho] [--labels]\n"
    "             --size WxH --output FILE.png DOCUMENT\n"
    "                                       draw a picture of a plan without the window\n"
    "       quolt --report packinglist|3dview|loadingplan|instructions --output FILE.pdf|FILE.png\n"
    "             [--dpi N] [--layout-json FILE] [--steps-json FILE] DOCUMENT\n"
    "                                       make a report of a plan without the window\n"
    "       quolt --help | --version\n";

// Options with a value: the option, then where its value goes.
struct TValueOption {
  const char *Name;
  QString *Value;
};

// Walks the arguments: options with values, flags, and one document. False
// with *unexpected set at the first argument that fits none; a value that
// its check refuses stops the walk with *error.
template <typename Flag, typename Check>
bool Walk(const QStringList &arguments, std::initializer_list<TValueOption> options, Flag flag, Check check,
          QString *document, QString *unexpected, QString *error) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    bool taken = false;
    for (const TValueOption &o : options)
      if (a == QLatin1String(o.Name) && hasValue) {
        *o.Value = arguments[++i];
        if (!check(a, *o.Value, error))
          return false;
        taken = true;
        break;
      }
    if (taken || flag(a))
      continue;
    if (!a.startsWith(QLatin1Char('-')) && document->isEmpty()) {
      *document = a;
      continue;
    }
    *unexpected = a;
    return false;
  }
  return true;
}
} // namespace

QString QuoltUsage() {
  return QLatin1String(Overall) + QStringLiteral("DOCUMENT is a plan of any kind Quolt! opens: ") +
         ReadableExtensions() + QLatin1Char('\n');
}

QString ReportUsage() {
  return QLatin1String(Report);
}

QString RenderUsage() {
  return QLatin1String(Render);
}

bool IsReportCommand(const QStringList &arguments) {
  return arguments.contains(QStringLiteral("--report"));
}

bool IsRenderCommand(const QStringList &arguments) {
  return arguments.contains(QStringLiteral("--render"));
}

bool ParseReportRequest(const QStringList &arguments, const std::function<bool(const QString &)> &knownKind,
                        TReportRequest *r, QString *error) {
  QString dpi, unexpected;
  const auto checkDpi = [r](const QString &option, const QString &value, QString *why) {
    if (option != QLatin1String("--dpi"))
      return true;
    bool ok = false;
    r->Dpi = value.toInt(&ok);
    if (ok && r->Dpi >= 10 && r->Dpi <= 1200)
      return true;
    *why = QStringLiteral("quolt: --dpi wants a whole number from 10 to 1200\n");
    return false;
  };
  if (!Walk(
          arguments,
          {{"--report", &r->Kind},
           {"--output", &r->Output},
           {"--layout-json", &r->LayoutJson},
           {"--steps-json", &r->StepsJson},
           {"--dpi", &dpi}},
          [](const QString &) { return false; }, checkDpi, &r->Document, &unexpected, error)) {
    if (!unexpected.isEmpty())
      *error = QStringLiteral("quolt: unexpected argument \"%1\"\n%2\n").arg(unexpected, ReportUsage());
    return false;
  }
  if (!r->Kind.isEmpty() && !knownKind(r->Kind)) {
    *error = QStringLiteral("quolt: unknown report \"%1\"; use packinglist, 3dview, loadingplan or "
                            "instructions\n")
                 .arg(r->Kind);
    return false;
  }
  if (r->Kind.isEmpty() || r->Document.isEmpty() ||
      (r->Output.isEmpty() && r->LayoutJson.isEmpty() && r->StepsJson.isEmpty())) {
    *error = QStringLiteral("quolt: ") + ReportUsage().trimmed() + QLatin1Char('\n');
    return false;
  }
  if (!r->Output.isEmpty() && !r->Png() && !r->Output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
    *error = QStringLiteral("quolt: the output must end in .pdf or .png: \"%1\"\n").arg(r->Output);
    return false;
  }
  return true;
}

bool ParseRenderRequest(const QStringList &arguments, TRenderRequest *r, QString *error) {
  QString size, colour, unexpected;
  const auto checkSize = [r](const QString &option, const QString &value, QString *why) {
    if (option != QLatin1String("--size"))
      return true;
    const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(value);
    if (!m.hasMatch()) {
      *why = QStringLiteral("quolt: --size wants WIDTHxHEIGHT in pixels, such as 1280x800\n") + RenderUsage();
      return false;
    }
    r->Width = m.captured(1).toInt();
    r->Height = m.captured(2).toInt();
    return true;
  };
  if (!Walk(
          arguments,
          {{"--render", &r->View},
           {"--size", &size},
           {"--mode", &r->Mode},
           {"--colour", &r->Colour},
           {"--color", &r->Colour},
           {"--projection", &r->Projection},
           {"--output", &r->Output}},
          [r](const QString &a) {
            if (a != QLatin1String("--labels"))
              return false;
            r->Labels = true;
            return true;
          },
          checkSize, &r->Document, &unexpected, error)) {
    if (!unexpected.isEmpty())
      *error = QStringLiteral("quolt: unexpected argument \"%1\"\n%2").arg(unexpected, RenderUsage());
    return false;
  }
  if (r->View.isEmpty() || r->Output.isEmpty() || r->Document.isEmpty()) {
    *error = RenderUsage();
    return false;
  }
  return true;
}
