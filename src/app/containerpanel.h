#pragma once
#include <QFrame>
#include <vector>

class QLabel;
class QToolButton;
class TContainer;
class TPackingList;
struct TLoadTotals;

// How full the current container is: cubage, weight and loading length
// against their maxima with the efficiency (white on maroon above the limit),
// and where the load's centre of gravity lies. Recomputed on every Refresh.
// A road vehicle's axle loads as bars against their limits. Below, the whole load's totals and the rules line
// of the plan check, which opens the list of broken rules when clicked.
class TContainerPanel : public QFrame {
  Q_OBJECT
public:
  explicit TContainerPanel(QWidget *parent = nullptr);
  // container may be null: then only the total cubage of the packages lying
  // in no container is shown.
  void Refresh(const TPackingList &list, const TContainer *container);

  QLabel *Label(const char *objectName) const;
  void ShowTotals(const TLoadTotals &totals);
  // offerThorough shows the one-click "Optimize thoroughly" beside the line.
  void ShowRules(const QString &line, bool bad, bool offerThorough);
  // A road vehicle's axle loads as the load leaves, each against its limit
  // (bars in the over-limit colours above it); hidden for a container.
  void ShowAxles(const TContainer *container, const std::vector<struct TAxleState> &states);
  QToolButton *RulesLine() const { return m_rules; }
  QToolButton *ThoroughOffer() const { return m_offer; }

signals:
  void RulesClicked();
  void ThoroughClicked();

private:
  QLabel *AddLabel(const char *objectName, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
  static void MarkLimit(QWidget *label, bool over);
  void FitHeight();
  QToolButton *m_rules = nullptr;
  QToolButton *m_offer = nullptr;
  QWidget *m_axles = nullptr; // one bar per axle
};
