/*
 * Draws one clickable choice and reports when it is used. The labels are child widgets in a
 * layout, while the arrow and the hover frame are painted by hand in the space the layout leaves
 * free. Enter and leave events change m_highlighted, which the next paint reads; a left click and
 * a call from code both end in Trigger. Each resize works out again how much height the wrapped
 * explanation needs.
 */
#include "wizard/wizardlink.h"
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kArrowWidth = 40;
const QColor kHoverFill(0xF2, 0xDE, 0xD7);
const QColor kHoverOutline(0xD0, 0x88, 0x6E);
} // namespace

TWizardLink::TWizardLink(int captionTag, int explanationTag, int height, QWidget *parent)
    : QFrame(parent), m_baseHeight(height) {
  // At least the given height; more when the explanation wraps.
  setMinimumHeight(height);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  setCursor(Qt::PointingHandCursor);
  auto *layout = new QVBoxLayout(this);
  // The left margin of 48 pixels keeps the labels clear of the arrow, whose tip is at x 34.
  layout->setContentsMargins(kArrowWidth + 8, 4, 8, 4);
  layout->setSpacing(2);
  m_caption = new QLabel(this);
  m_caption->setObjectName(QStringLiteral("Caption"));
  // Only the key is stored here; this constructor gives the label no text.
  m_caption->setProperty("tag", captionTag);
  QFont big = m_caption->font();
  big.setPixelSize(16);
  m_caption->setFont(big);
  layout->addWidget(m_caption);
  // With a key of 0 or less m_explanation stays null, so later code has to test it before use.
  if (explanationTag > 0) {
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("Explanation"));
    m_explanation->setProperty("tag", explanationTag);
    m_explanation->setWordWrap(true);
    layout->addWidget(m_explanation);
  }
  layout->addStretch();
  // Labels pass their clicks on to the link.
  m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (m_explanation)
    m_explanation->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Mouse and code share this check, so a call from code on a disabled link emits nothing.
void TWizardLink::Trigger() {
  if (isEnabled())
    emit clicked();
}

void TWizardLink::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  if (m_highlighted && isEnabled()) {
    p.setPen(kHoverOutline);
    p.setBrush(kHoverFill);
    // The one-pixel outline falls just right of and below the rectangle it is given, so without
    // the shrink those two edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // The arrow: green while the link can be used, grey when not.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? QColor(0x2E, 0x9E, 0x3E) : QColor(0xB0, 0xB0, 0xB0));
  // The arrow is centred in a low link but stays near the caption in a tall one: a height of 30
  // gives 15, a height of 80 gives 24.
  const int cy = qMin(height() / 2, 24);
  const QPointF arrow[] = {{10, cy - 7.0},  {22, cy - 7.0}, {22, cy - 13.0}, {34, double(cy)},
                           {22, cy + 13.0}, {22, cy + 7.0}, {10, cy + 7.0}};
  p.drawPolygon(arrow, 7);
  QFrame::paintEvent(event);
}

void TWizardLink::SetHighlighted(bool on) {
  if (m_highlighted == on)
    return;
  m_highlighted = on;
  update();
}

void TWizardLink::enterEvent(QEnterEvent *event) {
  SetHighlighted(true);
  QFrame::enterEvent(event);
}

void TWizardLink::leaveEvent(QEvent *event) {
  SetHighlighted(false);
  QFrame::leaveEvent(event);
}

void TWizardLink::mouseReleaseEvent(QMouseEvent *event) {
  // The widget that took the press also gets the release, even from outside its area, so dragging
  // off the link before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Trigger();
  QFrame::mouseReleaseEvent(event);
}

void TWizardLink::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange) {
    // The captions grey with the link.
    for (QLabel *l : {m_caption, m_explanation})
      if (l)
        l->setEnabled(isEnabled());
    update();
  }
  QFrame::changeEvent(event);
}

void TWizardLink::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  if (!m_explanation)
    return;
  // A wrapped explanation needs more lines at this width: grow to fit them.
  const QMargins m = layout()->contentsMargins();
  // Sums both margins, the gap between the labels and the two text heights. At a width of 348 the
  // text gets 348 - 48 - 8 = 292 pixels.
  const int needed = m.top() + m.bottom() + layout()->spacing() + m_caption->sizeHint().height() +
                     m_explanation->heightForWidth(width() - m.left() - m.right());
  // The height from the constructor is the floor, so a link that grew while narrow shrinks back to
  // it when widened.
  const int wanted = qMax(m_baseHeight, needed);
  if (minimumHeight() != wanted)
    setMinimumHeight(wanted);
}
