#include "dialogs/ruleslistform.h"
#include "settings/translation.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <map>

namespace {
constexpr int EntryRole = Qt::UserRole + 1; // the entry's index; -1 on a group row
}

TRulesListForm::TRulesListForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RulesList"));
  auto *layout = new QVBoxLayout(this);
  m_filter = new QLineEdit(this);
  m_filter->setObjectName(QStringLiteral("RulesFilter"));
  m_filter->setClearButtonEnabled(true);
  layout->addWidget(m_filter);
  m_model = new QStandardItemModel(this);
  m_proxy = new QSortFilterProxyModel(this);
  m_proxy->setSourceModel(m_model);
  m_proxy->setRecursiveFilteringEnabled(true); // a group stays while one of its lines matches
  m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  m_proxy->setFilterKeyColumn(-1);
  m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  m_proxy->setSortRole(Qt::UserRole + 2);
  m_tree = new QTreeView(this);
  m_tree->setObjectName(QStringLiteral("RulesTree"));
  m_tree->setModel(m_proxy);
  m_tree->setSortingEnabled(true);
  m_tree->sortByColumn(0, Qt::AscendingOrder);
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setUniformRowHeights(true);
  m_tree->header()->setStretchLastSection(false);
  layout->addWidget(m_tree, 1);
  connect(m_filter, &QLineEdit::textChanged, m_proxy, [this](const QString &text) {
    m_proxy->setFilterFixedString(text);
    m_tree->expandAll();
  });
  connect(m_tree, &QTreeView::activated, this, &TRulesListForm::Choose);
  connect(m_tree, &QTreeView::clicked, this, &TRulesListForm::Choose);
  resize(760, 420);
}

void TRulesListForm::ShowEntries(const std::vector<TRuleEntry> &entries) {
  // Every check after a change asks again: a list that did not change keeps
  // the user's place in it.
  QStringList shown{Text(5170)};
  for (const TRuleEntry &e : entries)
    shown << e.Text;
  if (shown == m_shown)
    return;
  m_shown = shown;
  setWindowTitle(Text(5170));
  m_filter->setPlaceholderText(Text(5171));
  m_model->clear();
  m_model->setHorizontalHeaderLabels({Text(5172), Text(5173), Text(5174)});
  m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch); // the columns exist only now
  // Groups in the order of the rules; lines in the order of the check until
  // the user sorts them.
  std::map<int, QStandardItem *> groups;
  std::map<int, int> counts;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TRuleEntry &e = entries[i];
    const int rule = static_cast<int>(e.Rule);
    QStandardItem *&group = groups[rule];
    if (!group) {
      group = new QStandardItem;
      group->setData(-1, EntryRole);
      group->setData(rule, Qt::UserRole + 2);
      m_model->appendRow({group, new QStandardItem, new QStandardItem});
    }
    ++counts[rule];
    auto *text = new QStandardItem(e.Text);
    text->setToolTip(e.Text); // a long line is cut in its column
    text->setData(static_cast<int>(i), EntryRole);
    text->setData(static_cast<int>(i), Qt::UserRole + 2);
    auto *container = new QStandardItem(e.Container >= 0 ? QString::number(e.Container + 1) : QString());
    container->setData(e.Container, Qt::UserRole + 2);
    auto *kind = new QStandardItem(SeverityLabel(e.Severity));
    kind->setData(static_cast<int>(e.Severity), Qt::UserRole + 2);
    group->appendRow({text, container, kind});
  }
  for (const auto &[rule, group] : groups)
    group->setText(QStringLiteral("%1 (%2)").arg(RuleTitle(static_cast<TPlanRule>(rule))).arg(counts[rule]));
  m_tree->expandAll();
  m_tree->resizeColumnToContents(1);
  m_tree->resizeColumnToContents(2);
}

int TRulesListForm::VisibleLines() const {
  int lines = 0;
  for (int g = 0; g < m_proxy->rowCount(); ++g)
    lines += m_proxy->rowCount(m_proxy->index(g, 0));
  return lines;
}

void TRulesListForm::Choose(const QModelIndex &index) {
  const int entry = m_proxy->index(index.row(), 0, index.parent()).data(EntryRole).toInt();
  if (entry >= 0 && EntryChosen)
    EntryChosen(entry);
}
