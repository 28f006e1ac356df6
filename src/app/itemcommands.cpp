// The commands that change the packing list from the main window: Add Item,
// Edit Item, Remove Item, Select all, and edits made in the grid.
#include "app/itemcommands.h"
#include "app/actiontable.h"
#include "app/documentcommands.h"
#include "app/optimizecommands.h"
#include "app/packinglistmodel.h"
#include "app/windowservices.h"
#include "dialogs/additemform.h"
#include "model/container.h"
#include "model/containerops.h"
#include "model/document.h"
#include "settings/translation.h"
#include "view3d/loadview.h"
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

namespace {
// Whether the type chosen in the editor differs from the container.
bool DiffersFrom(const TContainer &c, const TContainerType &t) {
  return c.Width != t.Width || c.Height != t.Height || c.Length != t.Length || c.MaxLoad != t.MaxLoad ||
         c.TypeName != t.Description;
}

bool RunItemForm(TWindowServices &w) {
  TAddItemForm &form = w.ItemForm();
  if (w.RunItemDialog)
    return w.RunItemDialog(form);
  return form.exec() == QDialog::Accepted;
}

// The editor's type may be offered for the load's container.
void OfferChosenContainerType(TWindowServices &w) {
  TDocument &doc = w.Document();
  const TItemFields &f = w.ItemForm().Fields;
  if (!f.ChosenType || doc.Containers.Count() == 0 || !DiffersFrom(*doc.Containers[0], *f.ChosenType))
    return;
  if (w.Ask(QStringLiteral("Quolt!"),
            QStringLiteral("Switch container to a %1?").arg(f.ChosenType->Description))) {
    ApplyType(*doc.Containers[0], *f.ChosenType);
    w.LayOutContainers();
  }
}
} // namespace

void CommitGridEdit(TWindowServices &w) {
  QTreeView *grid = w.Grid();
  const QModelIndex index = grid->currentIndex();
  QWidget *editor = grid->indexWidget(index);
  if (!editor)
    return;
  QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(index);
  emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  // A new quantity is optimized by a posted call: run it now, so that the
  // edit is a step of its own before the command's.
  QCoreApplication::sendPostedEvents(w.Widget(), QEvent::MetaCall);
}

void EditAddBoxExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  // Ins while a cell is edited: what was typed there counts, whatever the dialog's answer.
  CommitGridEdit(w);
  w.ChangePlan(w.StepName("EditAddBox"), [&] {
    // Packages need a container to be created in; a new one has no name of
    // the user's yet, so the editor names its type.
    const bool newContainer = doc.Containers.Count() == 0;
    EnsureContainer(w);
    TAddItemForm &form = w.ItemForm();
    form.Fields.Prepare(doc.Containers[0], doc.PackingList.Count() % 5);
    if (newContainer)
      form.Fields.ContainerDescription.clear();
    if (RunItemForm(w)) {
      const TItemFields &f = form.Fields;
      auto *item = new TPackingListItem(&doc.PackingList);
      f.StoreInto(*item);
      for (TPackingListItem *other : doc.PackingList.List())
        for (TPackage *p : other->Items())
          p->SetSelected(false);
      for (int i = 0; i < f.Quantity; ++i)
        (new TPackage(item, doc.Containers[0]))->SetSelected(true);
      OfferChosenContainerType(w);
      w.StopLoadAnimation();
      w.SetModified();
      EditOptimizeExecute(w);
    } else {
      // Cancelled: the container made only for the editor goes again, so
      // the plan is as it was (no step, not modified).
      if (newContainer)
        doc.Containers.Clear();
      w.RefreshPanels();
    }
    w.HideProgress();
  });
}

void EditEditBoxExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  CommitGridEdit(w);
  w.ChangePlan(w.StepName("EditEditBox"), [&] {
    TPackingListItem *item = nullptr;
    for (TPackingListItem *i : doc.PackingList.List())
      if (i->AnySelected()) {
        item = i;
        break;
      }
    if (!item) {
      w.HideProgress();
      return;
    }
    EnsureContainer(w);
    TAddItemForm &form = w.ItemForm();
    form.Fields.Prepare(doc.Containers[0], 0);
    form.Fields.LoadItem(*item, true);
    // OK on the values as given changes nothing: not even a size rounded to
    // whole mm for showing is stored. Otherwise ChangePlan finds whether the
    // plan differs, and only then is it modified.
    const TItemFields given = form.Fields;
    bool optimize = false;
    if (RunItemForm(w) && !(form.Fields == given)) {
      w.StopLoadAnimation();
      const TItemFields &f = form.Fields;
      f.StoreInto(*item);
      OfferChosenContainerType(w);
      if (f.Quantity != item->Quantity()) {
        item->SetQuantity(f.Quantity);
        optimize = true;
      }
    }
    if (optimize)
      EditOptimizeExecute(w);
    w.RefreshPanels();
    w.RefreshScene(true, true);
    w.HideProgress();
  });
}

void EditRemoveBoxExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  QTreeView *grid = w.Grid();
  w.ChangePlan(w.StepName("EditRemoveBox"), [&] {
    // Delete inside a cell editor deletes a character, not the item.
    if (QWidget *editor = grid->indexWidget(grid->currentIndex()); editor && editor->isVisible())
      return;
    w.StopLoadAnimation();
    bool removed = false;
    const std::vector<TPackingListItem *> items = doc.PackingList.List();
    for (TPackingListItem *item : items)
      for (int i = item->Count() - 1; i >= 0; --i)
        if (item->Package(i)->Selected) {
          delete item->Package(i);
          removed = true;
        }
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if ((*it)->Count() == 0)
        delete *it;
    if (removed)
      w.SetModified();
    w.RefreshPanels();
    // What collided only with the removed packages is drawn normally again.
    w.RefreshScene(false, true);
  });
}

void EditSelectAllExecute(TWindowServices &w) {
  TDocument &doc = w.Document();
  for (TPackingListItem *item : doc.PackingList.List())
    for (TPackage *p : item->Items())
      p->SetSelected(true);
  w.RefreshPanels();
}

void OnGridEdited(TWindowServices &w, bool quantityChanged) {
  if (quantityChanged) {
    // Optimized once the edit has ended (posted, like the grid's own message);
    // the edit and its optimizing are one step.
    QTimer::singleShot(0, w.Widget(), [&w] {
      w.ContinuePlanChange([&w] { EditOptimizeExecute(w); });
      w.FinishPlanChange(Text(1104));
    });
    return;
  }
  // Sizes change in place: positions stay, new overlaps show as collisions.
  w.RefreshPanels();
  w.RefreshScene(false, true);
  w.FinishPlanChange(Text(1104));
}

const std::vector<TCommand> &ItemCommands() {
  using W = TWindowServices;
  using namespace CommandEnabled;
  static const std::vector<TCommand> rows = {
      {"EditAddBox", "Add Item", 1110, "Ins", 1100, 0, [](W &w, bool) { EditAddBoxExecute(w); }, InView},
      {"EditEditBox", "Edit Item", 1111, "Ctrl+Return", 1100, 0, [](W &w, bool) { EditEditBoxExecute(w); },
       SelectedInView},
      {"EditRemoveBox", "Remove Item", 1112, "Del", 1100, kSeparatorAfter,
       [](W &w, bool) { EditRemoveBoxExecute(w); }, SelectedInView},
      {"EditSelectAll", "Select all", 1130, "Ctrl+A", 1100, 0, [](W &w, bool) { EditSelectAllExecute(w); },
       nullptr},
  };
  return rows;
}
