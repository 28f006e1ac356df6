#include "dialogs/definecontainertypeform.h"
#include "dialogs/linklabel.h"
#include "model/container.h"
#include "model/sizebounds.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/ui/unitmenus.h"
#include "settings/units.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {
enum { Description, Group, Width, Length, Height, Payload };

// The caption of each vehicle figure (as VehicleFields), for a rigid truck
// and for a tractor with semi-trailer; 0: the kind has no such figure.
const int VehicleCaptions[][2] = {{5324, 5324}, {5325, 5326}, {0, 5327},    {0, 5328},    {5329, 0},
                                  {0, 5330},    {0, 5331},    {5332, 5332}, {0, 5333},    {5334, 5334},
                                  {5335, 5336}, {0, 5337},    {5338, 5338}, {5339, 5339}, {5340, 5340}};

const TVehicleKind Kinds[] = {TVehicleKind::Container, TVehicleKind::RigidTruck, TVehicleKind::SemiTrailer};

// A side view of the vehicle as typed: the load space from its front wall,
// the axles and the king pin where the distances put them, each distance
// written beside its span, so a clerk sees what each figure measures.
class TVehicleSketch : public QWidget {
public:
  TVehicleSketch(const TVehicle &vehicle, const float &length, QWidget *parent)
      : QWidget(parent), m_vehicle(vehicle), m_length(length) {
    setObjectName(QStringLiteral("VehicleSketch"));
    setMinimumHeight(130);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    const TVehicle &v = m_vehicle;
    if (!v.IsVehicle() || !VehicleProblem(v).isEmpty() || !(m_length > 0))
      return;
    // Positions in mm behind the front wall; the tractor's front axle may lie before it.
    struct TMark {
      double At;
      QString Name;
    };
    std::vector<TMark> axles;
    std::vector<std::pair<std::pair<double, double>, QString>> spans;
    if (v.IsSemiTrailer()) {
      const double front = v.KingPin - v.FifthWheel;
      axles = {{front, QString()}, {front + v.Wheelbase, QString()}, {v.TrailerAxles, QString()}};
      spans = {{{0, v.KingPin}, QStringLiteral("k")},
               {{v.KingPin, v.TrailerAxles}, QStringLiteral("Lt")},
               {{front, v.KingPin}, QStringLiteral("f")},
               {{front, front + v.Wheelbase}, QStringLiteral("WB")}};
    } else {
      axles = {{-v.FrontAxleToWall, QString()}, {v.Wheelbase - v.FrontAxleToWall, QString()}};
      spans = {{{-v.FrontAxleToWall, 0}, QStringLiteral("a")},
               {{-v.FrontAxleToWall, v.Wheelbase - v.FrontAxleToWall}, QStringLiteral("WB")}};
    }
    double lo = 0, hi = m_length;
    for (const TMark &a : axles)
      lo = std::min(lo, a.At), hi = std::max(hi, a.At);
    const double margin = 12, scale = (width() - 2 * margin) / std::max(1.0, hi - lo);
    const auto x = [&](double mm) { return margin + (mm - lo) * scale; };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = 8, floor = 40, wheel = 9;
    p.drawRect(QRectF(x(0), top, m_length * scale, floor - top)); // the load space
    if (v.IsSemiTrailer()) {
      const QPointF pin(x(v.KingPin), floor);
      p.drawPolygon(QPolygonF({pin, pin + QPointF(-5, 8), pin + QPointF(5, 8)}));
    }
    for (const TMark &a : axles)
      p.drawEllipse(QPointF(x(a.At), floor + wheel), wheel, wheel);
    double y = floor + 2 * wheel + 12;
    for (const auto &[span, name] : spans) {
      const double x0 = x(std::min(span.first, span.second)), x1 = x(std::max(span.first, span.second));
      p.drawLine(QPointF(x0, y), QPointF(x1, y));
      p.drawLine(QPointF(x0, y - 3), QPointF(x0, y + 3));
      p.drawLine(QPointF(x1, y - 3), QPointF(x1, y + 3));
      // The figure beside its span's end, where the next span does not reach.
      const QString text =
          name + QStringLiteral(" ") + FormatLengthCurrent(true, std::fabs(span.second - span.first));
      const double w = p.fontMetrics().horizontalAdvance(text) + 4;
      const double at = x1 + 4 + w <= width() ? x1 + 4 : std::max(0.0, x0 - 4 - w);
      p.drawText(QRectF(at, y - 7, w, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
      y += 16;
    }
  }

private:
  const TVehicle &m_vehicle;
  const float &m_length;
};

QString EditName(const TVehicleField &f) {
  return QStringLiteral("Edit_") + QLatin1String(f.SemiElement ? f.SemiElement : f.RigidElement);
}
} // namespace

TDefineContainerTypeForm::TDefineContainerTypeForm(TContainerType &type, QWidget *parent)
    : QDialog(parent), m_type(type), m_description(type.Description), m_group(type.Group),
      m_width(type.Width), m_length(type.Length), m_height(type.Height), m_maxLoad(type.MaxLoad),
      m_vehicle(type.Vehicle) {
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
  // The vehicle: its kind, then the figures that kind has.
  auto *kindRow = new QHBoxLayout;
  auto *kindLabel = new QLabel(Text(5320) + QStringLiteral(":"), this);
  m_kind = new QComboBox(this);
  m_kind->setObjectName(QStringLiteral("ComboKind"));
  for (int id : {5321, 5322, 5323})
    m_kind->addItem(Text(id));
  kindLabel->setBuddy(m_kind);
  kindRow->addWidget(kindLabel);
  kindRow->addWidget(m_kind, 1);
  layout->addLayout(kindRow);
  m_vehiclePanel = new QWidget(this);
  m_vehiclePanel->setObjectName(QStringLiteral("VehiclePanel"));
  auto *vehicleGrid = new QGridLayout(m_vehiclePanel);
  vehicleGrid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (const TVehicleField &f : VehicleFields()) {
    TVehicleEdit e{new QLabel(m_vehiclePanel), new QLineEdit(m_vehiclePanel), nullptr};
    e.Edit->setObjectName(EditName(f));
    e.Label->setBuddy(e.Edit);
    vehicleGrid->addWidget(e.Label, row, 0);
    vehicleGrid->addWidget(e.Edit, row, 1);
    if (f.Check != TVehicleField::Share) {
      e.Unit = new TLinkLabel(QString(), m_vehiclePanel);
      vehicleGrid->addWidget(e.Unit, row, 2);
      const bool length = f.IsLength();
      connect(e.Unit, &TLinkLabel::clicked, this, [this, length] { SwitchUnit(length); });
    }
    float TVehicle::*const member = f.Member;
    const bool length = f.IsLength(), share = f.Check == TVehicleField::Share;
    connect(e.Edit, &QLineEdit::textChanged, this, [this, member, length, share](const QString &t) {
      if (m_updating)
        return;
      constexpr float NoNumber = std::numeric_limits<float>::quiet_NaN();
      bool ok = false;
      const float shareValue = QLocale().toFloat(t.trimmed(), &ok);
      m_vehicle.*member = share    ? (ok ? shareValue : NoNumber)
                          : length ? ParseLength(t, NoNumber)
                                   : ParseWeight(t, NoNumber);
      Validate();
    });
    connect(e.Edit, &QLineEdit::editingFinished, this, &TDefineContainerTypeForm::Display);
    m_vehicleEdits.push_back(e);
    ++row;
  }
  vehicleGrid->addWidget(m_sketch = new TVehicleSketch(m_vehicle, m_length, m_vehiclePanel), row, 0, 1, 3);
  layout->addWidget(m_vehiclePanel);
  m_problem = new QLabel(this);
  m_problem->setObjectName(QStringLiteral("VehicleProblem"));
  m_problem->setWordWrap(true);
  layout->addWidget(m_problem);
  connect(m_kind, &QComboBox::currentIndexChanged, this, &TDefineContainerTypeForm::KindChanged);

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
  m_kind->setCurrentIndex(static_cast<int>(m_vehicle.Kind));
  m_vehiclePanel->setVisible(m_vehicle.IsVehicle());
  const auto fields = VehicleFields();
  for (std::size_t i = 0; i < m_vehicleEdits.size(); ++i) {
    const TVehicleField &f = fields[i];
    const TVehicleEdit &e = m_vehicleEdits[i];
    const int caption = m_vehicle.IsVehicle() ? VehicleCaptions[i][m_vehicle.IsSemiTrailer() ? 1 : 0] : 0;
    for (QWidget *w : {static_cast<QWidget *>(e.Label), static_cast<QWidget *>(e.Edit)})
      w->setVisible(caption != 0);
    if (e.Unit)
      e.Unit->setVisible(caption != 0);
    if (caption == 0)
      continue;
    e.Label->setText(Text(caption) + QStringLiteral(":"));
    const float value = m_vehicle.*f.Member;
    e.Edit->setText(!std::isfinite(value)             ? e.Edit->text()
                    : f.Check == TVehicleField::Share ? QLocale().toString(value)
                    : f.IsLength()                    ? FormatLengthCurrent(false, value)
                                                      : FormatWeightCurrent(false, value));
    if (e.Unit)
      e.Unit->setText((f.IsLength() ? CurrentLengthSuffix() : CurrentWeightSuffix()).trimmed());
  }
  m_updating = false;
  Validate();
}

void TDefineContainerTypeForm::Validate() {
  m_sketch->update();
  // A container without room would make every plan fail; a vehicle whose
  // figures describe none would make every axle load meaningless.
  m_problem->setText(VehicleProblem(m_vehicle));
  m_problem->setVisible(!m_problem->text().isEmpty());
  m_ok->setEnabled(Acceptable());
}

bool TDefineContainerTypeForm::Acceptable() const {
  return m_width > 0 && m_length > 0 && m_height > 0 &&
         ContainerSizeProblem(m_width, m_height, m_length).isEmpty() && VehicleProblem(m_vehicle).isEmpty();
}

void TDefineContainerTypeForm::KindChanged(int index) {
  if (m_updating || index < 0 || index >= 3 || Kinds[index] == m_vehicle.Kind)
    return;
  // The figures typed so far stay; a new vehicle starts from the published
  // limits, and a gross limit left at its default follows the kind.
  const TVehicle before = m_vehicle;
  m_vehicle = DefaultVehicle(Kinds[index]);
  if (before.IsVehicle())
    for (const TVehicleField &f : VehicleFields())
      if (f.Member != &TVehicle::GrossLimit || before.GrossLimit != DefaultVehicle(before.Kind).GrossLimit)
        m_vehicle.*f.Member = before.*f.Member;
  Display();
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
  m_type.Vehicle = m_vehicle;
  QDialog::accept();
}
