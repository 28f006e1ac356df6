#include "dialogs/excelwizardform.h"
#include "formats/spreadsheetfiles.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/packinglist.h"
#include "settings/counttext.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/ui/interfacefont.h"
#include "settings/ui/translateui.h"
#include "settings/units.h"
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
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

// The fields the window assigns, with their caption's text and list's name;
// the load on top and the stop are found by their titles.
const struct {
  TSheetField field;
  int tag;
  const char *name;
} kFields[] = {{FieldQuantity, 5002, "Quantity"}, {FieldDescription, 5003, "Description"},
               {FieldShape, 5009, "Shape"},       {FieldWidth, 5004, "Width"},
               {FieldDepth, 5005, "Length"},      {FieldHeight, 5006, "Height"},
               {FieldWeight, 5007, "Weight"},     {FieldRestrictions, 5010, "Restrictions"},
               {FieldClass, 5031, "Class"},       {FieldUNNumber, 5032, "UNNumber"}};

// The preview's columns after the row number: the fields as the window lists them.
constexpr int kPreviewFirstField = 1;

QString Caption(int id) {
  return StripFirstAmpersand(Text(id));
}

QString FlagsText(std::uint8_t flags) {
  QStringList texts;
  const std::pair<TItemFlag, int> names[] = {
      {NoTurn, 5014}, {NoTilt, 5011}, {BottomMost, 5012}, {TopMost, 5013}};
  for (const auto &[flag, id] : names)
    if (flags & flag)
      texts << Caption(id);
  return texts.join(QStringLiteral(", "));
}

// The units a column may be read in: every code whose short name is its own.
QList<int> UnitChoices(TUnitKind kind) {
  return kind == TUnitKind::Length ? QList<int>{0, 1, 2, 3, 5} : QList<int>{0, 1, 2, 3};
}
} // namespace

TExcelWizardForm::TExcelWizardForm(const QString &fileName, TPackingList &list, QWidget *parent)
    : QDialog(parent), ContainerTypes(&Libraries().ContainerTypes), m_fileName(fileName), m_list(list) {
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
  m_remembered = TaggedLabel(5813, m_fields);
  m_remembered->setObjectName(QStringLiteral("LabelRemembered"));
  grid->addWidget(m_remembered, 0, 0, 1, 4);
  QStringList headers = {Caption(5812)};
  for (int i = 0; i < int(std::size(kFields)); ++i) {
    const auto &f = kFields[i];
    headers << Caption(f.tag);
    QComboBox *&combo = m_columns[f.field];
    combo = new QComboBox(m_fields);
    combo->setObjectName(QStringLiteral("Combo") + QLatin1String(f.name));
    combo->setMinimumContentsLength(20);
    QLabel *label = TaggedLabel(f.tag, m_fields);
    label->setBuddy(combo);
    const int row = 1 + i % 5, column = i / 5 * 4;
    grid->addWidget(label, row, column);
    grid->addWidget(combo, row, column + 1);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, field = f.field](int index) {
      if (!m_import)
        return;
      m_import->SetColumn(field, field == FieldQuantity ? index - 1 : index);
      UpdateUnits();
      UpdatePreview();
    });
    if (UnitKindOf(f.field) == TUnitKind::None)
      continue;
    QComboBox *&units = m_units[f.field];
    units = new QComboBox(m_fields);
    units->setObjectName(QStringLiteral("Combo") + QLatin1String(f.name) + QStringLiteral("Unit"));
    units->setToolTip(Caption(5804));
    for (int code : UnitChoices(UnitKindOf(f.field)))
      units->addItem(UnitName(UnitKindOf(f.field), code), code);
    m_unitSources[f.field] = new QLabel(m_fields);
    m_unitSources[f.field]->setObjectName(QStringLiteral("Label") + QLatin1String(f.name) +
                                          QStringLiteral("UnitSource"));
    auto *unitBox = new QHBoxLayout;
    unitBox->addWidget(units);
    unitBox->addWidget(m_unitSources[f.field], 1);
    grid->addLayout(unitBox, row, column + 2);
    connect(units, &QComboBox::activated, this, [this, field = f.field, units](int index) {
      m_import->SetUnit(field, units->itemData(index).toInt());
      UpdateUnits();
      UpdatePreview();
    });
  }
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(6, 1);
  m_preview = new QTableWidget(0, int(headers.size()), m_fields);
  m_preview->setObjectName(QStringLiteral("TablePreview"));
  m_preview->setHorizontalHeaderLabels(headers);
  m_preview->verticalHeader()->hide();
  m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_preview->setSelectionMode(QAbstractItemView::NoSelection);
  grid->addWidget(m_preview, 6, 0, 1, 8);
  grid->setRowStretch(6, 1);
  m_count = new QLabel(m_fields);
  m_count->setObjectName(QStringLiteral("LabelPreviewCount"));
  grid->addWidget(m_count, 7, 0, 1, 8);
  m_fields->hide();

  // Continue and Import share one place: only one of them is shown.
  m_continue = new QPushButton(Text(3010), this);
  m_continue->setObjectName(QStringLiteral("ButtonContinue"));
  m_continue->setProperty("tag", 3010);
  m_continue->setEnabled(false);
  m_continue->hide();
  m_importButton = new QPushButton(Text(3011), this);
  m_importButton->setObjectName(QStringLiteral("ButtonImport"));
  m_importButton->setProperty("tag", 3011);
  m_importButton->hide();
  m_cancel = new QPushButton(Text(3001), this);
  m_cancel->setObjectName(QStringLiteral("ButtonCancel"));
  m_cancel->setProperty("tag", 3001);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_continue);
  buttons->addWidget(m_importButton);
  buttons->addWidget(m_cancel);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(m_sheets, 1);
  layout->addWidget(m_fields, 1);
  layout->addLayout(buttons);
  resize(980, 620);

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
  connect(m_importButton, &QPushButton::clicked, this, &TExcelWizardForm::Import);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  TranslateForm(this);
  ApplyInterfaceFont(this);
}

TExcelWizardForm::~TExcelWizardForm() = default;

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
  m_import.reset(); // no preview while the lists are filled
  auto import = std::make_unique<TSheetImport>(m_book.Sheets[m_sheet]);
  for (const auto &f : kFields) {
    QComboBox *combo = m_columns[f.field];
    combo->clear();
    if (f.field == FieldQuantity)
      combo->addItem(Text(5803));
    combo->addItems(import->Titles());
    const int offset = f.field == FieldQuantity ? 1 : 0;
    const int column = import->Column(f.field);
    combo->setCurrentIndex(column >= 0 ? column + offset : (offset ? 0 : -1));
  }
  m_remembered->setVisible(import->Remembered());
  m_import = std::move(import);
  UpdateUnits();
  UpdatePreview();
  m_fields->show();
  m_importButton->show();
}

void TExcelWizardForm::UpdateUnits() {
  for (const auto &f : kFields) {
    QComboBox *units = m_units[f.field];
    if (!units)
      continue;
    const bool chosen = m_import->Column(f.field) >= 0;
    units->setEnabled(chosen);
    units->setCurrentIndex(units->findData(m_import->Unit(f.field)));
    QLabel *source = m_unitSources[f.field];
    const bool titled = m_import->UnitFromTitle(f.field);
    source->setText(!chosen ? QString() : titled ? Caption(5805) : Caption(5806));
    source->setStyleSheet(chosen && !titled ? QStringLiteral("color: rgb(176, 96, 0);") : QString());
  }
}

void TExcelWizardForm::UpdatePreview() {
  if (!m_import)
    return;
  const TSheetPreview preview = m_import->Preview(PreviewRows);
  m_preview->setRowCount(int(preview.Rows.size()));
  const QColor problemColour(255, 200, 200);
  for (int r = 0; r < preview.Rows.size(); ++r) {
    const TPreviewRow &row = preview.Rows[r];
    const QString shape = Text(row.Shape == ShapePallet ? 8202 : row.Shape == ShapeCylinder ? 8201 : 8200);
    const QString values[] = {QString::number(row.Quantity),
                              row.Description,
                              shape,
                              FormatLength(LengthUnit, true, row.Width),
                              FormatLength(LengthUnit, true, row.Depth),
                              FormatLength(LengthUnit, true, row.Height),
                              FormatWeight(WeightUnit, true, row.Weight),
                              FlagsText(row.Flags),
                              row.ImdgClass,
                              row.UNNumber};
    auto *number = new QTableWidgetItem(QString::number(row.SheetRow + 1));
    m_preview->setItem(r, 0, number);
    for (int i = 0; i < int(std::size(kFields)); ++i) {
      const TSheetField field = kFields[i].field;
      const int column = m_import->Column(field);
      // A row that cannot be read shows its cells as they stand.
      QString text = row.Skipped             ? QString()
                     : row.Problem.isEmpty() ? values[i]
                                             : m_book.Sheets[m_sheet].CellText(row.SheetRow, column);
      if (row.Skipped && field == FieldDescription)
        text = Caption(5809);
      auto *cell = new QTableWidgetItem(text);
      if (!row.Problem.isEmpty() && (row.ProblemColumn < 0 || row.ProblemColumn == column)) {
        cell->setBackground(problemColour);
        cell->setToolTip(row.Problem);
      }
      if (row.Skipped)
        cell->setForeground(Qt::gray);
      m_preview->setItem(r, kPreviewFirstField + i, cell);
    }
    if (row.Skipped)
      number->setForeground(Qt::gray);
  }
  m_preview->resizeColumnsToContents();
  QString count =
      Caption(5821).arg(CountText(preview.Items, 5814, 5815), CountText(preview.Packages, 5816, 5817),
                        CountText(preview.Skipped, 5818, 5819));
  if (preview.Unreadable > 0)
    count += CountText(preview.Unreadable, 5820, 5808);
  m_count->setText(count);
  m_importButton->setEnabled(preview.Items > 0); // an import that adds nothing is no import
}

void TExcelWizardForm::Import() {
  if (!m_import)
    return;
  if (ContainerTypes && m_import->NoPackageFits(*ContainerTypes)) {
    const QString text = Caption(5810).arg(UnitName(TUnitKind::Length, m_import->Unit(FieldWidth))) +
                         QStringLiteral("\n\n") + Caption(5811);
    const bool anyway = AskImportAnyway
                            ? AskImportAnyway(text)
                            : QMessageBox::question(this, QStringLiteral("Quolt!"), text) == QMessageBox::Yes;
    if (!anyway)
      return; // back to the preview, the units can be changed there
  }
  m_fields->hide();
  if (BeforeAppend)
    BeforeAppend();
  try {
    TBusyCursor busy;
    m_warning = m_import->Import(m_list);
  } catch (const EQuoltError &e) {
    m_error = QStringLiteral("Cannot read \"%1\": %2").arg(m_fileName, e.Message());
  }
  accept();
}
