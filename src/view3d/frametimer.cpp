/*
 * Measures the time between frames: the Qt timer only decides when Tick runs, while the seconds
 * reported are the difference between two readings of the clock.
 */
#include "view3d/frametimer.h"
#include <QElapsedTimer>
#include <memory>

TFrameTimer::TFrameTimer(QObject *parent) : QObject(parent) {
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  m_clock = [elapsed] { return static_cast<double>(elapsed->nsecsElapsed()) / 1e9; };
  m_timer.setInterval(15);
  connect(&m_timer, &QTimer::timeout, this, &TFrameTimer::Tick);
}

void TFrameTimer::SetClock(TClock clock) {
  if (!clock)
    return;
  m_clock = std::move(clock);
  m_last = m_clock();
}

void TFrameTimer::SetEnabled(bool on) {
  if (on == m_enabled)
    return;
  m_enabled = on;
  if (on) {
    // Takes a fresh reading, so the time spent disabled does not arrive as one long first frame.
    m_last = m_clock();
    m_timer.start();
  } else {
    m_timer.stop();
  }
}

void TFrameTimer::Tick() {
  if (!m_enabled)
    return;
  const double now = m_clock();
  // A clock that steps back gives 0, not a negative time.
  const double dt = now > m_last ? now - m_last : 0.0;
  m_last = now;
  emit Progress(dt);
}
