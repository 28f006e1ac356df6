/*
 * Turns one command line into a table of the largest payload per position of its centre of
 * gravity. Options are taken out of the argument list first, so that only the type name is left;
 * the user libraries are then loaded, the type is looked up and checked as a vehicle, and only
 * then are rows computed and printed. Messages go to Err() and the table to Out().
 */
#include "cli/vehiclecommands.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "model/container.h"
#include "model/libraries.h"
#include "rules/axleloads.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// More rows than anyone prints; a tiny step must not run for ever.
constexpr double kMaxRows = 100000;

// Returns the exit code as well as printing, so a caller can end with it after its own message.
int Usage() {
  Err() << CommandUsage(QStringLiteral("ldp"));
  return 2;
}

} // namespace

int LoadPlanCommand(const QStringList &arguments) {
  QStringList args = arguments;
  const bool json = args.removeAll(QStringLiteral("--json")) > 0;
  const bool driveShare = args.removeAll(QStringLiteral("--drive-share")) > 0;
  double step = 100;
  // Only the first --step and its value are taken out; a second one stays in args and fails the
  // size check below. With --step as the last word, ok stays false and the error is given.
  if (const qsizetype at = args.indexOf(QStringLiteral("--step")); at >= 0) {
    bool ok = false;
    step = at + 1 < args.size() ? args[at + 1].toDouble(&ok) : 0;
    if (!ok || !std::isfinite(step) || step < 1) {
      Err() << "quolt-cli: --step must be a number of millimetres, at least 1" << Qt::endl;
      return Usage();
    }
    args.remove(at, 2);
  }
  if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
    return Usage();
  LoadUserLibrariesForCli();
  const TContainerType *type = Libraries().ContainerTypes.FindByDescription(args[0]);
  if (!type) {
    Err() << "quolt-cli: no container type \"" << args[0] << "\" in the library" << Qt::endl;
    return 2;
  }
  if (!type->Vehicle.IsVehicle()) {
    Err() << "quolt-cli: \"" << args[0] << "\" is a container, not a road vehicle: it has no axles"
          << Qt::endl;
    return 2;
  }
  // Exit code 1 instead of 2: the arguments were right, but the vehicle's data cannot be used for
  // a plan.
  if (const QString problem = VehicleProblem(type->Vehicle); !problem.isEmpty()) {
    Err() << "quolt-cli: \"" << args[0] << "\": " << problem << Qt::endl;
    return 1;
  }
  // Checked before any row is made. A length of 13600 with step 100 gives 136 and passes; 200000
  // with step 1 is refused.
  if (type->Length / step > kMaxRows) {
    Err() << "quolt-cli: --step " << step << " would give more than " << kMaxRows << " rows" << Qt::endl;
    return 2;
  }
  const TVehicle &v = type->Vehicle;
  const auto rows = LoadDistributionPlan(v, type->Length, type->MaxLoad, step, driveShare);
  if (json) {
    QJsonArray list;
    for (const TLoadPlanRow &r : rows)
      list.append(QJsonObject{{"positionMm", std::round(r.Position)},
                              {"maxPayloadKg", std::round(r.MaxPayload)},
                              {"binding", BindingName(v, r.Binding)}});
    Out() << QJsonDocument(QJsonObject{{"type", type->Description}, {"rows", list}})
                 .toJson(QJsonDocument::Indented);
  } else {
    Out() << "Load distribution plan of \"" << type->Description
          << "\": the largest payload for each position of its centre of gravity behind the front wall"
          << (driveShare ? " (with the drive axle share)" : "") << "\n";
    // The two number columns below are padded to 11 and 15 characters, the widths of these
    // headings.
    Out() << "position mm  max. payload kg  binding\n";
    for (const TLoadPlanRow &r : rows)
      Out() << QString::number(std::round(r.Position), 'f', 0).rightJustified(11) << "  "
            << QString::number(std::round(r.MaxPayload), 'f', 0).rightJustified(15) << "  "
            << BindingName(v, r.Binding) << "\n";
  }
  Out().flush();
  return 0;
}
