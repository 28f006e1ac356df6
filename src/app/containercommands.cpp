// The Containers command: the load's containers and the type library.
#include "app/containercommands.h"
#include "app/actiontable.h"
#include "app/documentcommands.h"
#include "app/optimizecommands.h"
#include "app/windowservices.h"
#include "dialogs/containerselectionform.h"
#include "model/document.h"
#include "view3d/loadview.h"

void EditChooseContainerExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  // The dialog, the new layout and a possible optimization all run inside this one call, so they
  // count as one named change of the plan.
  w.ChangePlan(w.StepName("EditChooseContainer"), [&] {
    w.StopLoadAnimation();
    // repaint draws at once, before the dialog opens, where update would wait for the event loop.
    w.Widget()->repaint();
    TContainerSelectionForm form(doc, w.Widget());
    const bool closed = w.RunContainerDialog ? w.RunContainerDialog(form) : form.exec() == QDialog::Accepted;
    // The containers may have changed however the dialog was left.
    EnsureContainer(w);
    // The index may point past the end after containers were removed: with 2 left, a current index
    // of 2 falls back to 0.
    if (w.CurrentContainer >= doc.Containers.Count())
      w.SetCurrentContainer(0);
    w.LayOutContainers();
    // The question comes only after an accepted dialog and with packages in the list. In all other
    // cases, and when it is declined, the scene is just refreshed.
    if (closed && doc.PackingList.Count() > 0 &&
        w.Ask(QStringLiteral("Container type changed"),
              QStringLiteral("Optimize contents for the new container size?")))
      EditOptimizeExecute(w);
    else
      w.RefreshScene(true, true);
    w.RefreshPanels();
    if (w.LoadView())
      w.LoadView()->SetView(TStandardView::Top);
  });
}

const std::vector<TCommand> &ContainerCommands() {
  static const std::vector<TCommand> rows = {
      {"EditChooseContainer", "Con&tainers", 1141, "Ctrl+T", 1100, 0,
       [](TWindowServices &w, bool) { EditChooseContainerExecute(w); }, CommandEnabled::InView},
  };
  return rows;
}
