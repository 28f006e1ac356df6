#include "cli/itemcommands.h"
#include "cli/clioutput.h"
#include "cli/cliusage.h"
#include "editing/itemfields.h"
#include "model/containerops.h"
#include "model/dangerousgoods.h"
#include "model/dangerousgoodsinfo.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/package.h"
#include "model/packagecap.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int DangerousGoodsCommand(const QStringList &args) {
  QStringList rest = args;
  const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
  if (rest.size() != 1) {
    Err() << CommandUsage(QStringLiteral("dg"));
    return 2;
  }
  LoadUserLibrariesForCli();
  TDangerousGoodsType *good = Libraries().DangerousGoodsTypes.FindByUNNumber(rest[0].trimmed());
  if (!good) {
    Err() << "quolt-cli: UN " << rest[0].trimmed() << " is not in the dangerous goods list" << Qt::endl;
    return 1;
  }
  std::vector<TCompatibilityRow> rows;
  try {
    rows = CompatibilityRows(*good, Libraries().Segregation);
  } catch (const EQuoltError &e) {
    Err() << "quolt-cli: " << e.Message() << Qt::endl;
    return 1;
  }
  if (json) {
    QJsonArray list;
    for (const TCompatibilityRow &r : rows)
      list.append(QJsonObject{{"class", r.Class}, {"code", r.Code}, {"verdict", r.Verdict}});
    Out() << QJsonDocument(QJsonObject{{"unNumber", good->UNNumber},
                                       {"name", good->Name},
                                       {"classes", QJsonArray{good->IMDGClass, good->IMDGSubClass1,
                                                              good->IMDGSubClass2}},
                                       {"rows", list}})
                 .toJson(QJsonDocument::Indented);
  } else {
    Out() << "UN " << good->UNNumber << ": " << good->Name << "\n";
    Out() << "class " << good->IMDGClass;
    for (const QString &sub : {good->IMDGSubClass1, good->IMDGSubClass2})
      if (!sub.isEmpty())
        Out() << ", " << sub;
    Out() << "\nCan share a container with:\n";
    for (const TCompatibilityRow &r : rows)
      Out() << "  " << r.Class.leftJustified(4) << " " << r.Verdict << "\n";
  }
  Out().flush();
  return 0;
}

int FitCommand(const QStringList &args) {
  const QString usage = CommandUsage(QStringLiteral("fit"));
  TItemFields f;
  QString type;
  QStringList sizes;
  for (int i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--container") && hasValue) {
      type = args[++i];
    } else if (a == QLatin1String("--shape") && hasValue) {
      const QString s = args[++i];
      if (s != QLatin1String("box") && s != QLatin1String("cylinder") && s != QLatin1String("pallet")) {
        Err() << "quolt-cli: --shape is box, cylinder or pallet, not \"" << s << "\"" << Qt::endl;
        return 2;
      }
      f.Shape = s == QLatin1String("pallet")     ? ShapePallet
                : s == QLatin1String("cylinder") ? ShapeCylinder
                                                 : ShapeBox;
    } else if (a == QLatin1String("--no-turn")) {
      f.Flags |= NoTurn | NoTilt; // as in the editor: not turned implies not tilted
    } else if (a == QLatin1String("--no-tilt")) {
      f.Flags |= NoTilt;
    } else if (a == QLatin1String("--weight") && hasValue) {
      f.Weight = args[++i].toFloat();
    } else if (!a.startsWith(QLatin1Char('-'))) {
      sizes << a;
    } else {
      Err() << "quolt-cli: unexpected argument \"" << a << "\"\n" << usage;
      return 2;
    }
  }
  bool ok[3] = {false, false, false};
  if (sizes.size() == 3) {
    f.Width = sizes[0].toFloat(&ok[0]);
    f.Height = sizes[1].toFloat(&ok[1]);
    f.Depth = sizes[2].toFloat(&ok[2]);
  }
  if (type.isEmpty() || !ok[0] || !ok[1] || !ok[2] || !(f.Width > 0 && f.Height > 0 && f.Depth > 0)) {
    Err() << usage;
    return 2;
  }
  if (f.Shape == ShapeCylinder)
    f.Depth = f.Width;
  if (f.Shape == ShapePallet) {
    f.Flags |= NoTilt;
    f.BaseHeight = PalletBaseHeight(f.Height);
  }
  LoadUserLibrariesForCli();
  const TContainerType *t = Libraries().ContainerTypes.FindByDescription(type);
  if (!t) {
    Err() << "quolt-cli: no container type \"" << type << "\"" << Qt::endl;
    return 2;
  }
  f.ChooseContainerType(*t);
  // The editor skips the count for tiny packages; here it is always counted.
  f.Quantity = 1;
  const TItemCapacity c = ItemCapacity(f);
  if (!c.Computed) {
    Err() << "quolt-cli: the container holds more than 30000 times the package's volume; the editor shows no "
             "count for it"
          << Qt::endl;
    return 1;
  }
  Out() << c.Text << Qt::endl;
  return 0;
}
