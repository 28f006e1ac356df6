/*
 * Serves the list to Qt views by reading the items at the moment of each call, so the model keeps
 * no copy of any cell. Reads and edits both find their item through ItemAt, and setData compares
 * new text with what data shows before it parses anything. A valid edit then runs in a fixed
 * order: AboutToEdit, the store into the item, dataChanged for the views, and last ItemEdited.
 * Rejected text returns false before any signal, leaving the item untouched.
 */
#include "app/packinglistmodel.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "settings/itemtexts.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"

// Indexed by TColumn, so a column added or moved there needs the same change here. A 0 makes
// headerData return an empty caption without a lookup.
const int TPackingListModel::HeaderTags[ColumnCount] = {0, 5002, 5003, 5004, 5005, 5006, 5007, 0, 5019};

TPackingListModel::TPackingListModel(TPackingList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list) {}

int TPackingListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_list->Count();
}

int TPackingListModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

// Returns null for a row outside the list, including the -1 of an invalid index; data, flags and
// setData rely on this as their range check.
TPackingListItem *TPackingListModel::ItemAt(int row) const {
  return row >= 0 && row < m_list->Count() ? m_list->Items(row) : nullptr;
}

QVariant TPackingListModel::data(const QModelIndex &index, int role) const {
  const TPackingListItem *item = ItemAt(index.row());
  if (!item)
    return {};
  if (role == Qt::TextAlignmentRole)
    return index.column() == Description ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                         : int(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole && index.column() == Restrictions) {
    const QString text = RestrictionsText(*item);
    return text.isEmpty() ? QVariant() : QVariant(text);
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  switch (index.column()) {
  case Quantity: return QString::number(item->Quantity());
  case Description: return item->Description;
  case Width: return FormatLengthCurrent(true, item->Width);
  // A cylinder's depth only mirrors its width, so the cell stays blank, and flags keeps it from
  // being edited.
  case Depth: return item->Shape == ShapeCylinder ? QString() : FormatLengthCurrent(true, item->Depth);
  case Height: return FormatLengthCurrent(true, item->Height);
  case Weight: return FormatWeightCurrent(true, item->Weight);
  // The limit's number beside the symbols (the unit is the weight column's).
  case Restrictions:
    // A limit of zero shows no number here.
    return item->HasLoadLimit() && item->MaxLoadOnTop > 0 ? FormatWeightCurrent(false, item->MaxLoadOnTop)
                                                          : QString();
  case Stop: return QString::number(item->Stop);
  default: return {};
  }
}

QVariant TPackingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Restrictions)
    return StripFirstAmpersand(Text(5010)) + QStringLiteral(", ") + Text(5015);
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
    return {};
  return HeaderTags[section] ? Text(HeaderTags[section]) : QString();
}

bool TPackingListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &, int role) {
  if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= ColumnCount)
    return false;
  // The caption itself is looked up when shown: only the views need to know.
  emit headerDataChanged(orientation, section, section);
  return true;
}

Qt::ItemFlags TPackingListModel::flags(const QModelIndex &index) const {
  const TPackingListItem *item = ItemAt(index.row());
  if (!item)
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() != Swatch && index.column() != Restrictions &&
      !(index.column() == Depth && item->Shape == ShapeCylinder))
    f |= Qt::ItemIsEditable;
  return f;
}

bool TPackingListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  TPackingListItem *item = ItemAt(index.row());
  if (!item || role != Qt::EditRole)
    return false;
  const QString text = value.toString();
  // An editor commits on every focus-out: unchanged text changes nothing
  // (no re-optimizing, no rounding of a size shown in feet and fractions).
  if (text == data(index, Qt::EditRole).toString())
    return false;
  const int column = index.column();
  bool quantityChanged = false;
  switch (column) {
  case Quantity: {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Typing " 5" over 5 passes the text comparison above, but is stopped here because the number
    // is the same.
    if (!ok || n < 1 || n > kPackageCap || n == item->Quantity())
      return false;
    // Emitted after the checks and before the store, so a listener can still read the old values.
    emit AboutToEdit();
    const int before = item->Quantity();
    item->SetQuantity(n);
    // Going from 3 to 5 selects the new packages 3 and 4; when the quantity shrinks, the loop does
    // not run.
    for (int i = before; i < item->Quantity(); ++i)
      item->Package(i)->SetSelected(true);
    quantityChanged = true;
    break;
  }
  case Description:
    emit AboutToEdit();
    item->Description = text;
    break;
  case Width:
  case Depth:
  case Height: {
    // Unreadable, zero or negative text keeps the old size.
    const float mm = ParseLength(text, -1);
    // The negated test catches the -1 fallback and also NaN, which "mm <= 0" would let through.
    if (!(mm > 0))
      return false;
    emit AboutToEdit();
    if (column == Width) {
      item->Width = mm;
      // Keeps both horizontal sizes of a cylinder equal, since its depth cannot be edited on its
      // own.
      if (item->Shape == ShapeCylinder)
        item->Depth = mm;
    } else {
      (column == Depth ? item->Depth : item->Height) = mm;
    }
    break;
  }
  case Weight: {
    const float kg = ParseWeight(text, -1);
    if (!(kg > 0))
      return false;
    emit AboutToEdit();
    item->Weight = kg;
    break;
  }
  case Stop: {
    bool ok = false;
    const int stop = text.trimmed().toInt(&ok);
    if (!ok || stop < 1 || stop > kStopCap)
      return false;
    emit AboutToEdit();
    item->Stop = stop;
    break;
  }
  default: return false;
  }
  // The whole row is announced, since one edit can alter more than the edited field, as with a
  // cylinder's width.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
  emit ItemEdited(item, column, quantityChanged);
  return true;
}

// A full reset makes the views query the row count and cells again, at the price of their
// selection and current cell.
void TPackingListModel::Refresh() {
  beginResetModel();
  endResetModel();
}
