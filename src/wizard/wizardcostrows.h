#pragma once
#include "wizard/wizardfit.h"
#include <QWidget>
#include <vector>

class QGridLayout;

// The cost comparison of a wizard path: one row per container type that took
// anything. Single item: goods value and freight costs give the total and
// the total per package. Fit cargo: the freight per container gives the
// total for the containers needed. Editors and results are named
// "GoodsValue<i>", "FreightCost<i>", "Total<i>", "PerItem<i>" by row i of the
// result list.
class TWizardCostRows : public QWidget {
  Q_OBJECT
public:
  TWizardCostRows(bool containers, QWidget *parent);
  void SetRows(const std::vector<TWizardRow> &rows);

private:
  bool m_containers;
  QGridLayout *m_grid;
  void Recompute(int row, int count);
};
