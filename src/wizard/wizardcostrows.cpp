/*
 * Lets the user enter costs per container type and shows the totals as they type. SetRows builds
 * the grid and connects each editor to Recompute, which finds the editors and results of its row
 * again by object name. The names are therefore the only link between the two methods and must
 * stay unique within the widget. Parsing, sums and number formats come from the wizard's fit
 * functions.
 */
#include "wizard/wizardcostrows.h"
#include "settings/translation.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TWizardCostRows::TWizardCostRows(bool containers, QWidget *parent)
    : QWidget(parent), m_containers(containers), m_grid(new QGridLayout(this)) {
  m_grid->setContentsMargins(5, 4, 5, 4);
  m_grid->setHorizontalSpacing(10);
  m_grid->setColumnStretch(0, 1);
}

void TWizardCostRows::SetRows(const std::vector<TWizardRow> &rows) {
  // takeAt only detaches an item, so its widget has to be deleted as well. Old widgets left behind
  // would also carry the same names as new ones, and findChild could return them.
  while (QLayoutItem *item = m_grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Column captions over the editors and results.
  int column = 2;
  // Columns 0 and 1 hold the description and the count. The captions must follow the order in
  // which the cells are added below: two for containers, four otherwise.
  for (int tag : m_containers ? std::vector<int>{9420, 9421} : std::vector<int>{9720, 9721, 9722, 9723}) {
    auto *caption = new QLabel(Text(tag), this);
    caption->setProperty("tag", tag);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_grid->addWidget(caption, 0, column++);
  }
  int line = 1;
  for (int i = 0; i < int(rows.size()); ++i) {
    const TWizardRow &r = rows[std::size_t(i)];
    if (r.Count <= 0) // also "too many to count"
      continue;
    auto makeEdit = [&](const char *name) {
      auto *edit = new QLineEdit(this);
      edit->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
      edit->setFixedWidth(80);
      edit->setAlignment(Qt::AlignRight);
      // The index and count are copied because the handler runs long after the loop and the
      // caller's rows may be gone.
      connect(edit, &QLineEdit::textChanged, this, [this, i, count = r.Count] { Recompute(i, count); });
      return edit;
    };
    auto makeResult = [&](const char *name) {
      auto *label = new QLabel(QStringLiteral("?"), this);
      label->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      label->setMinimumWidth(80);
      return label;
    };
    int column = 0;
    m_grid->addWidget(new QLabel(r.Description, this), line, column++);
    m_grid->addWidget(new QLabel(WizardCountText(r.Count, m_containers), this), line, column++);
    if (!m_containers)
      m_grid->addWidget(makeEdit("GoodsValue"), line, column++);
    m_grid->addWidget(makeEdit("FreightCost"), line, column++);
    m_grid->addWidget(makeResult("Total"), line, column++);
    if (!m_containers)
      m_grid->addWidget(makeResult("PerItem"), line, column++);
    ++line;
  }
  m_grid->setRowStretch(line, 1);
}

void TWizardCostRows::Recompute(int row, int count) {
  auto edit = [&](const char *name) {
    return findChild<QLineEdit *>(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(row));
  };
  auto label = [&](const char *name) {
    return findChild<QLabel *>(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(row));
  };
  // An entry that cannot be read is marked and gives no total: taken as 0,
  // a container type would look free.
  const auto cost = [&](const char *name) {
    QLineEdit *e = edit(name);
    const std::optional<double> value = ParseCost(e->text());
    // Both the mark and the colour are set on each call, so a corrected entry loses its red again.
    e->setProperty("unreadable", !value);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, value ? palette().color(QPalette::Text) : QColor(Qt::red));
    e->setPalette(p);
    return value.value_or(NaN);
  };
  const double freight = cost("FreightCost");
  if (m_containers) {
    // A freight of 1500 for 3 containers gives 4500. An unreadable freight is NaN, which survives
    // the product and shows as "?".
    label("Total")->setText(FormatCost(freight * count));
    return;
  }
  const double total = CostTotal(cost("GoodsValue"), freight);
  label("Total")->setText(FormatCost(total));
  // Goods of 1000 and freight of 200 over 8 packages give 150 each. A negative total also has no
  // figure per item.
  const double perItem = CostPerItem(total, count);
  // A total of 0 leaves the last figure per item, as it says nothing per item.
  if (std::isfinite(perItem) || std::isnan(total))
    label("PerItem")->setText(FormatCost(perItem));
}
