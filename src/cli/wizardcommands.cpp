/*
 * Answers two fitting questions for a whole container type group and prints them through one
 * shared row printer. Both commands first take out --json and --group, then read what is left in
 * their own way: one builds a single package from options, the other reads a plan. The group name
 * is checked only after the libraries are loaded, because the known groups come from the loaded
 * container types.
 */
#include "cli/wizardcommands.h"
#include "cli/clihooks.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/package.h"
#include "wizard/wizardfit.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

// The options both commands share; the rest is left in args.
struct TGroupOptions {
  QString Group = QStringLiteral("Containers");
  bool Json = false;
};

// False only when --group is the last word and has no value. From "plan --group X" it leaves just
// "plan", so callers may treat the remaining words as their own arguments.
bool TakeGroupOptions(QStringList &args, TGroupOptions &o) {
  o.Json = args.removeAll(QStringLiteral("--json")) > 0;
  const qsizetype at = args.indexOf(QStringLiteral("--group"));
  if (at < 0)
    return true;
  if (at + 1 >= args.size())
    return false;
  o.Group = args[at + 1];
  args.remove(at, 2);
  return true;
}

// Rounds to one decimal: 66.66 becomes 667 / 10 = 66.7. An infinite or undefined value becomes
// JSON null, as JSON has no number for it.
QJsonValue Percent(double v) {
  return std::isfinite(v) ? QJsonValue(std::round(v * 10) / 10) : QJsonValue();
}

// The containers flag picks the JSON key of the count and the wording of the text line; the count
// itself is printed as given. Without a weight, weightPercent is null, so a reader can tell it
// from 0.
void PrintRows(const std::vector<TWizardRow> &rows, const TGroupOptions &o, bool containers) {
  if (o.Json) {
    QJsonArray list;
    for (const TWizardRow &r : rows)
      list.append(QJsonObject{{"type", r.Description},
                              {containers ? "containers" : "count", r.Count},
                              {"volumePercent", Percent(r.VolumePercent)},
                              {"weightPercent", r.HasWeight ? Percent(r.WeightPercent) : QJsonValue()},
                              {"notLoaded", r.NotLoaded}});
    Out() << QJsonDocument(QJsonObject{{"group", o.Group}, {"rows", list}}).toJson(QJsonDocument::Indented);
  } else {
    for (const TWizardRow &r : rows) {
      Out() << r.Description << ": " << WizardCountText(r.Count, containers) << "; " << WizardVolumeText(r)
            << "; " << WizardWeightText(r);
      if (r.NotLoaded > 0)
        Out() << "; " << r.NotLoaded << (r.NotLoaded == 1 ? " package fits" : " packages fit")
              << " no container of this type";
      Out() << "\n";
    }
  }
  Out().flush();
}

// Needs the libraries loaded beforehand. It prints the error with the valid names itself, so
// callers only return their exit code.
bool KnownGroup(const QString &group) {
  if (ContainerGroups(Libraries().ContainerTypes).contains(group))
    return true;
  Err() << "quolt-cli: no container type group \"" << group
        << "\"; there are: " << ContainerGroups(Libraries().ContainerTypes).join(QStringLiteral(", "))
        << Qt::endl;
  return false;
}

} // namespace

int FitTypesCommand(const QStringList &arguments) {
  const QString usage = CommandUsage(QStringLiteral("fit-types"));
  QStringList args = arguments;
  TGroupOptions o;
  TWizardItem item;
  bool sized = false;
  if (!TakeGroupOptions(args, o)) {
    Err() << usage;
    return 2;
  }
  for (int i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    // An option that needs a value but comes last matches no branch and ends as an unexpected
    // argument.
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--size") && hasValue) {
      // "1200x800x1000" splits into three parts. "1200x800" gives two, so no ok flag is set and
      // the size is refused.
      const QStringList s = args[++i].split(QLatin1Char('x'));
      bool ok[3] = {false, false, false};
      if (s.size() == 3) {
        item.Width = s[0].toFloat(&ok[0]);
        item.Depth = s[1].toFloat(&ok[1]);
        item.Height = s[2].toFloat(&ok[2]);
      }
      // Above 0 is not enough: toFloat also reads "inf", which only the finite checks stop.
      sized = ok[0] && ok[1] && ok[2] && item.Width > 0 && item.Depth > 0 && item.Height > 0 &&
              std::isfinite(item.Width) && std::isfinite(item.Depth) && std::isfinite(item.Height);
      if (!sized) {
        Err() << "quolt-cli: --size wants three sizes above 0 in mm, as 1200x800x1000" << Qt::endl;
        return 2;
      }
    } else if (a == QLatin1String("--weight") && hasValue) {
      bool ok = false;
      item.Weight = args[++i].toFloat(&ok);
      if (!ok || !std::isfinite(item.Weight) || item.Weight < 0) {
        Err() << "quolt-cli: --weight wants a weight of 0 or more in kg" << Qt::endl;
        return 2;
      }
    } else if (a == QLatin1String("--no-turn")) {
      item.Flags |= NoTurn | NoTilt; // a package that may not be turned may not be tilted either
    } else if (a == QLatin1String("--no-tilt")) {
      item.Flags |= NoTilt;
    } else {
      Err() << "quolt-cli: unexpected argument \"" << a << "\"\n" << usage;
      return 2;
    }
  }
  // --size is the one option that must be given; weight and restrictions may be left out.
  if (!sized) {
    Err() << usage;
    return 2;
  }
  LoadUserLibrariesForCli();
  if (!KnownGroup(o.Group))
    return 2;
  PrintRows(FitPerType(item, Libraries().ContainerTypes, o.Group), o, false);
  return 0;
}

int FitContainersCommand(const QStringList &arguments, const TCliHooks &hooks) {
  QStringList args = arguments;
  TGroupOptions o;
  if (!TakeGroupOptions(args, o) || args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
    Err() << CommandUsage(QStringLiteral("fit-containers"));
    return 2;
  }
  TDocument doc;
  // Goes before reading the plan, and before KnownGroup, which looks in the shared libraries.
  hooks.LoadUserLibraries(doc);
  bool partial = false;
  if (!hooks.ReadDocument(args[0], doc, partial))
    return 1;
  if (!KnownGroup(o.Group))
    return 2;
  PrintRows(ContainersPerType(doc.PackingList, Libraries().ContainerTypes, o.Group), o, true);
  return 0;
}
