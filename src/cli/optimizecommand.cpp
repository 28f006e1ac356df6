#include "cli/optimizecommand.h"
#include "cli/benchmarkcontainers.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "formats/brproblem.h"
#include "model/containerops.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "model/xmlwriter.h"
#include "optimizer/driver.h"
#include "optimizer/optimizedocument.h"
#include "rules/plancheck.h"
#include <QTextStream>
#include <climits>
#include <cmath>

namespace {

bool ParseNumber(const QString &text, double low, double high, double &value) {
  bool ok = false;
  value = text.toDouble(&ok);
  return ok && std::isfinite(value) && value >= low && value <= high;
}

// Reads the plan or the benchmark problem, whose own direction rules join the
// options; false (message printed) on failure.
bool ReadInput(TOptimizeArgs &o, TDocument &doc, const TCliHooks &hooks) {
  if (o.Br.isEmpty()) {
    bool partial = false;
    return hooks.ReadDocument(o.In, doc, partial);
  }
  std::vector<std::uint8_t> directions;
  try {
    ReadBRProblem(o.Br, o.Problem, doc, &directions);
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << o.Br << ": " << e.Message() << Qt::endl;
    return false;
  }
  for (int i = 0; i < doc.PackingList.Count(); ++i)
    o.Options.Directions.insert(doc.PackingList[i], directions[static_cast<std::size_t>(i)]);
  if (o.LoadLimits >= 0)
    AssignLoadLimits(doc.PackingList, static_cast<std::uint32_t>(o.LoadLimits));
  if (o.Stops > 0)
    AssignStops(doc.PackingList, o.Stops, o.Options.Seed);
  return true;
}

// Checked after reading: the document's own container types count too.
bool TypeKnown(const QString &type, const TContainerTypes &types) {
  if (type.isEmpty() || types.FindByDescription(type))
    return true;
  Err() << "quolt-cli: no container type \"" << type << "\"; known types:\n";
  for (int i = 0; i < types.Count(); ++i)
    Err() << "  " << types[i]->Description << "\n";
  return false;
}

// A benchmark file's own upright sides bind the thorough search only: the
// standard plan keeps the item flags' directions, as its draft does.
TRuleKeepingOptions KeepingOptions(const TOptimizeArgs &o) {
  TRuleKeepingOptions keep;
  keep.Support = o.Options.Support;
  return keep;
}

} // namespace

void AssignLoadLimits(TPackingList &list, std::uint32_t seed) {
  for (int i = 0; i < list.Count(); ++i) {
    TPackingListItem &item = *list[i];
    item.Weight = float(double(item.Width) * item.Height * item.Depth * 1e-9 * 250);
    std::uint32_t h = seed * 2654435761u ^ (static_cast<std::uint32_t>(i) + 1) * 2246822519u;
    h ^= h >> 15, h *= 3266489917u, h ^= h >> 16;
    const std::uint32_t pick = h % 8;
    item.MaxLoadOnTop = pick < 2 ? NoLoadLimit : pick < 4 ? item.Weight : pick < 7 ? 3 * item.Weight : 0.0f;
  }
}

void AssignStops(TPackingList &list, int stops, std::uint32_t seed) {
  for (int i = 0; i < list.Count(); ++i) {
    std::uint32_t h = (seed + 0x9e3779b9u) * 2246822519u ^ (static_cast<std::uint32_t>(i) + 1) * 2654435761u;
    h ^= h >> 16, h *= 2246822519u, h ^= h >> 13;
    list[i]->Stop = 1 + static_cast<int>(h % static_cast<std::uint32_t>(stops));
  }
}

QString ParseOptimizeArgs(const QStringList &args, TOptimizeArgs &o) {
  o.Thorough = args.contains(QStringLiteral("--thorough"));
  int clocks = 0;
  for (int i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    const bool hasValue = i + 1 < args.size();
    // The value from low to high (whole: a whole number) into value, which
    // stays as it was otherwise: nothing out of range is ever converted.
    const auto number = [&](double low, double high, bool whole, const char *what, double &value) -> QString {
      if (!hasValue)
        return QStringLiteral("%1 needs a value").arg(a);
      const QString text = args[++i];
      double v = 0;
      if (ParseNumber(text, low, high, v) && (!whole || v == std::floor(v))) {
        value = v;
        return {};
      }
      return QStringLiteral("%1 takes %2, not \"%3\"").arg(a, QLatin1String(what), text.left(40));
    };
    const bool thoroughOnly = a == QLatin1String("--seconds") || a == QLatin1String("--cpu-seconds") ||
                              a == QLatin1String("--seed") || a == QLatin1String("--evaluations") ||
                              a == QLatin1String("--threads");
    // The seed also sends a benchmark's box types to their stops.
    const bool seedForStops = a == QLatin1String("--seed") && args.contains(QStringLiteral("--stops"));
    if (thoroughOnly && !o.Thorough && !seedForStops)
      return QStringLiteral("%1 goes with --thorough").arg(a);
    double value = 0;
    QString error;
    if (a == QLatin1String("--thorough"))
      continue;
    if (a == QLatin1String("--json"))
      o.Json = true;
    else if (a == QLatin1String("--draft"))
      o.Draft = true;
    else if (a == QLatin1String("--verify"))
      o.Verify = true;
    else if (a == QLatin1String("--no-support"))
      o.Options.Support = false;
    else if ((a == QLatin1String("-o") || a == QLatin1String("--container") || a == QLatin1String("--br")) &&
             hasValue)
      (a == QLatin1String("-o") ? o.Out : a == QLatin1String("--container") ? o.Type : o.Br) = args[++i];
    else if (a == QLatin1String("--problem")) {
      // A number past the file's problems is refused by the reader, which names them.
      if ((error = number(1, INT_MAX, true, "a problem number from 1 on", value)).isEmpty())
        o.Problem = int(value);
    } else if (a == QLatin1String("--seconds") || a == QLatin1String("--cpu-seconds")) {
      if ((error = number(0, 86400, false, "seconds from 0 to 86400", value)).isEmpty())
        o.Options.Seconds = value, o.Options.CpuSeconds = a == QLatin1String("--cpu-seconds"), ++clocks;
    } else if (a == QLatin1String("--count")) {
      if ((error = number(1, kFixedContainerCap, true, "a whole number of containers from 1 to 1000", value))
              .isEmpty())
        o.Count = int(value);
    } else if (a == QLatin1String("--threads")) {
      if ((error = number(1, kMaxThreads, true, "a whole number of threads from 1 to 256", value)).isEmpty())
        o.Options.Threads = int(value);
    } else if (a == QLatin1String("--load-limits")) {
      if ((error = number(0, 4294967295.0, true, "a whole number from 0 to 4294967295", value)).isEmpty())
        o.LoadLimits = static_cast<long long>(value);
    } else if (a == QLatin1String("--stops")) {
      if ((error = number(1, kStopCap, true, "a whole number of stops from 1 to 999", value)).isEmpty())
        o.Stops = int(value);
    } else if (a == QLatin1String("--seed")) {
      if ((error = number(0, 4294967295.0, true, "a whole number from 0 to 4294967295", value)).isEmpty())
        o.Options.Seed = static_cast<std::uint32_t>(value);
    } else if (a == QLatin1String("--evaluations")) {
      if ((error = number(1, 1e12, true, "a whole number from 1 to 1000000000000", value)).isEmpty())
        o.Options.MaxEvaluations = static_cast<long long>(value);
    } else if (!a.startsWith(QLatin1Char('-')) && o.In.isEmpty())
      o.In = a;
    else
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    if (!error.isEmpty())
      return error;
  }
  if (o.Draft && (o.Thorough || !o.Options.Support))
    return QStringLiteral("--draft is the placement heuristic alone: it goes with neither --thorough nor "
                          "--no-support");
  if (clocks > 1)
    return QStringLiteral("name one time limit: --seconds or --cpu-seconds");
  if (o.In.isEmpty() == o.Br.isEmpty())
    return QStringLiteral("name either a plan or --br FILE --problem N");
  if (!o.Br.isEmpty() && o.Problem < 1)
    return QStringLiteral("--br needs --problem N");
  if (o.LoadLimits >= 0 && o.Br.isEmpty())
    return QStringLiteral("--load-limits goes with --br");
  if (o.Stops > 0 && o.Br.isEmpty())
    return QStringLiteral("--stops goes with --br");
  if (o.Count > 0 && (o.Type.isEmpty() || !o.Br.isEmpty()))
    return QStringLiteral("--count goes with --container TYPE and a plan");
  return {};
}

int OptimizeCommand(const QStringList &args, const TCliHooks &hooks) {
  TOptimizeArgs o;
  if (const QString error = ParseOptimizeArgs(args, o); !error.isEmpty()) {
    Err() << "quolt-cli: " << error << "\n" << CommandUsage(QStringLiteral("optimize"));
    return 2;
  }
  TDocument scratch, doc;
  hooks.LoadUserLibraries(scratch);
  const TContainerTypes &types = Libraries().ContainerTypes;
  if (!ReadInput(o, doc, hooks))
    return 1;
  const bool benchmark = !o.Br.isEmpty();
  const QString source = benchmark ? QStringLiteral("%1#%2").arg(o.Br).arg(o.Problem) : o.In;
  if (!benchmark) {
    if (!TypeKnown(o.Type, types))
      return 2;
    // A packing list without containers got the reader's default container
    // (it has no id); the type asked for takes its place.
    if (!o.Type.isEmpty() && doc.Containers.Count() == 1 && doc.Containers[0]->Id.isEmpty())
      ApplyType(*doc.Containers[0], *types.FindByDescription(o.Type));
  }
  TThoroughResult result;
  if (o.Count > 0) {
    // Exactly these containers: none is added, and what they cannot take
    // is said, never dropped in silence.
    while (doc.Containers.Count() > 0)
      RemoveContainer(doc.Containers, doc.PackingList, doc.Containers[0]);
    for (int n = 0; n < o.Count; ++n)
      AddContainer(doc.Containers, types, o.Type);
    if (o.Thorough)
      result = OptimizeThoroughly(doc.PackingList, doc.Containers, nullptr, o.Options);
    else if (o.Draft)
      OptimizeLoad(doc.PackingList, doc.Containers, nullptr);
    else
      result.Parked =
          OptimizeKeepingRules(doc.PackingList, doc.Containers, nullptr, KeepingOptions(o)).Parked;
    doc.Modified = true;
  } else if (o.Thorough && benchmark) {
    result = OptimizeThoroughly(doc.PackingList, doc.Containers, MoreOfTheFirstContainer(doc), o.Options);
    RemoveEmptyExtraContainers(doc.PackingList, doc.Containers);
  } else if (o.Thorough) {
    result = OptimizeDocumentThoroughly(doc, types, o.Type, o.Options);
  } else if (o.Draft && benchmark) {
    OptimizeLoad(doc.PackingList, doc.Containers, MoreOfTheFirstContainer(doc));
    RemoveEmptyExtraContainers(doc.PackingList, doc.Containers);
  } else if (o.Draft) {
    OptimizeDocumentDraft(doc, types, o.Type);
  } else {
    const TRuleKeepingOptions keep = KeepingOptions(o);
    const TRuleKeepingResult r =
        benchmark ? OptimizeKeepingRules(doc.PackingList, doc.Containers, MoreOfTheFirstContainer(doc), keep)
                  : OptimizeDocument(doc, types, o.Type, keep);
    if (benchmark)
      RemoveEmptyExtraContainers(doc.PackingList, doc.Containers);
    result.Parked = r.Parked;
  }
  if (!o.Out.isEmpty()) {
    try {
      WriteDocument(doc, o.Out);
    } catch (const EQuoltError &e) {
      Err() << "quolt-cli: " << e.Message() << Qt::endl;
      return 1;
    }
  }
  if (benchmark && !o.Json)
    Out() << "Volume utilisation of the first container: "
          << QString::number(hooks.FirstContainerUtilisation(doc), 'f', 2) << " %" << Qt::endl;
  else if (o.Out.isEmpty() || o.Json)
    hooks.PrintDocument(doc, source, o.Json);
  if (result.Parked > 0 && !o.Json)
    Out() << result.Parked << " package(s) fit nowhere and are parked." << Qt::endl;
  if (const int left = ComputeLoadTotals(doc.PackingList).NotLoaded; o.Count > 0 && left > 0) {
    Err() << "quolt-cli: "
          << (left == 1 ? QStringLiteral("1 mandatory package does not fit")
                        : QStringLiteral("%1 mandatory packages do not fit").arg(left))
          << Qt::endl;
    return 1;
  }
  if (o.Verify) {
    TPlanCheckOptions check;
    check.Support = o.Options.Support;
    check.Directions = o.Options.Directions;
    if (!PrintPlanCheck(doc, check))
      return 1;
  }
  return 0;
}
