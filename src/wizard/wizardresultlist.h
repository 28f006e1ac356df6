#pragma once
#include "wizardfit.h"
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
  // Where the row's link is drawn, in viewport coordinates.
  QRect LinkRect(int row) const;
  static constexpr int kSelectedHeight = 55;

signals:
  void viewRequested(int row);

protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  std::vector<TWizardRow> m_rows;
  bool m_containers;
};
