// The Optimize command: stows the whole packing list and shows the result.
#include "containerops.h"
#include "driver.h"
#include "libraries.h"
#include "mainwindow.h"
#include "translation.h"
#include <QApplication>

void TForm1::EditOptimizeExecute() {
  ChangePlan(StepName("EditOptimize"), [&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StopLoadAnimation();
    if (m_doc.Containers.Count() == 0)
      AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString());
    ShowProgress(Text(9002));
    OptimizeLoad(m_doc.PackingList, m_doc.Containers,
                 [this] { AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString()); });
    SetModified();
    ShowOptimizedPlan();
    QApplication::restoreOverrideCursor();
  });
}

void TForm1::ShowOptimizedPlan() {
  if (!isVisible()) {
    // Started with files before the window shows: it builds the views then.
    RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers);
    HideProgress();
    return;
  }
  ShowProgress(Text(9003));
  RefreshPanels();
  ShowProgress(Text(9004));
  RefreshScene(true, true);
  RemoveEmptyExtraContainers(m_doc.PackingList, m_doc.Containers);
  if (CurrentContainer >= m_doc.Containers.Count())
    CurrentContainer = 0;
  LayOutContainers();
  HideProgress();
}
