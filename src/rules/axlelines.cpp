#include "rules/axlelines.h"
#include "model/container.h"
#include "settings/translation.h"

QString AxleCaption(const TVehicle &v, TAxle a) {
  return Text(a == TAxle::Front ? 5343 : a == TAxle::Trailer ? 5346 : v.IsSemiTrailer() ? 5344 : 5345);
}

std::vector<TAxleLine> AxleLoadLines(const TPackingList &list, const TContainers &containers, int container,
                                     const TPlanUnits &units) {
  std::vector<TAxleLine> lines;
  const TVehicle &v = containers[container]->Vehicle;
  const auto kg = [&units](double w) {
    return units.Weight ? units.Weight(w) : QString::number(w, 'f', 0) + QStringLiteral(" kg");
  };
  for (const TAxleState &state : ContainerAxleLoads(list, containers, container)) {
    QStringList parts;
    for (TAxle a : AxlesOf(v)) {
      parts << QStringLiteral("%1 %2 (%3 %4)")
                   .arg(AxleCaption(v, a), kg(state.Loads.Of(a)), Text(5119), kg(AxleLimit(v, a)));
    }
    if (v.IsSemiTrailer())
      parts << (state.Loads.KingPin >= 0 ? QStringLiteral("%1 %2").arg(Text(5347), kg(state.Loads.KingPin))
                                         : Text(5348));
    lines.push_back({state.AfterStop > 0 ? Text(5342).arg(state.AfterStop) : Text(5341),
                     parts.join(QStringLiteral(", "))});
  }
  return lines;
}
