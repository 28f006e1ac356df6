/*
 * Shows how full a container is, with the whole load's totals, in a grid of labels that the
 * constructor builds and names. The update methods find those labels by name and overwrite them,
 * so the names in the constructor and in the updates must agree. Each update writes its own part
 * of the panel and can be called without the others, and MarkLimit gives labels and the rules line
 * their over-limit colours. Axle bars are rebuilt on each call, and since they and the wrapping
 * totals change the height needed, both updates end in FitHeight.
 */
#include "app/containerpanel.h"
#include "model/container.h"
#include "model/containerstats.h"
#include "model/packinglist.h"
#include "rules/axlelines.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {
// NaN stands for a percentage that does not exist and gives an empty text, so the label stays
// blank.
QString PercentText(double percent) {
  return std::isnan(percent) ? QString() : FormatPercent(percent);
}
} // namespace

TContainerPanel::TContainerPanel(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ContainerPanel"));
  setAutoFillBackground(true);
  QPalette p = palette();
  // The colour shows only because autoFillBackground is on; without it the widget would not paint
  // its Window colour.
  p.setColor(QPalette::Window, QColor(240, 240, 224));
  setPalette(p);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(1);
  QLabel *header = AddLabel("ContainerHeader", Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  // The header spans columns 0 to 2, which leaves column 3 for the efficiency caption above the
  // percentages.
  grid->addWidget(header, 0, 0, 1, 3);
  QLabel *efficiency = AddLabel("LabelEfficiencyCaption");
  efficiency->setProperty("tag", 5118);
  efficiency->setText(Text(5118));
  grid->addWidget(efficiency, 0, 3);
  // Each entry takes two grid rows: caption, total and efficiency in the first, the maximum with
  // its caption in the second. The three start at rows 1, 3 and 5, and the centre of gravity
  // follows at row 7.
  const struct {
    int tag;
    const char *total, *max, *eff;
  } rows[] = {{5110, "LabelTotalVol", "LabelMaxVol", "LabelEffVol"},
              {5111, "LabelTotalWeight", "LabelMaxWeight", "LabelEffWeight"},
              {5112, "LabelTotalLength", "LabelMaxLength", "LabelEffLength"}};
  int row = 1;
  for (const auto &r : rows) {
    auto *caption = new QLabel(Text(r.tag), this);
    // The text number is kept on the label as well, so the caption can be looked up again later.
    caption->setProperty("tag", r.tag);
    grid->addWidget(caption, row, 0);
    grid->addWidget(AddLabel(r.total), row, 2);
    grid->addWidget(AddLabel(r.eff), row, 3);
    auto *maxCaption = new QLabel(Text(5119), this);
    maxCaption->setProperty("tag", 5119);
    grid->addWidget(maxCaption, row + 1, 1);
    grid->addWidget(AddLabel(r.max), row + 1, 2);
    row += 2;
  }
  auto *gravity = new QLabel(Text(5113), this);
  gravity->setProperty("tag", 5113);
  grid->addWidget(gravity, row, 0);
  grid->addWidget(AddLabel("LabelCentreOfGravity"), row, 1, 1, 3);
  ++row;
  auto *load = new QLabel(Text(5125), this);
  load->setProperty("tag", 5125);
  grid->addWidget(load, row, 0);
  grid->addWidget(AddLabel("LabelLoadTotals", Qt::AlignLeft | Qt::AlignVCenter), row++, 1, 1, 3);
  Label("LabelLoadTotals")->setWordWrap(true); // the pane is narrow
  grid->addWidget(AddLabel("LabelLoadWeight", Qt::AlignLeft | Qt::AlignVCenter), row++, 1, 1, 3);
  m_axles = new QWidget(this);
  m_axles->setObjectName(QStringLiteral("AxleBars"));
  // A layout made with a widget as its parent installs itself there, so ShowAxles can fetch it
  // through layout() and no pointer is kept.
  new QGridLayout(m_axles);
  m_axles->layout()->setContentsMargins(0, 2, 0, 2);
  m_axles->hide();
  grid->addWidget(m_axles, row++, 0, 1, 4);
  auto *rules = new QHBoxLayout;
  m_rules = new QToolButton(this);
  m_rules->setObjectName(QStringLiteral("RulesLine"));
  m_rules->setAutoRaise(true);
  m_rules->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_rules->setCursor(Qt::PointingHandCursor);
  // The click is passed on as the panel's own signal; what it opens is up to the receiver.
  connect(m_rules, &QToolButton::clicked, this, &TContainerPanel::RulesClicked);
  rules->addWidget(m_rules);
  m_offer = new QToolButton(this);
  m_offer->setObjectName(QStringLiteral("OfferThorough"));
  m_offer->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_offer->hide();
  connect(m_offer, &QToolButton::clicked, this, &TContainerPanel::ThoroughClicked);
  rules->addWidget(m_offer);
  rules->addStretch();
  grid->addLayout(rules, row, 0, 1, 4);
  // Spare width goes to column 1, which keeps the figures together at the right.
  grid->setColumnStretch(1, 1);
}

void TContainerPanel::ShowTotals(const TLoadTotals &t) {
  QLabel *counts = Label("LabelLoadTotals");
  counts->setText(Text(5126).arg(t.ContainersUsed).arg(t.Loaded).arg(t.NotLoaded));
  // A single package left out is enough to mark the line.
  MarkLimit(counts, t.NotLoaded > 0);
  Label("LabelLoadWeight")
      ->setText(FormatWeightCurrent(true, t.Weight) + QStringLiteral(", ") +
                FormatVolumeCurrent(true, t.Cubage));
  // The new text may wrap onto more lines than the old one.
  FitHeight();
}

void TContainerPanel::ShowRules(const QString &line, bool bad, bool offerThorough) {
  m_rules->setText(line);
  MarkLimit(m_rules, bad);
  // The same text can serve in a menu, where ampersands mark the shortcut letter. On this button
  // they are taken out. Text and tip are fetched on each call and so follow the language.
  m_offer->setText(StripAllAmpersands(Text(1142)));
  m_offer->setToolTip(Text(5124));
  m_offer->setVisible(offerThorough);
}

void TContainerPanel::ShowAxles(const TContainer *container, const std::vector<TAxleState> &states) {
  auto *grid = static_cast<QGridLayout *>(m_axles->layout());
  // takeAt only takes the item out of the layout. The widget still belongs to m_axles and would
  // stay there, to be shown again by the loop at the end, so both are deleted, the widget first
  // because it is reached through the item.
  while (QLayoutItem *item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // With no container or no axle states the old rows are gone by now and the empty area is hidden.
  const bool vehicle = container && !states.empty();
  m_axles->setVisible(vehicle);
  if (!vehicle)
    return;
  const TVehicle &v = container->Vehicle;
  const TAxleLoads &loads = states.front().Loads; // as the load leaves; later stops go to the rules line
  int row = 0;
  for (TAxle a : AxlesOf(v)) {
    const double load = loads.Of(a), limit = AxleLimit(v, a);
    auto *caption = new QLabel(AxleCaption(v, a), m_axles);
    auto *bar = new QProgressBar(m_axles);
    bar->setObjectName(QStringLiteral("AxleBar-") + QLatin1String(AxleName(v, a)));
    // The bar runs to a fifth beyond the limit, so an overload shows how far it goes.
    bar->setRange(0, static_cast<int>(std::lround(limit * 1.2)));
    // QProgressBar ignores a value outside its range, so the load is clamped first. With a limit
    // of 10000 the range ends at 12000: a load of 11000 fills eleven twelfths, and 15000 fills the
    // bar while its text still says 15000.
    bar->setValue(static_cast<int>(std::lround(std::clamp(load, 0.0, limit * 1.2))));
    bar->setFormat(
        QStringLiteral("%1 / %2").arg(FormatWeightCurrent(true, load), FormatWeightCurrent(true, limit)));
    bar->setTextVisible(true);
    bar->setMaximumHeight(caption->sizeHint().height() + 2);
    // A load exactly at the limit is not over it.
    const bool over = load > limit;
    bar->setProperty("overLimit", over);
    // The properties hold the load and limit as computed, neither clamped nor rounded, unlike the
    // bar's value.
    bar->setProperty("loadKg", load);
    bar->setProperty("limitKg", limit);
    bar->setStyleSheet(over
                           ? QStringLiteral("QProgressBar { color: white; background-color: rgb(128, 0, 0); }"
                                            "QProgressBar::chunk { background-color: rgb(176, 0, 0); }")
                           : QString());
    grid->addWidget(caption, row, 0);
    grid->addWidget(bar, row++, 1);
  }
  if (v.IsSemiTrailer()) {
    // A negative king pin load is shown as a message in the over-limit colours instead of a
    // weight; zero still counts as a weight.
    auto *pin = new QLabel(
        loads.KingPin >= 0 ? QStringLiteral("%1 %2").arg(Text(5347), FormatWeightCurrent(true, loads.KingPin))
                           : Text(5348),
        m_axles);
    pin->setObjectName(QStringLiteral("AxleKingPin"));
    MarkLimit(pin, loads.KingPin < 0);
    grid->addWidget(pin, row, 0, 1, 2);
  }
  grid->setColumnStretch(1, 1);
  // Rows come and go with the container: the panel makes room for them now
  // (a hidden child would not count).
  for (QWidget *child : m_axles->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    child->show();
  // The height is taken after the rows are shown and before FitHeight, which needs it to work out
  // the panel's own height.
  m_axles->setFixedHeight(grid->sizeHint().height());
  FitHeight();
}

void TContainerPanel::FitHeight() {
  // The wrapping totals line makes the panel's height depend on its width,
  // which the pane's layout does not ask: tell it the height needed.
  const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(std::max(width(), 200))
                                                   : layout()->totalSizeHint().height();
  setMinimumHeight(needed);
}

QLabel *TContainerPanel::AddLabel(const char *objectName, Qt::Alignment alignment) {
  auto *label = new QLabel(this);
  label->setObjectName(QLatin1String(objectName));
  label->setAlignment(alignment);
  return label;
}

// Returns null when no label has the name. The callers here use the result unchecked, so a renamed
// label has to be renamed in each of them too.
QLabel *TContainerPanel::Label(const char *objectName) const {
  return findChild<QLabel *>(QLatin1String(objectName));
}

// Has to be called with false as well, since an empty style sheet is what removes the colours of
// an earlier overload. The property lets other code read the state without looking at colours.
void TContainerPanel::MarkLimit(QWidget *label, bool over) {
  label->setAutoFillBackground(over);
  label->setStyleSheet(over ? QStringLiteral("color: white; background-color: rgb(128, 0, 0);") : QString());
  label->setProperty("overLimit", over);
}

void TContainerPanel::Refresh(const TPackingList &list, const TContainer *container) {
  const TContainerStats s = ComputeContainerStats(list, container);
  // "Container #2 – 40' High Cube": which of the load's containers is shown.
  QString header = Text(5100);
  if (container) {
    QStringList given;
    // Blank parts are skipped, so a missing type name leaves no dash at the end. If both are
    // blank, the general heading stays.
    for (const QString &part : {container->Description, container->TypeName})
      if (!part.trimmed().isEmpty())
        given << part;
    if (!given.isEmpty())
      header = given.join(QStringLiteral(" – "));
  }
  Label("ContainerHeader")->setText(header);
  Label("LabelTotalVol")->setText(FormatVolumeCurrent(true, s.Cubage));
  // All figures but the total cubage are emptied first, so an early return or a missing centre of
  // gravity leaves nothing from the container shown before.
  for (const char *name :
       {"LabelMaxVol", "LabelEffVol", "LabelTotalWeight", "LabelMaxWeight", "LabelEffWeight",
        "LabelTotalLength", "LabelMaxLength", "LabelEffLength", "LabelCentreOfGravity"})
    Label(name)->clear();
  // The colours are reset for the same reason: an emptied label would otherwise stay maroon.
  for (const char *name : {"LabelEffVol", "LabelEffWeight", "LabelEffLength"})
    MarkLimit(Label(name), false);
  if (!container)
    return;
  Label("LabelMaxVol")->setText(FormatVolumeCurrent(true, s.MaxCubage));
  Label("LabelEffVol")->setText(PercentText(s.CubagePercent));
  Label("LabelTotalWeight")->setText(FormatWeightCurrent(true, s.Weight));
  Label("LabelMaxWeight")->setText(FormatWeightCurrent(true, s.MaxWeight));
  Label("LabelEffWeight")->setText(PercentText(s.WeightPercent));
  Label("LabelTotalLength")->setText(FormatLengthCurrent(true, s.LoadingLength));
  Label("LabelMaxLength")->setText(FormatLengthCurrent(true, s.MaxLength));
  Label("LabelEffLength")->setText(PercentText(s.LengthPercent));
  // The marks follow the flags of the statistics, not the percentages, so rounding in the shown
  // text cannot change them.
  MarkLimit(Label("LabelEffVol"), s.CubageOver);
  MarkLimit(Label("LabelEffWeight"), s.WeightOver);
  MarkLimit(Label("LabelEffLength"), s.LengthOver);
  if (s.HasCentreOfGravity) {
    // A signed length: the formatter shows magnitudes only.
    const auto signedLength = [](double mm) {
      // The sign is taken off before formatting and put back after: -250 mm is formatted as 250
      // and gets a "-" in front. If the formatter returns nothing, the text for 0.0001 mm is shown
      // instead, without a sign.
      const QString text = FormatLengthCurrent(true, std::fabs(mm));
      return text.isEmpty() ? FormatLengthCurrent(true, 0.0001)
                            : (mm < 0 ? QStringLiteral("-") : QString()) + text;
    };
    Label("LabelCentreOfGravity")
        ->setText(Text(5114).arg(signedLength(s.CentreAlong), signedLength(s.CentreAcross)));
  }
}
