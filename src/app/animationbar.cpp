/*
 * Steers the loading animation from a small bar of buttons. Each control passes its command to the
 * view or its controller, and most then call Sync, which reads the animation's state back and sets
 * the bar to match. The bar keeps no running or paused state of its own. A timer repeats Sync
 * while the animation runs, but only Sync starts that timer, so Sync has to be called from outside
 * once when an animation begins.
 */
#include "app/animationbar.h"
#include "settings/translation.h"
#include "view3d/loadview.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// Makes one button owned by the parent. The number in its "tag" property is a text number as
// Text() takes it, while the text given here is the one shown until it is replaced.
QToolButton *Button(QWidget *parent, const char *name, int tag, const QString &text,
                    QStyle::StandardPixmap icon) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setProperty("tag", tag);
  b->setText(text);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}
} // namespace

TAnimationBar::TAnimationBar(TLoadView &view, QWidget *parent) : QWidget(parent), m_view(view) {
  setObjectName(QStringLiteral("AnimationBar"));
  setAutoFillBackground(true);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  m_back = Button(this, "AnimationStepBack", 1226, QStringLiteral("Step Back"), QStyle::SP_MediaSeekBackward);
  m_pause = Button(this, "AnimationPause", 1225, QStringLiteral("Pause"), QStyle::SP_MediaPause);
  m_pause->setCheckable(true);
  m_forward =
      Button(this, "AnimationStepForward", 1227, QStringLiteral("Step Forward"), QStyle::SP_MediaSeekForward);
  m_speed = new QComboBox(this);
  m_speed->setObjectName(QStringLiteral("AnimationSpeed"));
  // Each entry carries its factor as item data, so the speed handler reads a number and need not
  // parse "½×".
  for (const auto &[text, factor] :
       {std::pair{"¼×", 0.25}, {"½×", 0.5}, {"1×", 1.0}, {"2×", 2.0}, {"4×", 4.0}, {"8×", 8.0}})
    m_speed->addItem(QString::fromUtf8(text), factor);
  // Index 2 is 1×. It is chosen before the signal is connected, so the controller is not told of
  // it.
  m_speed->setCurrentIndex(2);
  m_bySteps = new QCheckBox(QStringLiteral("By loading step"), this);
  m_bySteps->setObjectName(QStringLiteral("AnimationBySteps"));
  m_bySteps->setProperty("tag", 1228);
  m_end = Button(this, "AnimationEnd", 1229, QStringLiteral("End"), QStyle::SP_MediaStop);
  m_step = new QLabel(this);
  m_step->setObjectName(QStringLiteral("AnimationStep"));
  for (QWidget *w :
       std::initializer_list<QWidget *>{m_back, m_pause, m_forward, m_speed, m_bySteps, m_step, m_end})
    layout->addWidget(w);
  m_ticks = new QTimer(this);
  m_ticks->setInterval(200);
  connect(m_ticks, &QTimer::timeout, this, &TAnimationBar::Sync);

  // toggled also fires when code changes the check mark, which is why Sync blocks signals before
  // it does so.
  connect(m_pause, &QToolButton::toggled, this, [this](bool paused) {
    m_view.SetAnimationPaused(paused);
    Sync();
  });
  connect(m_back, &QToolButton::clicked, this, [this] {
    m_view.StepAnimation(-1);
    Sync();
  });
  connect(m_forward, &QToolButton::clicked, this, [this] {
    m_view.StepAnimation(1);
    Sync();
  });
  connect(m_speed, &QComboBox::currentIndexChanged, this,
          [this] { m_view.Controller().SetAnimationSpeed(m_speed->currentData().toDouble()); });
  connect(m_bySteps, &QCheckBox::toggled, this, [this](bool on) {
    m_view.Controller().AnimationUnit =
        on ? TViewController::TAnimationUnit::LoadingStep : TViewController::TAnimationUnit::Package;
    Sync();
  });
  // End and Escape share this handler.
  const auto end = [this] {
    m_view.EndLoadAnimation();
    Sync();
  };
  connect(m_end, &QToolButton::clicked, this, end);
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape works wherever the focus is in the window, not just on the bar. Qt skips shortcuts of
  // hidden widgets, so the key is free for others while no animation runs.
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, end);
  hide();
}

void TAnimationBar::Sync() {
  const bool running = m_view.AnimationRunning();
  // Acts on a change only, so the bar is not raised again at each tick.
  if (running != isVisible()) {
    setVisible(running);
    if (running) {
      adjustSize();
      raise();
    }
  }
  if (!running) {
    m_ticks->stop();
    return;
  }
  // Starting a running timer would begin its 200 ms anew, and quick clicks could hold the next
  // tick back.
  if (!m_ticks->isActive())
    m_ticks->start();
  const bool paused = m_view.Controller().AnimationPaused();
  if (m_pause->isChecked() != paused) {
    // Without the block, setChecked would emit toggled, which sets the pause again and calls Sync
    // from within Sync.
    const QSignalBlocker block(m_pause);
    m_pause->setChecked(paused);
  }
  // Paused, the button says what it does next; the tag keeps it so when the
  // language changes.
  const int tag = paused ? 1231 : 1225;
  if (m_pause->property("tag").toInt() != tag || m_pause->text() != Text(tag)) {
    m_pause->setProperty("tag", tag);
    m_pause->setText(Text(tag));
  }
  m_pause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
  const TViewController::TAnimationStep at = m_view.Controller().AnimationStep();
  // The first arg fills the lower-numbered place: step 3 and 12 steps give "Step 3 of 12".
  const QString step = Text(1232).arg(at.Step).arg(at.Steps);
  // A new text can change the bar's width, and the centring below uses that width: in a view 1000
  // wide, a bar of 400 stands at x = 300.
  if (m_step->text() != step) {
    m_step->setText(step);
    adjustSize();
  }
  // Keep it at the bottom centre of the view.
  if (QWidget *p = parentWidget())
    move((p->width() - width()) / 2, p->height() - height() - 8);
}
