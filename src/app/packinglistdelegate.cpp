#include "app/packinglistdelegate.h"
#include "app/packinglistmodel.h"
#include "dialogs/hazardicons.h"
#include "model/dangerousgoods.h"
#include "model/packinglist.h"
#include "view3d/materials.h"
#include <QApplication>
#include <QPainter>
#include <QStyle>

TPackingListDelegate::TPackingListDelegate(const TPackingListModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model) {}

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
  QStyledItemDelegate::paint(painter, option, index);
  const TPackingListItem *item = m_model->ItemAt(index.row());
  if (!item)
    return;
  painter->save();
  switch (index.column()) {
  case TPackingListModel::Swatch: {
    QColor colour(Qt::gray);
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
    if (item->Count() > 0 && (item->AllUnplaced() || item->AnyColliding())) {
      const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
      warning.paint(painter, QRect(option.rect.topLeft(), QSize(16, 16)));
    }
    break;
  case TPackingListModel::Description:
    if (!item->IMDGClass.isEmpty()) {
      const QList<int> icons = {IMDGClassIcon(item->IMDGClass), IMDGClassIcon(item->IMDGSubClass1),
                                IMDGClassIcon(item->IMDGSubClass2)};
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
