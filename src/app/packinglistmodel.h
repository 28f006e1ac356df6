#pragma once
#include <QAbstractTableModel>

class TPackingList;

// A read-only table of the packing list's items: what is loaded, at a glance.
class TPackingListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TPackingListModel(const TPackingList *list, QObject *parent);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The list changed: show it anew.
  void Refresh();

private:
  const TPackingList *m_list;
};
