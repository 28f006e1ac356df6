#include "dialogs/containerselectionform.h"
#include "dialogs/definecontainertypeform.h"
#include "dialogs/linklabel.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/units.h"
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int TypeRole = Qt::UserRole + 1;  // a type node's TContainerType*
constexpr int GroupRole = Qt::UserRole + 2; // a group node's name

int Lerp(int a, int b, int t) {
  return ((8 - t) * a + t * b) / 8;
}

TContainerType *TypeOf(const QTreeWidgetItem *node) {
  return static_cast<TContainerType *>(node->data(0, TypeRole).value<void *>());
}
} // namespace

TLinkLabel *TContainerSelectionForm::Link(const char *name, int tag, const char *text, QWidget *parent) {
  auto *link = new TLinkLabel(Text(tag).isEmpty() ? QString::fromLatin1(text) : Text(tag), parent);
  link->setObjectName(QLatin1String(name));
  link->setProperty("tag", tag);
  return link;
}

TContainerSelectionForm::TContainerSelectionForm(TDocument &document, QWidget *parent)
    : QDialog(parent), m_doc(document), m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("ContainerSelectionForm"));
  setWindowTitle(QStringLiteral("Containers"));
  resize(706, 352);
  auto *outer = new QHBoxLayout(this);
  // The explorer bar: two groups of links whose places slide between the views.
  auto *bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("ExplorerBar"));
  bar->setFixedWidth(225);
  outer->addWidget(bar);
  m_loadGroup = new QWidget(bar);
  m_loadGroup->setObjectName(QStringLiteral("LoadGroup"));
  m_loadGroup->setFixedWidth(220);
  auto *loadTitle = new QLabel(Text(5205), m_loadGroup);
  loadTitle->setProperty("tag", 5205);
  loadTitle->move(4, 4);
  TLinkLabel *loadView = Link("LoadView", 3200, "View current Load", m_loadGroup);
  TLinkLabel *loadAdd = Link("LoadAdd", 3201, "Add Container", m_loadGroup);
  TLinkLabel *loadRemove = Link("LoadRemoveContainer", 3202, "Remove Container", m_loadGroup);
  TLinkLabel *loadOptimize = Link("LoadOptimize", 3205, "Find best selection of containers", m_loadGroup);
  loadOptimize->hide();
  loadView->move(12, 30);
  loadAdd->move(12, 30);
  loadRemove->move(12, 50);
  m_libGroup = new QWidget(bar);
  m_libGroup->setObjectName(QStringLiteral("LibGroup"));
  m_libGroup->setFixedWidth(220);
  auto *libTitle = new QLabel(Text(5305), m_libGroup);
  libTitle->setProperty("tag", 5305);
  libTitle->move(4, 4);
  TLinkLabel *libView = Link("LibView", 3300, "View Container Library", m_libGroup);
  libView->move(12, 30);
  const struct {
    const char *name;
    int tag;
    const char *text;
    void (TContainerSelectionForm::*run)();
  } libLinks[] = {
      {"LibAddType", 3301, "Define a new Container Type", &TContainerSelectionForm::DefineType},
      {"LibDeleteType", 3302, "Delete Container Type", &TContainerSelectionForm::DeleteTypes},
      {"LibEditType", 3306, "Edit Container Type(s)", &TContainerSelectionForm::EditType},
      {"LibImport", 3303, "Import Container Type(s)", &TContainerSelectionForm::ImportTypes},
      {"LibExport", 3304, "Export Container Type(s)", &TContainerSelectionForm::ExportTypes},
      {"LibResetToFactory", 3305, "Reset to factory standards", &TContainerSelectionForm::ResetToFactory}};
  for (const auto &l : libLinks) {
    TLinkLabel *link = Link(l.name, l.tag, l.text, m_libGroup);
    connect(link, &TLinkLabel::clicked, this, l.run);
  }
  connect(loadView, &TLinkLabel::clicked, this, &TContainerSelectionForm::ShowLoad);
  connect(loadAdd, &TLinkLabel::clicked, this, &TContainerSelectionForm::AddContainer);
  connect(loadRemove, &TLinkLabel::clicked, this, &TContainerSelectionForm::RemoveContainer);
  connect(libView, &TLinkLabel::clicked, this, &TContainerSelectionForm::ShowLibrary);

  auto *right = new QVBoxLayout;
  outer->addLayout(right, 1);
  m_panelLoad = new QWidget(this);
  m_panelLoad->setObjectName(QStringLiteral("PanelLoad"));
  auto *loadLayout = new QVBoxLayout(m_panelLoad);
  auto *loadHeader = new QLabel(Text(5200), m_panelLoad);
  loadHeader->setProperty("tag", 5200);
  QFont bold = loadHeader->font();
  bold.setBold(true);
  loadHeader->setFont(bold);
  loadLayout->addWidget(loadHeader);
  auto *columns = new QHBoxLayout;
  for (int tag : {5210, 5211}) {
    auto *caption = new QLabel(Text(tag), m_panelLoad);
    caption->setProperty("tag", tag);
    columns->addWidget(caption);
  }
  loadLayout->addLayout(columns);
  auto *scroll = new QScrollArea(m_panelLoad);
  scroll->setWidgetResizable(true);
  m_rowsHost = new QWidget(scroll);
  m_rows = new QVBoxLayout(m_rowsHost);
  m_rows->addStretch();
  scroll->setWidget(m_rowsHost);
  loadLayout->addWidget(scroll);
  right->addWidget(m_panelLoad);

  m_panelLibrary = new QWidget(this);
  m_panelLibrary->setObjectName(QStringLiteral("PanelLibrary"));
  auto *libLayout = new QVBoxLayout(m_panelLibrary);
  auto *libHeader = new QLabel(Text(5300), m_panelLibrary);
  libHeader->setProperty("tag", 5300);
  libHeader->setFont(bold);
  libLayout->addWidget(libHeader);
  m_tree = new QTreeWidget(m_panelLibrary);
  m_tree->setObjectName(QStringLiteral("ContainerTypeList"));
  m_tree->setColumnCount(5);
  m_tree->setHeaderLabels({Text(5310), Text(5311), Text(5312), Text(5313), Text(5314)});
  m_tree->setProperty("headerTags", QVariantList{5310, 5311, 5312, 5313, 5314});
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  m_tree->setColumnWidth(0, 200);
  libLayout->addWidget(m_tree);
  right->addWidget(m_panelLibrary);
  m_panelLibrary->hide();
  connect(m_tree, &QTreeWidget::itemChanged, this, &TContainerSelectionForm::OnTreeEdit);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  auto *close = new QPushButton(Text(3002), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setProperty("tag", 3002);
  close->setDefault(true);
  buttons->addWidget(close);
  right->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  m_timer->setInterval(50);
  connect(m_timer, &QTimer::timeout, this, &TContainerSelectionForm::AnimationTick);
  TranslateForm(this);
  ApplyLayout();
  RebuildRows();
}

void TContainerSelectionForm::showEvent(QShowEvent *event) {
  m_step = m_target = 0;
  m_panelLibrary->hide();
  m_panelLoad->show();
  ApplyLayout();
  m_timer->stop();
  RebuildRows();
  QDialog::showEvent(event);
}

bool TContainerSelectionForm::Message(int id, bool question) {
  if (ShowMessage)
    return ShowMessage(id, question);
  if (question)
    return QMessageBox::question(this, QStringLiteral("Quolt!"), Text(id)) == QMessageBox::Yes;
  QMessageBox::information(this, QStringLiteral("Quolt!"), Text(id));
  return false;
}

QLineEdit *TContainerSelectionForm::RowEdit(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowEdits.size()) ? m_rowEdits[static_cast<std::size_t>(row)]
                                                               : nullptr;
}

QComboBox *TContainerSelectionForm::RowCombo(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowCombos.size()) ? m_rowCombos[static_cast<std::size_t>(row)]
                                                                : nullptr;
}

void TContainerSelectionForm::RebuildRows() {
  m_refreshing = true;
  const TContainers &containers = m_doc.Containers;
  while (static_cast<int>(m_rowEdits.size()) > containers.Count()) {
    delete m_rowEdits.back()->parentWidget();
    m_rowEdits.pop_back();
    m_rowCombos.pop_back();
  }
  const TContainerTypes &types = Libraries().ContainerTypes;
  for (int b = 0; b < containers.Count(); ++b) {
    if (b >= static_cast<int>(m_rowEdits.size())) {
      auto *row = new QWidget(m_rowsHost);
      auto *layout = new QHBoxLayout(row);
      layout->setContentsMargins(0, 0, 0, 0);
      auto *edit = new QLineEdit(row);
      edit->setObjectName(QStringLiteral("RowEdit%1").arg(b));
      edit->setFixedWidth(190);
      auto *combo = new QComboBox(row);
      combo->setObjectName(QStringLiteral("RowCombo%1").arg(b));
      combo->setFixedWidth(200);
      layout->addWidget(edit);
      layout->addWidget(combo);
      layout->addStretch();
      m_rows->insertWidget(b, row);
      edit->installEventFilter(this);
      combo->installEventFilter(this);
      connect(edit, &QLineEdit::textEdited, this, [this, b](const QString &text) {
        if (m_refreshing || b >= m_doc.Containers.Count())
          return;
        FocusedRow = b;
        m_doc.Containers[b]->Description = text;
        m_doc.Modified = true;
      });
      connect(edit, &QLineEdit::selectionChanged, this, [this, b] { FocusedRow = b; });
      connect(combo, &QComboBox::activated, this, [this, b](int index) {
        if (m_refreshing || b >= m_doc.Containers.Count())
          return;
        FocusedRow = b;
        auto *type = static_cast<TContainerType *>(RowCombo(b)->itemData(index).value<void *>());
        if (Libraries().ContainerTypes.IndexOf(type) < 0)
          return;
        ApplyType(*m_doc.Containers[b], *type); // the container keeps its own description
        m_doc.Modified = true;
        RebuildRows();
      });
      m_rowEdits.push_back(edit);
      m_rowCombos.push_back(combo);
    }
    QComboBox *combo = m_rowCombos[static_cast<std::size_t>(b)];
    combo->clear();
    for (int i = 0; i < types.Count(); ++i)
      combo->addItem(types[i]->Description, QVariant::fromValue(static_cast<void *>(types[i])));
    const TContainer &c = *containers[b];
    if (m_rowEdits[static_cast<std::size_t>(b)]->text() != c.Description)
      m_rowEdits[static_cast<std::size_t>(b)]->setText(c.Description);
    combo->setCurrentIndex(combo->findText(c.TypeName, Qt::MatchExactly));
  }
  m_refreshing = false;
}

bool TContainerSelectionForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusIn)
    for (int b = 0; b < static_cast<int>(m_rowEdits.size()); ++b)
      if (watched == m_rowEdits[static_cast<std::size_t>(b)] ||
          watched == m_rowCombos[static_cast<std::size_t>(b)])
        FocusedRow = b;
  return QDialog::eventFilter(watched, event);
}

void TContainerSelectionForm::AddContainer() {
  ::AddContainer(m_doc.Containers, Libraries().ContainerTypes, QString());
  m_doc.Modified = true;
  RebuildRows();
}

void TContainerSelectionForm::RemoveContainer() {
  for (int b = 0; b < static_cast<int>(m_rowEdits.size()); ++b)
    if (m_rowEdits[static_cast<std::size_t>(b)]->hasFocus() ||
        m_rowCombos[static_cast<std::size_t>(b)]->hasFocus())
      FocusedRow = b;
  if (FocusedRow < 0 || FocusedRow >= m_doc.Containers.Count()) {
    Message(7000, false);
  } else if (m_doc.Containers.Count() < 2) {
    Message(7001, false);
  } else {
    ::RemoveContainer(m_doc.Containers, m_doc.PackingList, m_doc.Containers[FocusedRow]);
    m_doc.Modified = true;
  }
  RebuildRows();
}

void TContainerSelectionForm::ShowLibrary() {
  m_panelLoad->hide();
  m_panelLibrary->show();
  m_target = 8;
  m_timer->start();
  RebuildTree();
}

void TContainerSelectionForm::ShowLoad() {
  m_panelLibrary->hide();
  m_panelLoad->show();
  m_target = 0;
  m_timer->start();
  RebuildRows();
}

void TContainerSelectionForm::AnimationTick() {
  ApplyLayout();
  if (m_step < m_target)
    ++m_step;
  else if (m_step > m_target)
    --m_step;
  if (m_step == m_target) {
    ApplyLayout();
    m_timer->stop();
  }
}

void TContainerSelectionForm::ApplyLayout() {
  const int t = m_step;
  m_loadGroup->setGeometry(0, 0, 220, Lerp(81, 57, t));
  m_libGroup->setGeometry(0, Lerp(100, 75, t), 220, Lerp(77, 157, t));
  const struct {
    const char *name;
    int from, to;
  } tops[] = {{"LibAddType", 52, 32}, {"LibDeleteType", 72, 52}, {"LibEditType", 92, 72},
              {"LibImport", 112, 92}, {"LibExport", 132, 112},   {"LibResetToFactory", 152, 132}};
  for (const auto &l : tops)
    m_libGroup->findChild<QWidget *>(QLatin1String(l.name))->move(12, Lerp(l.from, l.to, t));
  for (const char *name : {"LibEditType", "LibDeleteType", "LibImport", "LibExport", "LibResetToFactory"})
    m_libGroup->findChild<QWidget *>(QLatin1String(name))->setVisible(t == 8);
  m_loadGroup->findChild<QWidget *>(QStringLiteral("LoadView"))->setVisible(t == 8);
  for (QWidget *w : {m_loadGroup->findChild<QWidget *>(QStringLiteral("LoadRemoveContainer")),
                     m_libGroup->findChild<QWidget *>(QStringLiteral("LibView")),
                     m_loadGroup->findChild<QWidget *>(QStringLiteral("LoadAdd"))})
    w->setVisible(t == 0);
}

void TContainerSelectionForm::RebuildTree() {
  m_refreshing = true;
  m_tree->clear();
  const TContainerTypes &types = Libraries().ContainerTypes;
  std::vector<QTreeWidgetItem *> groups;
  for (int i = 0; i < types.Count(); ++i) {
    TContainerType *type = types[i];
    auto it = std::find_if(groups.begin(), groups.end(), [type](QTreeWidgetItem *g) {
      return g->data(0, GroupRole).toString() == type->Group;
    });
    QTreeWidgetItem *group = it != groups.end() ? *it : nullptr;
    if (!group) {
      group = new QTreeWidgetItem(m_tree, {GroupCaption(type->Group)}); // the name itself is GroupRole
      group->setData(0, GroupRole, type->Group);
      group->setFlags(group->flags() | Qt::ItemIsEditable);
      groups.push_back(group);
    }
    auto *node = new QTreeWidgetItem(group, {type->Description, FormatLengthCurrent(true, type->Width),
                                             FormatLengthCurrent(true, type->Length),
                                             FormatLengthCurrent(true, type->Height),
                                             FormatWeightCurrent(true, type->MaxLoad)});
    node->setData(0, TypeRole, QVariant::fromValue(static_cast<void *>(type)));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
  }
  m_tree->expandAll();
  m_refreshing = false;
}

void TContainerSelectionForm::OnTreeEdit(QTreeWidgetItem *node, int column) {
  if (m_refreshing)
    return;
  const QString text = node->text(column);
  if (TContainerType *type = TypeOf(node)) {
    if (Libraries().ContainerTypes.IndexOf(type) < 0)
      return;
    switch (column) {
    case 0: type->Description = text.trimmed(); break;
    case 1: type->Width = ParseLength(text, type->Width); break;
    case 2: type->Length = ParseLength(text, type->Length); break;
    case 3: type->Height = ParseLength(text, type->Height); break;
    case 4: type->MaxLoad = ParseWeight(text, type->MaxLoad); break;
    default: break;
    }
  } else if (column == 0) {
    const QString old = node->data(0, GroupRole).toString();
    const TContainerTypes &types = Libraries().ContainerTypes;
    for (int i = 0; i < types.Count(); ++i)
      if (types[i]->Group == old)
        types[i]->Group = text;
  } else {
    return;
  }
  // Rebuilt later: the tree is inside its own change signal here.
  QTimer::singleShot(0, this, [this] {
    RebuildTree();
    RebuildRows();
  });
}

std::vector<TContainerType *> TContainerSelectionForm::SelectedTypes() const {
  std::vector<TContainerType *> chosen;
  const auto add = [&chosen](TContainerType *t) {
    if (t && std::find(chosen.begin(), chosen.end(), t) == chosen.end())
      chosen.push_back(t);
  };
  const TContainerTypes &types = Libraries().ContainerTypes;
  for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem *group = m_tree->topLevelItem(g);
    if (group->isSelected()) {
      const QString name = group->data(0, GroupRole).toString();
      for (int i = types.Count() - 1; i >= 0; --i)
        if (types[i]->Group == name)
          add(types[i]);
    } else {
      for (int k = 0; k < group->childCount(); ++k)
        if (group->child(k)->isSelected() && types.IndexOf(TypeOf(group->child(k))) >= 0)
          add(TypeOf(group->child(k)));
    }
  }
  return chosen;
}

void TContainerSelectionForm::DefineType() {
  auto type = std::make_unique<TContainerType>(QStringLiteral("user defined"), QStringLiteral("new type"), 0,
                                               0, 0, 0);
  const bool ok =
      RunTypeEditor ? RunTypeEditor(*type) : TDefineContainerTypeForm(*type, this).exec() == Accepted;
  if (ok)
    Libraries().ContainerTypes.Add(std::move(type));
  RebuildTree();
  RebuildRows();
}

void TContainerSelectionForm::EditType() {
  QTreeWidgetItem *node = m_tree->currentItem();
  if (!node) {
    Message(7007, false);
    return;
  }
  if (TContainerType *type = TypeOf(node); type && Libraries().ContainerTypes.IndexOf(type) >= 0) {
    if (RunTypeEditor)
      RunTypeEditor(*type);
    else
      TDefineContainerTypeForm(*type, this).exec();
  }
  RebuildTree();
  RebuildRows();
}

void TContainerSelectionForm::DeleteTypes() {
  const std::vector<TContainerType *> chosen = SelectedTypes();
  if (chosen.empty()) {
    Message(7002, false);
    return;
  }
  if (!Message(chosen.size() == 1 ? 7003 : 7004, true))
    return;
  // The views let go of the types before they are destroyed.
  m_tree->clear();
  for (QComboBox *combo : m_rowCombos)
    combo->clear();
  TContainerTypes &types = Libraries().ContainerTypes;
  for (TContainerType *t : chosen)
    if (const int i = types.IndexOf(t); i >= 0)
      types.Delete(i);
  RebuildTree();
  RebuildRows();
}

void TContainerSelectionForm::ImportTypes() {
  const QString file =
      ChooseImportFile
          ? ChooseImportFile()
          : QFileDialog::getOpenFileName(this, QString(), QString(),
                                         QStringLiteral("Container Type Files (*.containertypes)"));
  if (file.isEmpty())
    return;
  // Only the file's container types: containers or items in it must not
  // change the open load.
  TDocument scratch;
  TLibraries read;
  try {
    ImportContainerTypes(file, scratch, read);
  } catch (const EQuoltError &e) {
    if (ShowError)
      ShowError(e.Message());
    else
      QMessageBox::warning(this, QStringLiteral("Quolt!"), e.Message());
  }
  TContainerTypes &types = Libraries().ContainerTypes;
  TContainerTypeKeys keys(types);
  for (int i = 0; i < read.ContainerTypes.Count(); ++i)
    if (keys.Insert(*read.ContainerTypes[i]))
      types.Add(std::make_unique<TContainerType>(*read.ContainerTypes[i]));
  RebuildTree();
  RebuildRows();
}

void TContainerSelectionForm::ExportTypes() {
  const std::vector<TContainerType *> chosen = SelectedTypes();
  if (chosen.empty()) {
    Message(7005, false);
    return;
  }
  QString file =
      ChooseExportFile
          ? ChooseExportFile()
          : QFileDialog::getSaveFileName(this, QString(), QString(),
                                         QStringLiteral("Quolt! Container Type File (*.containertypes)"));
  if (file.isEmpty())
    return;
  if (QFileInfo(file).suffix().isEmpty())
    file += QStringLiteral(".containertypes");
  try {
    ExportContainerTypes(file, Libraries(), QList<const TContainerType *>(chosen.begin(), chosen.end()));
  } catch (const EQuoltError &e) {
    if (ShowError)
      ShowError(e.Message());
    else
      QMessageBox::warning(this, QStringLiteral("Quolt!"), e.Message());
  }
  RebuildTree();
  RebuildRows();
}

void TContainerSelectionForm::ResetToFactory() {
  if (!Message(7006, true))
    return;
  m_tree->clear();
  for (QComboBox *combo : m_rowCombos)
    combo->clear();
  ResetContainerTypes(Libraries());
  RebuildTree();
  RebuildRows();
}
