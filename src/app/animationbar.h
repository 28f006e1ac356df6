#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class TLoadView;

// The small bar over the 3D view while the loading animation runs: pause or
// continue, a step back or forward (by package or by loading step), the
// speed from a quarter to eight times, and End (also Escape), which shows
// the whole load again. It hides itself when the animation ends.
class TAnimationBar : public QWidget {
  Q_OBJECT
public:
  TAnimationBar(TLoadView &view, QWidget *parent);
  // Shows or hides the bar as the animation runs, with its controls in step.
  void Sync();

private:
  TLoadView &m_view;
  QToolButton *m_pause, *m_back, *m_forward, *m_end;
  QComboBox *m_speed;
  QCheckBox *m_bySteps;
  QLabel *m_step;  // "Step 3 of 12"
  QTimer *m_ticks; // keeps the step shown while the animation plays
};
