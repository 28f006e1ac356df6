#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// The frame timer: while enabled it raises Progress with the seconds since
// the previous frame, from the event loop. Time comes from an injectable
// clock so tests can drive frames without waiting.
class TFrameTimer : public QObject {
  Q_OBJECT
public:
  using TClock = std::function<double()>; // seconds, monotonic

  explicit TFrameTimer(QObject *parent = nullptr);
  void SetClock(TClock clock);
  // Frames are asked for this often (the flight and the animation use the
  // measured time, not this interval).
  void SetInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

  void SetEnabled(bool on);
  bool Enabled() const { return m_enabled; }
  // Runs one frame now (what the timer does on every tick).
  void Tick();

signals:
  void Progress(double deltaSeconds);

private:
  QTimer m_timer;
  TClock m_clock;
  bool m_enabled = false;
  double m_last = 0;
};
