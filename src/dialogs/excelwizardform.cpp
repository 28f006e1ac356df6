#include "dialogs/excelwizardform.h"
#include "import/spreadsheetfiles.h"
#include "model/errors.h"
#include "model/packinglist.h"
#include "settings/translation.h"
#include "settings/ui/interfacefont.h"
#include "settings/ui/translateui.h"
#include "settings/units.h"
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *TaggedLabel(int tag, QWidget *parent) {
  auto *label = new QLabel(Text(tag), parent);
  label->setProperty("tag", tag);
  return label;
}

struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TExcelWizardForm::TExcelWizardForm(const QString &fileName, TPackingList &list, QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_list(list) {
  setObjectName(QStringLiteral("ExcelWizardForm"));
  setWindowTitle(Text(5800));
  setProperty("tag", 5800);
  m_fileLabel = new QLabel(QStringLiteral("..."), this);
  m_fileLabel->setObjectName(QStringLiteral("LabelFileName"));
  m_sheetLabel = new QLabel(QStringLiteral("..."), this);
  m_sheetLabel->setObjectName(QStringLiteral("LabelSheet"));
  auto *head = new QFormLayout;
  head->addRow(TaggedLabel(5801, this), m_fileLabel);
  head->addRow(TaggedLabel(5802, this), m_sheetLabel);

  m_sheets = new QListWidget(this);
  m_sheets->setObjectName(QStringLiteral("ListSheets"));
  m_sheets->hide();
  m_fields = new QWidget(this);
  m_fields->setObjectName(QStringLiteral("PanelFields"));
  auto *grid = new QGridLayout(m_fields);
  grid->setContentsMargins(0, 0, 0, 0);
  const struct {
    int tag;
    const char *name;
    QComboBox **combo;
  } fields[] = {{5002, "ComboQuantity", &m_quantity}, {5003, "ComboDescription", &m_description},
                {5004, "ComboWidth", &m_width},       {5005, "ComboLength", &m_depth},
                {5006, "ComboHeight", &m_height},     {5007, "ComboWeight", &m_weight}};
  int row = 0;
  for (const auto &f : fields) {
    *f.combo = new QComboBox(m_fields);
    (*f.combo)->setObjectName(QLatin1String(f.name));
    (*f.combo)->setMinimumContentsLength(24);
    QLabel *label = TaggedLabel(f.tag, m_fields);
    label->setBuddy(*f.combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(*f.combo, row++, 1);
  }
  m_fields->hide();

  // Continue and Import share one place: only one of them is shown.
  m_continue = new QPushButton(Text(3010), this);
  m_continue->setObjectName(QStringLiteral("ButtonContinue"));
  m_continue->setProperty("tag", 3010);
  m_continue->setEnabled(false);
  m_continue->hide();
  m_import = new QPushButton(Text(3011), this);
  m_import->setObjectName(QStringLiteral("ButtonImport"));
  m_import->setProperty("tag", 3011);
  m_import->hide();
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_continue);
  buttons->addWidget(m_import);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(m_sheets, 1);
  layout->addWidget(m_fields, 1);
  layout->addStretch();
  layout->addLayout(buttons);
  setFixedSize(420, 300);

  // A sheet is chosen by selecting it: the list gaining the focus only puts
  // its cursor on the first row, which chooses nothing.
  connect(m_sheets, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem *> chosen = m_sheets->selectedItems();
    if (!chosen.isEmpty())
      ChooseSheet(m_sheets->row(chosen.constFirst()));
  });
  connect(m_sheets, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    ChooseSheet(m_sheets->row(item));
    Continue();
  });
  connect(m_continue, &QPushButton::clicked, this, &TExcelWizardForm::Continue);
  connect(m_import, &QPushButton::clicked, this, &TExcelWizardForm::Import);
  TranslateForm(this);
  ApplyInterfaceFont(this);
}

void TExcelWizardForm::Open() {
  TBusyCursor busy;
  m_fileLabel->setText(QFileInfo(m_fileName).fileName());
  m_sheetLabel->setText(QStringLiteral("..."));
  try {
    m_book = ReadWorkbookFile(m_fileName);
  } catch (const EQuoltError &e) {
    const QString named = QStringLiteral("Cannot read \"%1\": ").arg(m_fileName);
    throw EQuoltError(e.Message().startsWith(named) ? e.Message() : named + e.Message());
  }
  // Sheets of one name cannot be told apart: the first of them is kept.
  QStringList names;
  for (const TSheet &sheet : m_book.Sheets)
    if (!sheet.Name.isEmpty() && !names.contains(sheet.Name)) {
      names << sheet.Name;
      auto *item = new QListWidgetItem(sheet.Name, m_sheets);
      item->setData(Qt::UserRole, int(&sheet - m_book.Sheets.constData()));
    }
  if (names.size() == 1) {
    ChooseSheet(0);
    Continue();
  } else if (names.size() > 1) {
    m_sheets->show();
    m_continue->show();
  }
}

void TExcelWizardForm::ChooseSheet(int index) {
  if (index < 0 || index >= m_sheets->count())
    return;
  m_sheet = m_sheets->item(index)->data(Qt::UserRole).toInt();
  m_sheetLabel->setText(m_sheets->item(index)->text());
  m_continue->setEnabled(true);
}

void TExcelWizardForm::Continue() {
  if (m_sheet < 0)
    return;
  m_sheets->hide();
  m_continue->hide();
  const QStringList titles = SheetTitles(m_book.Sheets[m_sheet]);
  const TCsvColumns preset = PresetColumns(titles);
  const struct {
    QComboBox *combo;
    int column;
  } lists[] = {{m_quantity, preset.Quantity}, {m_description, preset.Description}, {m_width, preset.Width},
               {m_depth, preset.Depth},       {m_height, preset.Height},           {m_weight, preset.Weight}};
  for (const auto &l : lists) {
    l.combo->clear();
    if (l.combo == m_quantity)
      l.combo->addItem(Text(5803));
    l.combo->addItems(titles);
    const int offset = l.combo == m_quantity ? 1 : 0;
    l.combo->setCurrentIndex(l.column >= 0 ? l.column + offset : (offset ? 0 : -1));
  }
  m_fields->show();
  m_import->show();
}

void TExcelWizardForm::Import() {
  if (m_sheet < 0)
    return;
  m_fields->hide();
  const TSheet &sheet = m_book.Sheets[m_sheet];
  // The lists choose six fields; the others an exported sheet carries
  // (shape, restrictions, dangerous goods) are found by their titles.
  TCsvColumns columns = PresetColumns(SheetTitles(sheet));
  columns.Quantity = m_quantity->currentIndex() - 1;
  columns.Description = m_description->currentIndex();
  columns.Width = m_width->currentIndex();
  columns.Depth = m_depth->currentIndex();
  columns.Height = m_height->currentIndex();
  columns.Weight = m_weight->currentIndex();
  try {
    TBusyCursor busy;
    ReadPackingListSheet(sheet, m_list, LengthUnit, WeightUnit, &columns);
  } catch (const EQuoltError &e) {
    m_error = QStringLiteral("Cannot read \"%1\": %2").arg(m_fileName, e.Message());
  }
  accept();
}
