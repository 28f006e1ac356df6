#include "dialogs/selectpackagetypeform.h"
#include "model/packinglist.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/units.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ItemRole = Qt::UserRole + 1;
}

TSelectPackageTypeForm::TSelectPackageTypeForm(TPackingList &library, QWidget *parent)
    : QDialog(parent), m_library(library) {
  setObjectName(QStringLiteral("SelectPackageTypeForm"));
  setWindowTitle(Text(5090));
  setProperty("tag", 5090);
  resize(510, 283);
  m_grid = new QTreeWidget(this);
  m_grid->setObjectName(QStringLiteral("VirtualStringTree1"));
  m_grid->setProperty("tag", 5000);
  m_grid->setRootIsDecorated(false);
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setColumnCount(6);
  m_grid->setHeaderLabels({QString(), Text(5003), Text(5004), Text(5005), Text(5006), Text(5007)});
  m_grid->setProperty("headerTags", QVariantList{0, 5003, 5004, 5005, 5006, 5007});
  const int widths[] = {20, 100, 60, 60, 60, 60};
  for (int i = 0; i < 6; ++i)
    m_grid->setColumnWidth(i, widths[i]);
  m_ok = new QPushButton(Text(3000), this);
  m_ok->setObjectName(QStringLiteral("okbutton"));
  m_ok->setProperty("tag", 3000);
  m_ok->setDefault(true);
  m_cancel = new QPushButton(Text(3001), this);
  m_cancel->setObjectName(QStringLiteral("CancelButton"));
  m_cancel->setProperty("tag", 3001);
  m_remove = new QPushButton(QStringLiteral("Delete"), this);
  m_remove->setObjectName(QStringLiteral("RemoveButton"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(m_remove);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_remove, &QPushButton::clicked, this, &TSelectPackageTypeForm::DeleteSelected);
  connect(m_grid, &QTreeWidget::itemSelectionChanged, this, &TSelectPackageTypeForm::UpdateButtons);
  connect(m_grid, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateButtons();
    if (m_ok->isEnabled())
      m_ok->click();
  });
  TranslateForm(this);
}

void TSelectPackageTypeForm::Reload() {
  ChosenPackageType = nullptr;
  m_grid->clear();
  for (TPackingListItem *type : m_library.List()) {
    auto *row = new QTreeWidgetItem(m_grid);
    row->setData(0, ItemRole, QVariant::fromValue(static_cast<void *>(type)));
    row->setText(1, type->Description);
    row->setText(2, FormatLengthCurrent(true, type->Width));
    row->setText(3, FormatLengthCurrent(true, type->Depth));
    row->setText(4, FormatLengthCurrent(true, type->Height));
    row->setText(5, FormatWeightCurrent(true, type->Weight));
    for (int c = 2; c <= 5; ++c)
      row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  if (m_grid->topLevelItemCount() > 0)
    m_grid->topLevelItem(0)->setSelected(true);
  UpdateButtons();
}

void TSelectPackageTypeForm::UpdateButtons() {
  const int selected = static_cast<int>(m_grid->selectedItems().size());
  m_ok->setEnabled(selected == 1);
  m_remove->setEnabled(selected >= 1);
}

void TSelectPackageTypeForm::accept() {
  // OK without exactly one type (Enter on an empty list) acts as Cancel.
  const QList<QTreeWidgetItem *> selected = m_grid->selectedItems();
  auto *type = selected.size() == 1
                   ? static_cast<TPackingListItem *>(selected[0]->data(0, ItemRole).value<void *>())
                   : nullptr;
  ChosenPackageType = type && m_library.IndexOf(type) >= 0 ? type : nullptr;
  if (!ChosenPackageType) {
    reject();
    return;
  }
  QDialog::accept();
}

void TSelectPackageTypeForm::DeleteSelected() {
  ChosenPackageType = nullptr;
  const QList<QTreeWidgetItem *> selected = m_grid->selectedItems();
  for (QTreeWidgetItem *row : selected) {
    auto *type = static_cast<TPackingListItem *>(row->data(0, ItemRole).value<void *>());
    if (m_library.IndexOf(type) >= 0)
      delete type; // leaves the library
    delete row;
  }
  UpdateButtons();
}
