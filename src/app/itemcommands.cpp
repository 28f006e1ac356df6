// The commands that change the packing list from the main window: Add Item,
// Edit Item, Remove Item, Select all, and edits made in the grid.
#include "app/mainwindow.h"
#include "app/packinglistmodel.h"
#include "dialogs/additemform.h"
#include "model/container.h"
#include "model/containerops.h"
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
} // namespace

TAddItemForm &TForm1::ItemForm() {
  if (!m_itemForm)
    m_itemForm = std::make_unique<TAddItemForm>(this);
  return *m_itemForm;
}

bool TForm1::RunItemForm() {
  TAddItemForm &form = ItemForm();
  if (RunItemDialog)
    return RunItemDialog(form);
  return form.exec() == QDialog::Accepted;
}

bool TForm1::Ask(const QString &caption, const QString &text) {
  if (AskQuestion)
    return AskQuestion(caption, text);
  return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::OfferChosenContainerType() {
  const TItemFields &f = ItemForm().Fields;
  if (!f.ChosenType || m_doc.Containers.Count() == 0 || !DiffersFrom(*m_doc.Containers[0], *f.ChosenType))
    return;
  if (Ask(QStringLiteral("Quolt!"),
          QStringLiteral("Switch container to a %1?").arg(f.ChosenType->Description))) {
    ApplyType(*m_doc.Containers[0], *f.ChosenType);
    LayOutContainers();
  }
}

void TForm1::CommitGridEdit() {
  const QModelIndex index = m_grid->currentIndex();
  QWidget *editor = m_grid->indexWidget(index);
  if (!editor)
    return;
  QAbstractItemDelegate *delegate = m_grid->itemDelegateForIndex(index);
  emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  // A new quantity is optimized by a posted call: run it now, so that the
  // edit is a step of its own before the command's.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TForm1::EditAddBoxExecute() {
  // Ins while a cell is edited: what was typed there counts, whatever the dialog's answer.
  CommitGridEdit();
  ChangePlan(StepName("EditAddBox"), [&] {
    // Packages need a container to be created in; a new one has no name of
    // the user's yet, so the editor names its type.
    const bool newContainer = m_doc.Containers.Count() == 0;
    EnsureContainer();
    TAddItemForm &form = ItemForm();
    form.Fields.Prepare(m_doc.Containers[0], m_doc.PackingList.Count() % 5);
    if (newContainer)
      form.Fields.ContainerDescription.clear();
    if (RunItemForm()) {
      const TItemFields &f = form.Fields;
      auto *item = new TPackingListItem(&m_doc.PackingList);
      f.StoreInto(*item);
      for (TPackingListItem *other : m_doc.PackingList.List())
        for (TPackage *p : other->Items())
          p->SetSelected(false);
      for (int i = 0; i < f.Quantity; ++i)
        (new TPackage(item, m_doc.Containers[0]))->SetSelected(true);
      OfferChosenContainerType();
      StopLoadAnimation();
      SetModified();
      EditOptimizeExecute();
    } else {
      // Cancelled: the container made only for the editor goes again, so
      // the plan is as it was (no step, not modified).
      if (newContainer)
        m_doc.Containers.Clear();
      RefreshPanels();
    }
    HideProgress();
  });
}

void TForm1::EditEditBoxExecute() {
  CommitGridEdit();
  ChangePlan(StepName("EditEditBox"), [&] {
    TPackingListItem *item = nullptr;
    for (TPackingListItem *i : m_doc.PackingList.List())
      if (i->AnySelected()) {
        item = i;
        break;
      }
    if (!item) {
      HideProgress();
      return;
    }
    EnsureContainer();
    TAddItemForm &form = ItemForm();
    form.Fields.Prepare(m_doc.Containers[0], 0);
    form.Fields.LoadItem(*item, true);
    // OK on the values as given changes nothing: not even a size rounded to
    // whole mm for showing is stored. Otherwise ChangePlan finds whether the
    // plan differs, and only then is it modified.
    const TItemFields given = form.Fields;
    bool optimize = false;
    if (RunItemForm() && !(form.Fields == given)) {
      StopLoadAnimation();
      const TItemFields &f = form.Fields;
      f.StoreInto(*item);
      OfferChosenContainerType();
      if (f.Quantity != item->Quantity()) {
        item->SetQuantity(f.Quantity);
        optimize = true;
      }
    }
    if (optimize)
      EditOptimizeExecute();
    RefreshPanels();
    RefreshScene(true, true);
    HideProgress();
  });
}

void TForm1::EditRemoveBoxExecute() {
  ChangePlan(StepName("EditRemoveBox"), [&] {
    // Delete inside a cell editor deletes a character, not the item.
    if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex()); editor && editor->isVisible())
      return;
    StopLoadAnimation();
    bool removed = false;
    const std::vector<TPackingListItem *> items = m_doc.PackingList.List();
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
      SetModified();
    RefreshPanels();
    // What collided only with the removed packages is drawn normally again.
    RefreshScene(false, true);
  });
}

void TForm1::EditSelectAllExecute() {
  for (TPackingListItem *item : m_doc.PackingList.List())
    for (TPackage *p : item->Items())
      p->SetSelected(true);
  RefreshPanels();
}

void TForm1::OnGridEdited(TPackingListItem *, int, bool quantityChanged) {
  if (quantityChanged) {
    // Optimized once the edit has ended (posted, like the grid's own message);
    // the edit and its optimizing are one step.
    QTimer::singleShot(0, this, [this] {
      ContinuePlanChange([this] { EditOptimizeExecute(); });
      FinishPlanChange(Text(1104));
    });
    return;
  }
  // Sizes change in place: positions stay, new overlaps show as collisions.
  RefreshPanels();
  RefreshScene(false, true);
  FinishPlanChange(Text(1104));
}
