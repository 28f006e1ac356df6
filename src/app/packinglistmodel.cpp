#include "packinglistmodel.h"
#include "packinglist.h"
#include <QLocale>

namespace {
enum Column { Description, Quantity, Width, Height, Depth, Weight, Loaded, ColumnCount };
}

TPackingListModel::TPackingListModel(const TPackingList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list) {}

int TPackingListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_list->Count();
}

int TPackingListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPackingListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_list->Count())
    return {};
  const TPackingListItem *item = m_list->Items(index.row());
  if (role == Qt::TextAlignmentRole && index.column() != Description)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole)
    return {};
  const QLocale locale;
  switch (index.column()) {
  case Description: return item->Description;
  case Quantity: return item->Quantity();
  case Width: return locale.toString(item->Width, 'f', 0);
  case Height: return locale.toString(item->Height, 'f', 0);
  case Depth: return locale.toString(item->Depth, 'f', 0);
  case Weight: return item->Weight > 0 ? locale.toString(item->Weight, 'f', 1) : QString();
  case Loaded: {
    int loaded = 0;
    for (const TPackage *p : item->Items())
      loaded += p->Container && !p->IsUnplaced() ? 1 : 0;
    return loaded;
  }
  default: return {};
  }
}

QVariant TPackingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  static const char *const names[] = {"Description", "Qty", "Width (mm)", "Height (mm)",
                                      "Depth (mm)",  "Weight (kg)", "Loaded"};
  return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

void TPackingListModel::Refresh() {
  beginResetModel();
  endResetModel();
}
