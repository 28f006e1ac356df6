#include "dialogs/preferencesform.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/units.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {
struct TUnitButton {
  const char *name;
  int tag;
  int kind; // 0 length, 1 volume, 2 weight
  int code;
};
const TUnitButton UnitButtons[] = {
    {"UnitMM", 8000, 0, 0},     {"UnitCM", 8001, 0, 1},      {"UnitM", 8002, 0, 2},
    {"UnitINdec", 8003, 0, 3},  {"UnitINfrac", 8004, 0, 4},  {"UnitFTdec", 8005, 0, 5},
    {"UnitFTfrac", 8006, 0, 6}, {"UnitFTINdec", 8007, 0, 7}, {"UnitFTINfrac", 8008, 0, 8},
    {"UnitM3", 8010, 1, 2},     {"UnitCuft", 8011, 1, 4},    {"UnitCuIN", 8012, 1, 3},
    {"UnitG", 8020, 2, 0},      {"UnitKG", 8021, 2, 1},      {"UnitT", 8022, 2, 2},
    {"UnitLB", 8023, 2, 3}};

int &UnitOfKind(int kind) {
  return kind == 0 ? LengthUnit : kind == 1 ? VolumeUnit : WeightUnit;
}

QString Example(const TUnitButton &b) {
  return b.kind == 0   ? FormatLength(b.code, true, 1000)
         : b.kind == 1 ? FormatVolume(b.code, true, 1e9)
                       : FormatWeight(b.code, true, 1);
}
constexpr int FileRole = Qt::UserRole;      // an entry's language file (empty: built in)
constexpr int IndexRole = Qt::UserRole + 1; // its language index
} // namespace

TPreferencesForm::TPreferencesForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PreferencesForm"));
  setProperty("tag", 5900);
  setWindowTitle(Text(5900));
  resize(677, 348);
  auto *outer = new QVBoxLayout(this);
  auto *body = new QHBoxLayout;
  outer->addLayout(body);
  m_pages = new QListWidget(this);
  m_pages->setObjectName(QStringLiteral("PageList"));
  m_pages->setFixedWidth(150);
  m_pages->addItems({Text(5910), Text(5920)});
  body->addWidget(m_pages);
  m_stack = new QStackedWidget(this);
  body->addWidget(m_stack, 1);

  auto *basic = new QWidget(m_stack);
  basic->setObjectName(QStringLiteral("PageBasic"));
  auto *basicLayout = new QGridLayout(basic);
  auto *header = new QLabel(Text(5910), basic);
  header->setProperty("tag", 5910);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  basicLayout->addWidget(header, 0, 0, 1, 2);
  auto *language = new QLabel(Text(5911), basic);
  language->setProperty("tag", 5911);
  basicLayout->addWidget(language, 1, 0);
  m_languages = new QComboBox(basic);
  m_languages->setObjectName(QStringLiteral("LangList"));
  basicLayout->addWidget(m_languages, 1, 1);
  m_wizard = new QCheckBox(Text(5912), basic);
  m_wizard->setObjectName(QStringLiteral("CheckBoxShowWizard"));
  m_wizard->setProperty("tag", 5912);
  basicLayout->addWidget(m_wizard, 2, 0, 1, 2);
  m_learn = new QCheckBox(Text(5913), basic);
  m_learn->setObjectName(QStringLiteral("CheckBoxLearnMode"));
  m_learn->setProperty("tag", 5913);
  basicLayout->addWidget(m_learn, 3, 0, 1, 2);
  auto *recovery = new QLabel(Text(5914), basic);
  recovery->setProperty("tag", 5914);
  basicLayout->addWidget(recovery, 4, 0);
  m_recovery = new QSpinBox(basic);
  m_recovery->setObjectName(QStringLiteral("SpinRecoveryMinutes"));
  m_recovery->setRange(0, MaxRecoveryMinutes);
  basicLayout->addWidget(m_recovery, 4, 1, Qt::AlignLeft);
  basicLayout->setRowStretch(5, 1);
  m_stack->addWidget(basic);

  auto *units = new QWidget(m_stack);
  units->setObjectName(QStringLiteral("PageUnits"));
  auto *unitsLayout = new QHBoxLayout(units);
  const int headers[3] = {5921, 5922, 5923};
  QButtonGroup *groups[3];
  QGridLayout *boxes[3];
  for (int k = 0; k < 3; ++k) {
    auto *box = new QGroupBox(Text(headers[k]), units);
    box->setProperty("tag", headers[k]);
    boxes[k] = new QGridLayout(box);
    groups[k] = new QButtonGroup(box);
    unitsLayout->addWidget(box, 0, Qt::AlignTop);
  }
  for (const TUnitButton &b : UnitButtons) {
    auto *radio = new QRadioButton(Text(b.tag), units);
    radio->setObjectName(QLatin1String(b.name));
    radio->setProperty("tag", b.tag);
    auto *example = new QLabel(units);
    example->setObjectName(QLatin1String(b.name) + QStringLiteral("Example"));
    const int row = boxes[b.kind]->rowCount();
    boxes[b.kind]->addWidget(radio, row, 0);
    boxes[b.kind]->addWidget(example, row, 1);
    groups[b.kind]->addButton(radio);
    connect(radio, &QRadioButton::clicked, this, [&b] { UnitOfKind(b.kind) = b.code; });
  }
  m_stack->addWidget(units);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  auto *ok = new QPushButton(Text(3000), this);
  ok->setObjectName(QStringLiteral("OKbutton"));
  ok->setProperty("tag", 3000);
  ok->setDefault(true);
  buttons->addWidget(ok);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pages, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
  connect(m_wizard, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_preparing)
      ShowWizard = on;
  });
  connect(m_learn, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_preparing)
      LearnMode = on;
  });
  connect(m_recovery, &QSpinBox::valueChanged, this, [this](int minutes) {
    if (!m_preparing)
      RecoveryMinutes = minutes;
  });
  connect(m_languages, &QComboBox::activated, this, &TPreferencesForm::ChooseLanguageEntry);
  TranslateForm(this);
}

void TPreferencesForm::showEvent(QShowEvent *event) {
  Prepare();
  QDialog::showEvent(event);
}

void TPreferencesForm::Prepare() {
  m_preparing = true;
  for (const TUnitButton &b : UnitButtons) {
    findChild<QLabel *>(QLatin1String(b.name) + QStringLiteral("Example"))->setText(Example(b));
    auto *radio = findChild<QRadioButton *>(QLatin1String(b.name));
    radio->group()->setExclusive(false); // so that no button may be selected (mm³ stored)
    radio->setChecked(UnitOfKind(b.kind) == b.code);
    radio->group()->setExclusive(true);
  }
  m_pages->item(0)->setText(Text(5910));
  m_pages->item(1)->setText(Text(5920));
  m_languages->clear();
  // Each entry keeps its file name as data: a language named "Português
  // (Brasil)" must not be taken for a file "Brasil".
  struct TEntry {
    QString text, file;
    int index;
  };
  std::vector<TEntry> entries;
  for (int index : {LanguageGerman, LanguageEnglish})
    entries.push_back({BuiltInLanguageName(index), QString(), index});
  for (const TLanguageFileInfo &f : AvailableLanguageFiles())
    entries.push_back({f.languageName + QStringLiteral(" (") + f.fileName + QStringLiteral(")"), f.fileName,
                       int(LanguageFile)});
  // As a reader looks a name up: "deutsch" among the capitals, accents in their place.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(entries.begin(), entries.end(), [&collator](const TEntry &a, const TEntry &b) {
    return collator.compare(a.text, b.text) < 0;
  });
  for (const TEntry &e : entries) {
    m_languages->addItem(e.text, e.file);
    m_languages->setItemData(m_languages->count() - 1, e.index, IndexRole);
  }
  for (int i = 0; i < m_languages->count(); ++i) {
    const int index = m_languages->itemData(i, IndexRole).toInt();
    if ((index < 2 && index == LanguageIndex()) ||
        (index == LanguageFile && LanguageIndex() == LanguageFile &&
         m_languages->itemData(i, FileRole).toString() == CurrentLanguageFile()))
      m_languages->setCurrentIndex(i);
  }
  m_wizard->setChecked(ShowWizard);
  m_learn->setChecked(LearnMode);
  m_recovery->setValue(RecoveryMinutes);
  m_preparing = false;
}

void TPreferencesForm::ChooseLanguageEntry(int entry) {
  if (entry < 0 || entry >= m_languages->count())
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int index = m_languages->itemData(entry, IndexRole).toInt();
  const QString file = m_languages->itemData(entry, FileRole).toString();
  if (SwitchLanguage) {
    SwitchLanguage(index, file);
  } else {
    SetLanguage(index, file);
    RetranslateAllWindows();
  }
  QApplication::restoreOverrideCursor();
  m_pages->item(0)->setText(Text(5910));
  m_pages->item(1)->setText(Text(5920));
}
