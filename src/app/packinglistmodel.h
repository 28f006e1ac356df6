#pragma once
#include <QAbstractTableModel>

class TPackingList;
class TPackingListItem;

// The packing list grid: one row per item with its colour, quantity,
// description, sizes and weight in the current units; cells are edited in
// place. An edit is taken only when the text really changed; what it means
// for the plan is reported through ItemEdited.
class TPackingListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // Restrictions: the handling restrictions as symbols (painted by the
  // delegate) and the max. load on top as text, all in words in the tooltip.
  // Stop: the delivery stop, from 1.
  enum TColumn {
    Swatch,
    Quantity,
    Description,
    Width,
    Depth,
    Height,
    Weight,
    Restrictions,
    Stop,
    ColumnCount
  };

  TPackingListModel(TPackingList *list, QObject *parent);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  // The captions follow the language (TranslateComponent sets them after a
  // switch): the views are told at once.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

  // The list changed: show it anew.
  void Refresh();
  TPackingListItem *ItemAt(int row) const;
  // The translation keys of the column captions (0: none).
  static const int HeaderTags[ColumnCount];

signals:
  // An edit is about to be stored (it was read and is valid).
  void AboutToEdit();
  // A cell's new value was stored in item; quantityChanged: packages were
  // added or removed (the plan wants optimizing once the edit ends).
  void ItemEdited(TPackingListItem *item, int column, bool quantityChanged);

private:
  TPackingList *m_list;
};
