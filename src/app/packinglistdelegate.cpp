/*
 * Draws the packing list cells that need more than text: a colour swatch, a warning sign, hazard
 * symbols and restriction symbols. paint() hands the restrictions column wholly to
 * PaintRestrictions(); the other columns get the standard drawing first and any extra on top. The
 * item is looked up by row at each paint and nothing is cached here, so a repaint shows its
 * current state. The position and symbol helpers work from their arguments alone.
 */
#include "app/packinglistdelegate.h"
#include "app/packinglistmodel.h"
#include "dialogs/hazardicons.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"
#include "view3d/materials.h"
#include <QApplication>
#include <QPainter>
#include <QStyle>

// Painting uses the model without a null check and passes it the view's row numbers unchanged, so
// it must outlive the painting and be the model the view shows, with no sorting proxy between.
TPackingListDelegate::TPackingListDelegate(const TPackingListModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// Lines the 16-pixel symbols up against the right edge, one x for each non-negative entry, in
// order. QRect::right() is left + width - 1, hence the + 1: with left 100 and width 200, two
// symbols get 300 - 32 = 268 and 300 - 16 = 284. In a narrow cell the first positions fall left of
// rect.
QList<int> TPackingListDelegate::HazardIconPositions(const QRect &rect, const QList<int> &icons) {
  QList<int> valid;
  for (int i : icons)
    if (i >= 0)
      valid << i;
  QList<int> xs;
  for (int k = 0; k < valid.size(); ++k)
    xs << rect.right() + 1 - 16 * static_cast<int>(valid.size() - k);
  return xs;
}

void TPackingListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
  // The standard drawing would put the number at the left, under the symbols, so this column skips
  // it.
  if (index.column() == TPackingListModel::Restrictions) {
    PaintRestrictions(painter, option, index);
    return;
  }
  QStyledItemDelegate::paint(painter, option, index);
  const TPackingListItem *item = m_model->ItemAt(index.row());
  if (!item)
    return;
  painter->save();
  switch (index.column()) {
  case TPackingListModel::Swatch: {
    QColor colour(Qt::gray);
    // In C++ the remainder keeps the sign, so the second step brings negative indexes into 0 to 4:
    // -1 gives 4, 7 gives 2. The swatch stays grey when the material is not found.
    if (const TMaterial *m = LoadViewMaterials().Find(PackageMaterialName(((item->ColorIndex % 5) + 5) % 5)))
      colour = QColor::fromRgbF(m->Diffuse.x(), m->Diffuse.y(), m->Diffuse.z());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(colour);
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    if (item->Shape == ShapeCylinder)
      painter->drawEllipse(r);
    else
      painter->drawRect(r);
    break;
  }
  case TPackingListModel::Quantity:
    // An item with a count of zero gets no sign, whatever the other two tests say.
    if (item->Count() > 0 && (item->AllUnplaced() || item->AnyColliding())) {
      const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
      warning.paint(painter, QRect(option.rect.topLeft(), QSize(16, 16)));
    }
    break;
  case TPackingListModel::Description:
    if (!item->IMDGClass.isEmpty()) {
      const QList<int> icons = {IMDGClassIcon(item->IMDGClass), IMDGClassIcon(item->IMDGSubClass1),
                                IMDGClassIcon(item->IMDGSubClass2)};
      // The same filter as in HazardIconPositions(), so that xs[k] belongs to valid[k]; change
      // both together.
      QList<int> valid;
      for (int i : icons)
        if (i >= 0)
          valid << i;
      const QList<int> xs = HazardIconPositions(option.rect, icons);
      painter->setClipRect(option.rect); // never into the next column
      for (int k = 0; k < valid.size(); ++k)
        painter->drawPixmap(xs[k], option.rect.top(), HazardPixmap(valid[k], 16));
    }
    break;
  default: break;
  }
  painter->restore();
}

// The cell's background, the symbols from the left, and the limit's number
// after them (never under them).
void TPackingListDelegate::PaintRestrictions(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const {
  // The text is taken out of a copy of the option, so the style draws background and selection
  // without it; it is drawn last, where the symbols end.
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  const QString text = o.text;
  o.text.clear();
  QStyle *style = o.widget ? o.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
  const TPackingListItem *item = m_model->ItemAt(index.row());
  if (!item)
    return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setClipRect(option.rect);
  const QColor ink = option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                           : option.palette.text().color();
  int x = option.rect.left() + 2;
  const int top = option.rect.top() + (option.rect.height() - RestrictionIconSize) / 2;
  for (TRestrictionIcon icon : RestrictionIcons(*item)) {
    PaintRestrictionIcon(painter, QRect(x, top, RestrictionIconSize, RestrictionIconSize), icon, ink);
    x += RestrictionIconSize + 2;
  }
  painter->setPen(ink);
  painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, text);
  painter->restore();
}

QList<TPackingListDelegate::TRestrictionIcon>
TPackingListDelegate::RestrictionIcons(const TPackingListItem &item) {
  QList<TRestrictionIcon> icons;
  if (item.HasFlag(NoTilt))
    icons << IconNoTilt;
  if (item.HasFlag(NoTurn))
    icons << IconNoTurn;
  if (item.HasFlag(BottomMost))
    icons << IconBottomMost;
  if (item.HasFlag(TopMost))
    icons << IconTopMost;
  // A limit of zero or less means nothing may stand on top and gets the crossed-out box; a limit
  // of 50 gets the weight.
  if (item.HasLoadLimit())
    icons << (item.MaxLoadOnTop <= 0 ? IconNotStackable : IconLoadLimit);
  return icons;
}

void TPackingListDelegate::PaintRestrictionIcon(QPainter *p, const QRect &r, TRestrictionIcon icon,
                                                const QColor &ink) {
  p->save();
  p->setPen(QPen(ink, 1.2));
  p->setBrush(Qt::NoBrush);
  // Half a pixel inwards keeps the strokes inside the square: 16 pixels from 0 become 0.5 to 15.5,
  // so w is 15. The shapes are fractions of w and h and scale with r.
  const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  const double w = f.width(), h = f.height(), l = f.left(), t = f.top();
  // A package as a small box in the middle of the symbol.
  const QRectF box(l + w * 0.2, t + h * 0.35, w * 0.6, h * 0.4);
  switch (icon) {
  case IconNoTilt: // "this way up": two arrows
    for (double ax : {l + w * 0.3, l + w * 0.7}) {
      p->drawLine(QPointF(ax, t + h * 0.95), QPointF(ax, t + h * 0.1));
      p->drawLine(QPointF(ax - w * 0.15, t + h * 0.3), QPointF(ax, t + h * 0.1));
      p->drawLine(QPointF(ax + w * 0.15, t + h * 0.3), QPointF(ax, t + h * 0.1));
    }
    break;
  case IconNoTurn: // a turning arrow, struck through
    // Qt counts angles in sixteenths of a degree: from 30 degrees through 300, leaving a 60-degree
    // gap at the right.
    p->drawArc(f.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 30 * 16, 300 * 16);
    p->drawLine(QPointF(l + w * 0.1, t + h * 0.9), QPointF(l + w * 0.9, t + h * 0.1));
    break;
  case IconBottomMost: // a box on a thick floor line
    p->drawRect(box.translated(0, h * 0.1));
    p->setPen(QPen(ink, 2.2));
    p->drawLine(QPointF(l, t + h * 0.95), QPointF(l + w, t + h * 0.95));
    break;
  case IconTopMost: // a box under an open sky: a thick line above it, nothing on it
    p->drawRect(box.translated(0, h * 0.15));
    p->setPen(QPen(ink, 1.2, Qt::DotLine));
    p->drawLine(QPointF(l, t + h * 0.1), QPointF(l + w, t + h * 0.1));
    // Back to a solid line, or the arrow would be dotted too.
    p->setPen(QPen(ink, 1.2));
    p->drawLine(QPointF(l + w * 0.5, t + h * 0.45), QPointF(l + w * 0.5, t + h * 0.15));
    p->drawLine(QPointF(l + w * 0.35, t + h * 0.3), QPointF(l + w * 0.5, t + h * 0.15));
    p->drawLine(QPointF(l + w * 0.65, t + h * 0.3), QPointF(l + w * 0.5, t + h * 0.15));
    break;
  case IconNotStackable: // a box with a crossed-out box on it
    p->drawRect(QRectF(l + w * 0.15, t + h * 0.55, w * 0.7, h * 0.4));
    p->drawRect(QRectF(l + w * 0.25, t + h * 0.05, w * 0.5, h * 0.4));
    // A fixed red instead of ink, so the cross keeps its colour in a selected row.
    p->setPen(QPen(QColor(200, 0, 0), 1.4));
    p->drawLine(QPointF(l, t), QPointF(l + w, t + h * 0.5));
    p->drawLine(QPointF(l, t + h * 0.5), QPointF(l + w, t));
    break;
  case IconLoadLimit: // a weight on a box
    p->drawRect(QRectF(l + w * 0.1, t + h * 0.55, w * 0.8, h * 0.4));
    // Set after the box is drawn, so the box stays hollow and just the weight is filled.
    p->setBrush(ink);
    p->drawPolygon(QPolygonF({QPointF(l + w * 0.3, t + h * 0.5), QPointF(l + w * 0.7, t + h * 0.5),
                              QPointF(l + w * 0.6, t + h * 0.1), QPointF(l + w * 0.4, t + h * 0.1)}));
    break;
  }
  p->restore();
}
