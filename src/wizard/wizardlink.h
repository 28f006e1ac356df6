#pragma once
#include <QFrame>

class QLabel;

// One choice on a wizard page: an arrow, a caption and a line of
// explanation in a frame that lights up under the mouse. A click anywhere on
// it, or setting it off from code, emits clicked() while it is enabled.
class TWizardLink : public QFrame {
  Q_OBJECT
public:
  // Captions come from the translation keys (0: no explanation line).
  TWizardLink(int captionTag, int explanationTag, int height, QWidget *parent);
  bool Highlighted() const { return m_highlighted; }
  void Trigger();

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QLabel *m_caption, *m_explanation = nullptr;
  bool m_highlighted = false;
  int m_baseHeight;
  void SetHighlighted(bool on);
};
