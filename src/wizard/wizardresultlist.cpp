/*
 * Shows wizard results in a list whose rows are painted by a delegate from m_rows, not from the
 * item texts. Items and m_rows therefore have to keep the same order and length, which SetRows
 * sees to. LinkPlace supplies the link's geometry to both painting and hit testing, so the
 * clickable area matches the drawn text. A press on a link is remembered and reported on release.
 */
#include "wizard/wizardresultlist.h"
#include "settings/translation.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Both are offsets from the row's left edge. The count is right-aligned in the 110 pixels that end
// at 300, and the link starts 10 pixels further on.
constexpr int kCountRight = 300;
constexpr int kLinkLeft = 310;

class TResultDelegate : public QStyledItemDelegate {
public:
  explicit TResultDelegate(TWizardResultList *list) : QStyledItemDelegate(list), m_list(list) {}

  // The height depends on the current row, so the list has to be laid out again whenever that row
  // changes.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const int normal = option.fontMetrics.height() + 2;
    return {option.rect.width(),
            index.row() == m_list->currentRow() ? TWizardResultList::kSelectedHeight : normal};
  }

  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const auto &rows = m_list->Rows();
    // A row without an entry in m_rows is left unpainted.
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
      // Drawing at a point places the baseline there, hence the added ascent. With a line of 16
      // pixels the two extra texts start 16 and 32 pixels below the row's top.
      p->drawText(QPoint(r.left() + 50, r.top() + line + QFontMetrics(font).ascent()), WizardVolumeText(row));
      p->drawText(QPoint(r.left() + 50, r.top() + 2 * line + QFontMetrics(font).ascent()),
                  WizardWeightText(row));
    }
    // LinkPlace rather than LinkRect, because the note on packages not loaded is positioned from
    // it even when the row has no link.
    const QRect link = m_list->LinkPlace(index.row());
    if (m_list->HasLink(index.row())) {
      font.setUnderline(true);
      p->setFont(font);
      p->setPen(selected ? option.palette.text().color() : QColor(Qt::blue));
      p->drawText(link, Qt::AlignLeft | Qt::AlignVCenter, Text(9150));
    }
    if (row.NotLoaded > 0) {
      // Packages no container of this type takes: the count alone would hide them.
      font.setUnderline(false);
      p->setFont(font);
      p->setPen(QColor(0xC0, 0, 0));
      // The note starts 12 pixels after the link and stops 2 short of the row's edge: with the
      // link ending at 360 and the row at 599 it is 225 wide.
      p->drawText(QRect(link.right() + 12, r.top(), r.right() - link.right() - 14, line),
                  Qt::AlignLeft | Qt::AlignVCenter, Text(9149).arg(row.NotLoaded));
    }
    p->restore();
  }

private:
  TWizardResultList *m_list;
};
} // namespace

TWizardResultList::TWizardResultList(bool containers, QWidget *parent)
    : QListWidget(parent), m_containers(containers) {
  // The view does not take ownership of a delegate; this one is deleted with the list because the
  // list is its parent.
  setItemDelegate(new TResultDelegate(this));
  // Without tracking, moves arrive only while a button is held, and the hand cursor would not
  // appear on hovering.
  setMouseTracking(true);
  setUniformItemSizes(false);
  // The selected row is taller: lay the rows out again when it changes.
  connect(this, &QListWidget::currentRowChanged, this, [this] { doItemsLayout(); });
}

// Refills the list with no row current, so each starts at normal height. m_rows is replaced before
// the items are added, so a new item finds its data, and a pending press is dropped because its
// row number belonged to the old rows.
void TWizardResultList::SetRows(const std::vector<TWizardRow> &rows) {
  clear();
  m_rows = rows;
  m_pressedLink = -1;
  for (const TWizardRow &r : rows)
    addItem(r.Description);
  setCurrentRow(-1);
}

bool TWizardResultList::HasLink(int row) const {
  if (row < 0 || row >= int(m_rows.size()))
    return false;
  const int count = m_rows[std::size_t(row)].Count;
  return count > 0 || (!m_containers && count == kTooManyToCount);
}

// The empty rectangle contains no point, so LinkAt cannot hit a row without a link.
QRect TWizardResultList::LinkRect(int row) const {
  return HasLink(row) ? LinkPlace(row) : QRect();
}

QRect TWizardResultList::LinkPlace(int row) const {
  const QListWidgetItem *it = item(row);
  if (!it)
    return {};
  // Measured with the underlined font, as the link is drawn.
  QFont underlined = font();
  underlined.setUnderline(true);
  const QFontMetrics fm(underlined);
  const QRect r = visualItemRect(it);
  // Next to the count while the list is wide enough, else at its right edge.
  const int left = qMin(r.left() + kLinkLeft, r.right() - fm.horizontalAdvance(Text(9150)) - 4);
  // For a link text 60 pixels wide in a row starting at 0, a right edge of 399 leaves the link at
  // 310, while one of 349 moves it to 349 - 60 - 4 = 285.
  return {left, r.top(), fm.horizontalAdvance(Text(9150)) + 1, fm.height()};
}

void TWizardResultList::mouseMoveEvent(QMouseEvent *event) {
  viewport()->setCursor(LinkAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QListWidget::mouseMoveEvent(event);
}

int TWizardResultList::LinkAt(const QPoint &at) const {
  const QListWidgetItem *under = itemAt(at);
  return under && LinkRect(row(under)).contains(at) ? row(under) : -1;
}

void TWizardResultList::mousePressEvent(QMouseEvent *event) {
  // Decided now: the press selects the row, the selected row grows, and the
  // rows below it move before the release.
  m_pressedLink = event->button() == Qt::LeftButton ? LinkAt(event->position().toPoint()) : -1;
  QListWidget::mousePressEvent(event);
}

void TWizardResultList::mouseReleaseEvent(QMouseEvent *event) {
  QListWidget::mouseReleaseEvent(event);
  // Copied and reset before the signal, so a slot that refills the list or runs a dialog meets no
  // leftover press. The release position is not tested, as the row may have moved since.
  const int pressed = m_pressedLink;
  m_pressedLink = -1;
  if (event->button() == Qt::LeftButton && pressed >= 0)
    emit viewRequested(pressed);
}
