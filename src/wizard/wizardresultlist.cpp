#include "wizardresultlist.h"
#include "translation.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kCountRight = 300;
constexpr int kLinkLeft = 310;

class TResultDelegate : public QStyledItemDelegate {
public:
  explicit TResultDelegate(TWizardResultList *list) : QStyledItemDelegate(list), m_list(list) {}

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const int normal = option.fontMetrics.height() + 2;
    return {option.rect.width(), index.row() == m_list->currentRow() ? TWizardResultList::kSelectedHeight : normal};
  }

  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const auto &rows = m_list->Rows();
    if (index.row() < 0 || index.row() >= int(rows.size()))
      return;
    const TWizardRow &row = rows[std::size_t(index.row())];
    const bool selected = index.row() == m_list->currentRow();
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, selected ? QColor(0xE8, 0xEE, 0xF8) : option.palette.base().color());
    QFont font = option.font;
    font.setBold(selected);
    p->setFont(font);
    p->setPen(option.palette.text().color());
    const int line = QFontMetrics(font).height();
    p->drawText(QRect(r.left() + 2, r.top(), kCountRight - 110, line), Qt::AlignLeft | Qt::AlignVCenter,
                row.Description);
    p->drawText(QRect(r.left() + kCountRight - 110, r.top(), 110, line), Qt::AlignRight | Qt::AlignVCenter,
                WizardCountText(row.Count, m_list->Containers()));
    font.setBold(false);
    p->setFont(font);
    if (selected) {
      p->drawText(QPoint(r.left() + 50, r.top() + line + QFontMetrics(font).ascent()), WizardVolumeText(row));
      p->drawText(QPoint(r.left() + 50, r.top() + 2 * line + QFontMetrics(font).ascent()), WizardWeightText(row));
    }
    font.setUnderline(true);
    p->setFont(font);
    p->setPen(selected ? option.palette.text().color() : QColor(Qt::blue));
    const QRect link = m_list->LinkRect(index.row());
    p->drawText(link, Qt::AlignLeft | Qt::AlignVCenter, Text(9150));
    if (row.NotLoaded > 0) {
      // Packages no container of this type takes: the count alone would hide them.
      font.setUnderline(false);
      p->setFont(font);
      p->setPen(QColor(0xC0, 0, 0));
      p->drawText(QRect(link.right() + 12, r.top(), r.right() - link.right() - 14, line), Qt::AlignLeft | Qt::AlignVCenter,
                  Text(9149).arg(row.NotLoaded));
    }
    p->restore();
  }

private:
  TWizardResultList *m_list;
};
} // namespace

TWizardResultList::TWizardResultList(bool containers, QWidget *parent)
    : QListWidget(parent), m_containers(containers) {
  setItemDelegate(new TResultDelegate(this));
  setMouseTracking(true);
  setUniformItemSizes(false);
  // The selected row is taller: lay the rows out again when it changes.
  connect(this, &QListWidget::currentRowChanged, this, [this] { doItemsLayout(); });
}

void TWizardResultList::SetRows(const std::vector<TWizardRow> &rows) {
  clear();
  m_rows = rows;
  for (const TWizardRow &r : rows)
    addItem(r.Description);
  setCurrentRow(-1);
}

QRect TWizardResultList::LinkRect(int row) const {
  const QListWidgetItem *it = item(row);
  if (!it)
    return {};
  QFont underlined = font();
  underlined.setUnderline(true);
  const QFontMetrics fm(underlined);
  const QRect r = visualItemRect(it);
  // Next to the count while the list is wide enough, else at its right edge.
  const int left = qMin(r.left() + kLinkLeft, r.right() - fm.horizontalAdvance(Text(9150)) - 4);
  return {left, r.top(), fm.horizontalAdvance(Text(9150)) + 1, fm.height()};
}

void TWizardResultList::mouseMoveEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  const QListWidgetItem *under = itemAt(at);
  viewport()->setCursor(under && LinkRect(row(under)).contains(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QListWidget::mouseMoveEvent(event);
}

void TWizardResultList::mouseReleaseEvent(QMouseEvent *event) {
  QListWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  const QListWidgetItem *under = itemAt(at);
  if (event->button() != Qt::LeftButton || !under)
    return;
  const int r = row(under);
  // The link is found where it was drawn before the row grew.
  if (LinkRect(r).contains(at))
    emit viewRequested(r);
}
