#pragma once
#include <QStyledItemDelegate>

class TPackingListModel;

// Paints what the grid's cells show besides text: the item's colour (a
// rectangle, an ellipse for drums), the warning symbol on a quantity whose
// packages are all unplaced or collide, and the hazard icons at the right
// end of the description, and the symbols of the handling restrictions.
class TPackingListDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TPackingListDelegate(const TPackingListModel *model, QObject *parent);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  // The hazard icons' left edges (x) in a description cell of rect, right-aligned
  // and without gaps for classes that have no icon.
  static QList<int> HazardIconPositions(const QRect &rect, const QList<int> &icons);

  // The restriction symbols, in the order they are painted.
  enum TRestrictionIcon {
    IconNoTilt,
    IconNoTurn,
    IconBottomMost,
    IconTopMost,
    IconNotStackable,
    IconLoadLimit
  };
  static constexpr int RestrictionIconSize = 12;
  static QList<TRestrictionIcon> RestrictionIcons(const class TPackingListItem &item);
  static void PaintRestrictionIcon(QPainter *painter, const QRect &rect, TRestrictionIcon icon,
                                   const QColor &ink);

private:
  void PaintRestrictions(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const;
  const TPackingListModel *m_model;
};
