// The Optimize command: stows the whole packing list and shows the result.
#include "app/mainwindow.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "optimizer/driver.h"
#include "settings/translation.h"
#include <QApplication>

void TForm1::EditOptimizeExecute() {
  ChangePlan(StepName("EditOptimize"), [&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StopLoadAnimation();
    if (m_doc.Containers.Count() == 0)
      AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString());
    const int given = m_doc.Containers.Count();
    ShowProgress(Text(9002));
    OptimizeLoad(m_doc.PackingList, m_doc.Containers,
                 [this] { AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString()); });
    SetModified();
    ShowOptimizedPlan(given);
    QApplication::restoreOverrideCursor();
  });
}

void TForm1::ShowOptimizedPlan(int givenContainers) {
  if (!isVisible()) {
    // Started with files before the window shows: it builds the views then.
    RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers, givenContainers);
    HideProgress();
    return;
  }
  ShowProgress(Text(9003));
  RefreshPanels();
  ShowProgress(Text(9004));
  RefreshScene(true, true);
  RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers, givenContainers);
  if (CurrentContainer >= m_doc.Containers.Count())
    CurrentContainer = 0;
  LayOutContainers();
  HideProgress();
}
