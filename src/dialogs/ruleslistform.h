#pragma once
#include "rules/rulessummary.h"
#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

// The broken loading rules of a plan, grouped by rule: sortable by any
// column, filtered by what is typed, and a line chosen (clicked or Enter)
// selects its packages. Modeless, so the user looks at the 3D view beside it
// and it follows every new plan check.
class TRulesListForm : public QDialog {
  Q_OBJECT
public:
  explicit TRulesListForm(QWidget *parent = nullptr);
  // Shows entries anew; the filter and the sort order stay.
  void ShowEntries(const std::vector<TRuleEntry> &entries);
  // Called with the index (into the entries shown) of the line chosen.
  std::function<void(int entry)> EntryChosen;

  QTreeView *Tree() const { return m_tree; }
  QLineEdit *Filter() const { return m_filter; }
  // The lines the filter leaves.
  int VisibleLines() const;

private:
  QLineEdit *m_filter;
  QTreeView *m_tree;
  QStandardItemModel *m_model;
  QSortFilterProxyModel *m_proxy;
  QStringList m_shown; // the title and lines shown
  void Choose(const class QModelIndex &index);
};
