#pragma once
#include "wizard/wizardfit.h"
#include <QListWidget>
#include <vector>

// A wizard result list: one row per container type with its count; the
// selected row grows to show the efficiencies. Every row carries the link
// "View 3D"; clicking it emits viewRequested with the row.
class TWizardResultList : public QListWidget {
  Q_OBJECT
public:
  // containers: the counts are containers (fit cargo), else packages.
  TWizardResultList(bool containers, QWidget *parent);
  void SetRows(const std::vector<TWizardRow> &rows);
  const std::vector<TWizardRow> &Rows() const { return m_rows; }
  bool Containers() const { return m_containers; }
  // Whether the row has something to show in 3D: a count of at least one
  // (single item: also "too many to count", which explains itself).
  bool HasLink(int row) const;
  // Where the row's link is drawn, in viewport coordinates; empty for a row
  // without a link. LinkPlace: where it goes, shown or not.
  QRect LinkRect(int row) const;
  QRect LinkPlace(int row) const;
  static constexpr int kSelectedHeight = 55;

signals:
  void viewRequested(int row);

protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  std::vector<TWizardRow> m_rows;
  bool m_containers;
  int m_pressedLink = -1; // the row whose link the press was on
  int LinkAt(const QPoint &at) const;
};
