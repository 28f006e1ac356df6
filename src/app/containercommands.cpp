// The Containers command: the load's containers and the type library.
#include "app/mainwindow.h"
#include "dialogs/containerselectionform.h"
#include "view3d/loadview.h"

void TForm1::EditChooseContainerExecute() {
  ChangePlan(StepName("EditChooseContainer"), [&] {
    StopLoadAnimation();
    repaint();
    TContainerSelectionForm form(m_doc, this);
    const bool closed = RunContainerDialog ? RunContainerDialog(form) : form.exec() == QDialog::Accepted;
    // The containers may have changed however the dialog was left.
    EnsureContainer();
    if (CurrentContainer >= m_doc.Containers.Count())
      SetCurrentContainer(0);
    LayOutContainers();
    if (closed && m_doc.PackingList.Count() > 0 &&
        Ask(QStringLiteral("Container type changed"),
            QStringLiteral("Optimize contents for the new container size?")))
      EditOptimizeExecute();
    else
      RefreshScene(true, true);
    RefreshPanels();
    if (m_loadView)
      m_loadView->SetView(TStandardView::Top);
  });
}
