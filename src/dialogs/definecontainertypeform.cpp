#include "dialogs/definecontainertypeform.h"
#include "dialogs/linklabel.h"
#include "model/container.h"
#include "model/sizebounds.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/ui/unitmenus.h"
#include "settings/units.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum { Description, Group, Width, Length, Height, Payload };
}

TDefineContainerTypeForm::TDefineContainerTypeForm(TContainerType &type, QWidget *parent)
    : QDialog(parent), m_type(type), m_description(type.Description), m_group(type.Group),
      m_width(type.Width), m_length(type.Length), m_height(type.Height), m_maxLoad(type.MaxLoad) {
  setObjectName(QStringLiteral("DefineContainerTypeForm"));
  setWindowTitle(Text(3301));
  auto *layout = new QVBoxLayout(this);
  auto *header = new QLabel(Text(3301), this);
  header->setObjectName(QStringLiteral("Header"));
  header->setProperty("tag", 3301);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  layout->addWidget(header);
  auto *grid = new QGridLayout;
  layout->addLayout(grid);
  const struct {
    int tag;
    const char *caption, *name;
  } fields[] = {{5310, "Type Description", "editDescription"},
                {0, "&Group", "editGroup"},
                {5311, "Width", "EditWidth"},
                {5312, "Length", "EditDepth"},
                {5313, "Height", "EditHeight"},
                {5314, "max Payload", "EditWeight"}};
  for (int i = 0; i < 6; ++i) {
    auto *label = new QLabel((fields[i].tag ? Text(fields[i].tag) : QString::fromLatin1(fields[i].caption)) +
                                 QStringLiteral(":"),
                             this);
    m_edits[i] = new QLineEdit(this);
    m_edits[i]->setObjectName(QLatin1String(fields[i].name));
    label->setBuddy(m_edits[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(m_edits[i], i, 1);
    if (i >= Width) {
      m_units[i - Width] = new TLinkLabel(QString(), this);
      grid->addWidget(m_units[i - Width], i, 2);
      const bool length = i != Payload;
      connect(m_units[i - Width], &TLinkLabel::clicked, this, [this, length] { SwitchUnit(length); });
    }
  }
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new QPushButton(Text(3000), this);
  m_ok->setObjectName(QStringLiteral("OKbutton"));
  m_ok->setDefault(true);
  auto *cancel = new QPushButton(Text(3001), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_edits[Description], &QLineEdit::textChanged, this,
          [this](const QString &t) { m_description = t; });
  connect(m_edits[Group], &QLineEdit::textChanged, this, [this](const QString &t) { m_group = t; });
  float *lengths[3] = {&m_width, &m_length, &m_height};
  for (int i = Width; i <= Height; ++i) {
    connect(m_edits[i], &QLineEdit::textChanged, this, [this, target = lengths[i - Width]](const QString &t) {
      if (!m_updating) {
        *target = ParseLength(t, -1);
        Validate();
      }
    });
  }
  connect(m_edits[Payload], &QLineEdit::textChanged, this, [this](const QString &t) {
    if (!m_updating)
      m_maxLoad = ParseWeight(t, -1);
  });
  for (int i = Width; i <= Payload; ++i)
    connect(m_edits[i], &QLineEdit::editingFinished, this, &TDefineContainerTypeForm::Display);
  Display();
}

void TDefineContainerTypeForm::Display() {
  m_updating = true;
  m_edits[Description]->setText(m_description);
  m_edits[Group]->setText(m_group);
  m_edits[Width]->setText(FormatLengthCurrent(false, m_width));
  m_edits[Length]->setText(FormatLengthCurrent(false, m_length));
  m_edits[Height]->setText(FormatLengthCurrent(false, m_height));
  m_edits[Payload]->setText(FormatWeightCurrent(false, m_maxLoad));
  for (int i = 0; i < 3; ++i)
    m_units[i]->setText(CurrentLengthSuffix().trimmed());
  m_units[3]->setText(CurrentWeightSuffix().trimmed());
  m_updating = false;
  Validate();
}

void TDefineContainerTypeForm::Validate() {
  // A container without room would make every plan fail.
  m_ok->setEnabled(Acceptable());
}

bool TDefineContainerTypeForm::Acceptable() const {
  return m_width > 0 && m_length > 0 && m_height > 0 &&
         ContainerSizeProblem(m_width, m_height, m_length).isEmpty();
}

void TDefineContainerTypeForm::SwitchUnit(bool length) {
  SwitchUnitAt(m_units[length ? 0 : 3], length, length ? ChooseLengthUnit : ChooseWeightUnit);
  Display();
}

void TDefineContainerTypeForm::accept() {
  if (!Acceptable())
    return;
  m_type.Description = m_description;
  m_type.Group = m_group;
  m_type.Width = m_width;
  m_type.Length = m_length;
  m_type.Height = m_height;
  m_type.MaxLoad = m_maxLoad;
  QDialog::accept();
}
