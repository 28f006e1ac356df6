#include "dialogs/dangerousgoodsinfoform.h"
#include "dialogs/hazardicons.h"
#include "model/dangerousgoods.h"
#include "model/dangerousgoodsinfo.h"
#include "model/errors.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TDangerousGoodsInfoForm::TDangerousGoodsInfoForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DangerousGoodsInfoForm"));
  setProperty("tag", 5033);
  setWindowTitle(Text(5033));
  resize(656, 453);
  auto *layout = new QGridLayout(this);
  auto *nameCaption = new QLabel(Text(5034), this);
  nameCaption->setProperty("tag", 5034);
  layout->addWidget(nameCaption, 0, 0, 1, 3);
  m_name = new QLabel(this);
  m_name->setObjectName(QStringLiteral("LabelUNname"));
  m_name->setWordWrap(true);
  layout->addWidget(m_name, 1, 0, 1, 3);
  const char *names[3] = {"IMDGcode", "IMDGcode2", "IMDGcode3"};
  for (int i = 0; i < 3; ++i) {
    m_codes[i] = new QLineEdit(this);
    m_codes[i]->setObjectName(QLatin1String(names[i]));
    m_codes[i]->setReadOnly(true);
    layout->addWidget(m_codes[i], 2, i);
  }
  auto *listCaption = new QLabel(Text(5035), this);
  listCaption->setProperty("tag", 5035);
  layout->addWidget(listCaption, 3, 0, 1, 3);
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("TntListView1"));
  m_list->setColumnCount(2);
  m_list->setHeaderHidden(true);
  m_list->setRootIsDecorated(false);
  m_list->setColumnWidth(1, 240);
  m_list->setColumnWidth(0, 80);
  m_list->setIconSize(QSize(16, 16));
  m_list->setSelectionMode(QAbstractItemView::NoSelection);
  m_list->setFocusPolicy(Qt::NoFocus); // display only, yet scrollable
  layout->addWidget(m_list, 4, 0, 1, 3);
  layout->setRowStretch(4, 1);
  auto *close = new QPushButton(Text(3002), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setProperty("tag", 3002);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 5, 2, Qt::AlignRight);
  TranslateForm(this);
}

void TDangerousGoodsInfoForm::ShowGood(TDangerousGoodsType &good, const TDangerousGoodsSegregation &table) {
  m_name->setText(good.Name);
  m_codes[0]->setText(good.IMDGClass);
  m_codes[1]->setText(good.IMDGSubClass1);
  m_codes[2]->setText(good.IMDGSubClass2);
  m_list->clear();
  try {
    for (const TCompatibilityRow &row : CompatibilityRows(good, table)) {
      auto *item = new QTreeWidgetItem(m_list, {row.Class, row.Verdict});
      item->setIcon(0, HazardIcon(row.Icon, 16));
    }
  } catch (const EQuoltError &e) {
    m_list->clear();
    new QTreeWidgetItem(m_list, {QString(), e.Message()});
  }
}
