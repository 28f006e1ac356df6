/*
 * Edits one packing list item in Fields, with the controls as a view of it. A user's change runs a
 * handler that writes to Fields and then usually calls Validate, which sets OK, the capacity line
 * and the preview. In the other direction FillControls writes Fields into the controls; m_updating
 * is true meanwhile, so that the guarded handlers do not write back half-filled or rounded values.
 * Each show refills the controls, so Fields must be set before the dialog opens. Closing passes
 * through done, which may also store the item as a package type.
 */
#include "dialogs/additemform.h"
#include "dialogs/dangerousgoodsinfoform.h"
#include "dialogs/hazardicons.h"
#include "dialogs/itempreview.h"
#include "dialogs/linklabel.h"
#include "dialogs/selectpackagetypeform.h"
#include "model/container.h"
#include "model/dangerousgoods.h"
#include "model/libraries.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/ui/translateui.h"
#include "settings/ui/unitmenus.h"
#include "settings/units.h"
#include "view3d/materials.h"
#include "view3d/sceneviewer.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {
// Heights of the goods panel with its fields shown and with only the tick box left.
constexpr int GoodsPanelOpen = 128, GoodsPanelClosed = 33;

// Entries of the shape list, in list order, and the shapes they stand for.
constexpr std::uint8_t ShapeOfEntry[3] = {ShapeBox, ShapeCylinder, ShapePallet};
// The inverse of ShapeOfEntry; both must change together. A shape that is neither pallet nor
// cylinder is shown as entry 0, the box.
int EntryOfShape(std::uint8_t shape) {
  return shape == ShapePallet ? 2 : shape == ShapeCylinder ? 1 : 0;
}

QLabel *Caption(int tag, const QString &text, QWidget *parent, bool bold = false) {
  auto *label = new QLabel(text, parent);
  label->setProperty("tag", tag);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

// The coloured part is 24 by 10 pixels, leaving a clear margin of 2 on each side. Without a
// material for the index it stays grey.
QIcon Swatch(int colorIndex) {
  QPixmap pixmap(28, 14);
  pixmap.fill(Qt::transparent);
  QColor colour(Qt::gray);
  if (const TMaterial *m = LoadViewMaterials().Find(PackageMaterialName(colorIndex)))
    colour = QColor::fromRgbF(m->Diffuse.x(), m->Diffuse.y(), m->Diffuse.z());
  QPainter p(&pixmap);
  p.fillRect(pixmap.rect().adjusted(2, 2, -2, -2), colour);
  return QIcon(pixmap);
}

// Brings any index into 0 to 4, negative ones too: 7 gives 2, and -1 gives (-1 + 5) % 5 = 4. A
// plain % would keep the minus sign and select nothing in the colour list.
int Modulo5(int index) {
  return ((index % 5) + 5) % 5;
}

// Hidden, the widget keeps its place: the fields around it never move while
// the user types.
void KeepSpaceWhenHidden(QWidget *w) {
  QSizePolicy policy = w->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
}
} // namespace

// Builds the controls, then connects them, then sets up Fields. The item's values are not shown
// here but in showEvent, so a caller can still fill Fields after construction.
TAddItemForm::TAddItemForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AddItemForm"));
  setWindowTitle(QStringLiteral("Packing List Item"));
  setProperty("tag", 5001);
  auto *layout = new QVBoxLayout(this);
  auto *header = Caption(5001, QStringLiteral("Packing List Item"), this, true);
  header->setObjectName(QStringLiteral("VeskHeader1"));
  layout->addWidget(header);

  auto *top = new QGridLayout;
  layout->addLayout(top);
  top->addWidget(Caption(5002, QStringLiteral("&Quantity"), this), 0, 0);
  top->setColumnStretch(1, 1); // width to spare goes to the fields, not to the captions
  auto *countRow = new QHBoxLayout;
  top->addLayout(countRow, 0, 1, 1, 3);
  m_count = Edit("EditCount", this);
  m_count->setFixedWidth(80);
  countRow->addWidget(m_count);
  // The capacity line and its link have their space from the start, empty
  // or not: two lines beside the quantity, wrapped within the dialog's
  // width, so that neither a first count nor a long container name moves a
  // field or widens the dialog.
  m_capacity = new QLabel(QStringLiteral("-"), this);
  m_capacity->setObjectName(QStringLiteral("Label12"));
  m_capacity->setWordWrap(true);
  // Ignored makes the layout disregard the width the text would like, so the label takes just what
  // the row has to spare.
  m_capacity->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_capacity->setFixedHeight(2 * m_capacity->fontMetrics().lineSpacing());
  m_capacity->setAlignment(Qt::AlignLeft | Qt::AlignTop); // what does not fit is cut at the end
  countRow->addWidget(m_capacity, 1);
  m_link = new TLinkLabel(QStringLiteral("other Container &Types"), this);
  m_link->setObjectName(QStringLiteral("LinkContainerType"));
  m_link->setProperty("tag", 3150);
  KeepSpaceWhenHidden(m_link);
  top->addWidget(m_link, 1, 2, 1, 2);
  top->addWidget(Caption(5003, QStringLiteral("&Description"), this), 2, 0);
  m_description = Edit("EditDescription", this);
  top->addWidget(m_description, 2, 1, 1, 2);
  auto *pick = new QPushButton(QStringLiteral("..."), this);
  pick->setObjectName(QStringLiteral("SelectPackageButton"));
  pick->setFixedWidth(32);
  top->addWidget(pick, 2, 3);

  // Type: shape, sizes, weight, colour, and the picture beside them.
  layout->addWidget(Caption(5009, QStringLiteral("Type"), this, true));
  auto *typeRow = new QHBoxLayout;
  layout->addLayout(typeRow);
  auto *sizes = new QGridLayout;
  typeRow->addLayout(sizes);
  m_shape = new QComboBox(this);
  m_shape->setObjectName(QStringLiteral("ComboBox1"));
  sizes->addWidget(m_shape, 0, 1, 1, 2);
  // The order matters beyond the layout: the index is also that of m_units, where 0 to 2 are
  // lengths and 3 is the weight, and row 1 is the one hidden for drums.
  const struct {
    int tag;
    const char *caption, *edit, *unit;
    QLineEdit **target;
  } rows[] = {{5004, "&Width", "EditWidth", "LabelWidthUnit", &m_width},
              {5005, "&Length", "EditDepth", "LabelLengthUnit", &m_depth},
              {5006, "&Height", "EditHeight", "LabelHeightUnit", &m_height},
              {5007, "W&eight", "EditWeight", "LabelWeightUnit", &m_weight}};
  for (int i = 0; i < 4; ++i) {
    QLabel *caption = Caption(rows[i].tag, QString::fromLatin1(rows[i].caption), this);
    if (i == 1)
      m_depthLabel = caption;
    sizes->addWidget(caption, i + 1, 0);
    *rows[i].target = Edit(rows[i].edit, this);
    caption->setBuddy(*rows[i].target);
    sizes->addWidget(*rows[i].target, i + 1, 1);
    m_units[i] = new TLinkLabel(QString(), this);
    m_units[i]->setObjectName(QLatin1String(rows[i].unit));
    // A drum has no length of its own: the row is hidden, the rows below stay.
    for (QWidget *w : std::initializer_list<QWidget *>{caption, *rows[i].target, m_units[i]})
      KeepSpaceWhenHidden(w);
    sizes->addWidget(m_units[i], i + 1, 2);
  }
  sizes->addWidget(Caption(5008, QStringLiteral("&Color"), this), 5, 0);
  m_color = new QComboBox(this);
  m_color->setObjectName(QStringLiteral("Color"));
  // The place in the list is the colour index itself, so the handler can store the entry number
  // directly.
  for (int i = 0; i < 5; ++i)
    m_color->addItem(Swatch(i), QString::number(i));
  sizes->addWidget(m_color, 5, 1);
  m_preview = new TItemPreview(this);
  auto *previewFrame = new QWidget(this);
  previewFrame->setObjectName(QStringLiteral("Shape1"));
  previewFrame->setFixedSize(168, 161);
  auto *previewLayout = new QVBoxLayout(previewFrame);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  // There may be no viewer; the frame then stays empty but keeps its fixed size, so the layout is
  // the same.
  if (m_preview->Viewer()) {
    m_preview->Viewer()->setParent(previewFrame);
    previewLayout->addWidget(m_preview->Viewer());
  }
  typeRow->addWidget(previewFrame, 0, Qt::AlignTop);

  layout->addWidget(Caption(5010, QStringLiteral("Handling Restrictions"), this, true));
  auto *restrictions = new QHBoxLayout;
  layout->addLayout(restrictions);
  const struct {
    int tag;
    const char *text, *name;
    QCheckBox **target;
  } checks[] = {{5011, "cannot be tilted", "CheckNoTilt", &m_noTilt},
                {5014, "cannot be turned", "CheckNoTurn", &m_noTurn},
                {5012, "must stand on floor", "CheckBottomMost", &m_bottomMost},
                {5013, "must be topmost", "CheckTopMost", &m_topMost}};
  for (const auto &c : checks) {
    *c.target = new QCheckBox(QString::fromLatin1(c.text), this);
    (*c.target)->setObjectName(QLatin1String(c.name));
    (*c.target)->setProperty("tag", c.tag);
    restrictions->addWidget(*c.target);
  }
  // The load-bearing limit: empty for none, 0 for "not stackable".
  auto *limitRow = new QHBoxLayout;
  layout->addLayout(limitRow);
  QLabel *limitCaption = Caption(5015, QStringLiteral("Max. Load on Top"), this);
  limitRow->addWidget(limitCaption);
  m_limit = Edit("EditMaxLoadOnTop", this);
  m_limit->setFixedWidth(80);
  limitCaption->setBuddy(m_limit);
  limitRow->addWidget(m_limit);
  m_limitUnit = new TLinkLabel(QString(), this);
  m_limitUnit->setObjectName(QStringLiteral("LabelMaxLoadOnTopUnit"));
  limitRow->addWidget(m_limitUnit);
  limitRow->addSpacing(20);
  // The delivery stop: 1 is unloaded first.
  QLabel *stopCaption = Caption(5019, QStringLiteral("Stop"), this);
  limitRow->addWidget(stopCaption);
  m_stop = new QSpinBox(this);
  m_stop->setObjectName(QStringLiteral("SpinStop"));
  m_stop->setRange(1, kStopCap);
  stopCaption->setBuddy(m_stop);
  limitRow->addWidget(m_stop);
  limitRow->addStretch();

  m_goodsPanel = new QFrame(this);
  m_goodsPanel->setObjectName(QStringLiteral("DangerousGoodsPanel"));
  BuildDangerousGoods(m_goodsPanel);
  layout->addWidget(m_goodsPanel);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("OKbutton"));
  m_ok->setProperty("tag", 3000);
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("CancelButton"));
  m_cancel->setProperty("tag", 3001);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  layout->addSpacing(15);
  layout->addLayout(buttons);
  // The dialog follows the size its layout asks for, so it grows and shrinks with the goods panel
  // and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(pick, &QPushButton::clicked, this, &TAddItemForm::SelectPackageType);
  connect(m_link, &TLinkLabel::clicked, this, &TAddItemForm::OtherContainerTypes);
  // The three length links share one handler because one length unit applies to all sizes.
  for (int i = 0; i < 3; ++i)
    connect(m_units[i], &TLinkLabel::clicked, this, &TAddItemForm::SwitchLengthUnit);
  connect(m_units[3], &TLinkLabel::clicked, this, &TAddItemForm::SwitchWeightUnit);
  connect(m_limitUnit, &TLinkLabel::clicked, this, &TAddItemForm::SwitchLimitUnit);
  // A text that ReadMaxLoadOnTop refuses sets m_limitUnreadable. Validate then disables OK and
  // paints the text red until it can be read or the fields are loaded afresh.
  connect(m_limit, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    m_limitUnreadable = !ReadMaxLoadOnTop(text, Fields.MaxLoadOnTop);
    Validate();
  });
  connect(m_stop, &QSpinBox::valueChanged, this, [this](int stop) {
    if (!m_updating)
      Fields.Stop = stop;
  });
  // The text is brought into the usual format on leaving the field, but a refused text is left for
  // the user to correct.
  connect(m_limit, &QLineEdit::editingFinished, this, [this] {
    if (!m_limitUnreadable)
      FillControls();
  });

  connect(m_count, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    // "abc", "0" and "-3" all give 0, which FillControls shows as an empty field. 3000000000 is
    // read in 64 bits and cut to INT_MAX instead of wrapping to a negative count.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // Above int, the count still reads as too many (the cap refuses it).
    Fields.Quantity = !ok || n < 1 ? 0 : static_cast<int>(std::min<qlonglong>(n, INT_MAX));
    Validate();
  });
  // Needs no m_updating guard: while filling, the text written back is the one that came from
  // Fields.
  connect(m_description, &QLineEdit::textChanged, this,
          [this](const QString &text) { Fields.Description = text; });
  connect(m_width, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    // For a drum the width is the diameter, so the hidden depth must follow it or the two would
    // disagree.
    Fields.Width = ParseLength(text, -1);
    if (Fields.Shape == ShapeCylinder)
      Fields.Depth = Fields.Width;
    Validate();
  });
  connect(m_depth, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    Fields.Depth = ParseLength(text, -1);
    Validate();
  });
  connect(m_height, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    // A pallet's base height depends on the total height, so it is worked out again with each
    // change.
    Fields.Height = ParseLength(text, -1);
    if (Fields.Shape == ShapePallet)
      Fields.BaseHeight = PalletBaseHeight(Fields.Height);
    Validate();
  });
  connect(m_weight, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_updating)
      return;
    // Unreadable, zero or negative: no weight entered (never a negative weight).
    const float w = ParseWeight(text, -1);
    Fields.Weight = w > 0 ? w : 0;
    Validate();
  });
  // Rewriting waits until editing is finished. Doing it at each key would reformat a number while
  // it is still being typed.
  for (QLineEdit *e : {m_width, m_depth, m_height, m_weight})
    connect(e, &QLineEdit::editingFinished, this, &TAddItemForm::FillControls);
  connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int entry) {
    if (!m_updating)
      OnShapeChanged(entry);
  });
  // The entry is -1 when nothing is selected, which is no colour to store.
  connect(m_color, &QComboBox::currentIndexChanged, this, [this](int entry) {
    if (m_updating || entry < 0)
      return;
    Fields.ColorIndex = entry;
    Validate();
  });
  connect(m_noTilt, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating)
      return;
    // No turning includes no tilting, so NoTurn never stays without NoTilt here. With both set,
    // unticking tilt clears both flags; ticking tilt alone adds only its own.
    if (on)
      Fields.Flags |= NoTilt;
    else
      Fields.Flags &= static_cast<std::uint8_t>(~(NoTilt | NoTurn));
    SyncRestrictions();
  });
  connect(m_noTurn, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating)
      return;
    // The other half of the rule: ticking sets both flags, while unticking clears only NoTurn and
    // leaves the item untiltable. SyncRestrictions then shows the result in both boxes.
    if (on)
      Fields.Flags |= NoTilt | NoTurn;
    else
      Fields.Flags &= static_cast<std::uint8_t>(~NoTurn);
    SyncRestrictions();
  });
  connect(m_bottomMost, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating)
      return;
    // This flag and TopMost depend on no other box, so Validate is enough and no other tick has to
    // be brought in line.
    Fields.Flags = on ? (Fields.Flags | BottomMost) : (Fields.Flags & static_cast<std::uint8_t>(~BottomMost));
    Validate();
  });
  connect(m_topMost, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating)
      return;
    Fields.Flags = on ? (Fields.Flags | TopMost) : (Fields.Flags & static_cast<std::uint8_t>(~TopMost));
    Validate();
  });

  Fields.Prepare(nullptr, 0);
  TranslateForm(this);
  // Comes last because it ends in Validate, which reads Fields and touches nearly all the controls
  // made above.
  SetDangerousGoodsShown(false);
}

TAddItemForm::~TAddItemForm() = default;

// The parent owns the field, so nobody has to delete it.
QLineEdit *TAddItemForm::Edit(const char *name, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

// Everything except the tick box sits in m_goodsWidgets, so one setVisible call shows or hides all
// the goods fields.
void TAddItemForm::BuildDangerousGoods(QFrame *panel) {
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 4, 0, 4);
  m_hazardous = new QCheckBox(QStringLiteral("Dangerous Good"), panel);
  m_hazardous->setObjectName(QStringLiteral("CheckHazardous"));
  m_hazardous->setProperty("tag", 5030);
  QFont bold = m_hazardous->font();
  bold.setBold(true);
  m_hazardous->setFont(bold);
  layout->addWidget(m_hazardous);
  m_goodsWidgets = new QWidget(panel);
  auto *grid = new QGridLayout(m_goodsWidgets);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Caption(5031, QStringLiteral("IMCO Class"), m_goodsWidgets), 0, 0);
  const char *names[3] = {"ComboIMDGcode", "ComboIMDGcode2", "ComboIMDGcode3"};
  for (int i = 0; i < 3; ++i) {
    m_classes[i] = new QComboBox(m_goodsWidgets);
    m_classes[i]->setObjectName(QLatin1String(names[i]));
    m_classes[i]->setMaxVisibleItems(50);
    // Counts along with the codes: HazardIcon takes the position of the code in IMDGClassCodes, so
    // both must keep the same order.
    int icon = 0;
    for (const QString &code : IMDGClassCodes())
      m_classes[i]->addItem(HazardIcon(icon++, 24), code);
    // Not the same as no selection: picking this entry stores "-" as the class, while index -1
    // stores an empty string.
    m_classes[i]->addItem(QStringLiteral("-"));
    // Adding the first item selects it, so the selection is taken back. This happens before the
    // connect, so no class is written to Fields.
    m_classes[i]->setCurrentIndex(-1);
    grid->addWidget(m_classes[i], 0, i + 1);
    connect(m_classes[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!m_updating)
        OnClassChanged(i);
    });
  }
  grid->addWidget(Caption(5032, QStringLiteral("UN Number"), m_goodsWidgets), 1, 0);
  m_unNumber = Edit("EditUNnumber", m_goodsWidgets);
  grid->addWidget(m_unNumber, 1, 1);
  // Shown whenever the number is known, so the information can be reached.
  m_goodsInfo = new QPushButton(QStringLiteral("..."), m_goodsWidgets);
  m_goodsInfo->setObjectName(QStringLiteral("TntButton1"));
  m_goodsInfo->setFixedWidth(32);
  grid->addWidget(m_goodsInfo, 1, 2, Qt::AlignLeft);
  m_unName = new QLabel(m_goodsWidgets);
  m_unName->setObjectName(QStringLiteral("LabelUNname"));
  m_unName->setWordWrap(true);
  grid->addWidget(m_unName, 2, 1, 1, 3);
  layout->addWidget(m_goodsWidgets);
  connect(m_hazardous, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_updating)
      SetDangerousGoodsShown(on);
  });
  connect(m_unNumber, &QLineEdit::textChanged, this, [this] {
    if (!m_updating)
      OnUNNumberChanged();
  });
  connect(m_goodsInfo, &QPushButton::clicked, this, [this] {
    // Looked up again at the click, since the number may have changed since the button was shown.
    TDangerousGoodsType *good = Libraries().DangerousGoodsTypes.FindByUNNumber(m_unNumber->text().trimmed());
    if (!good)
      return;
    // When this callback is set, it takes the place of the modal dialog.
    if (ShowGoodsInfo) {
      ShowGoodsInfo(*good);
      return;
    }
    TDangerousGoodsInfoForm info(this);
    info.ShowGood(*good, Libraries().Segregation);
    info.exec();
  });
}

// Called both for a user's tick and from FillControls. Only the tick changes the goods fields;
// during filling just the visibility and the height are set.
void TAddItemForm::SetDangerousGoodsShown(bool shown) {
  m_goodsWidgets->setVisible(shown);
  m_goodsPanel->setFixedHeight(shown ? GoodsPanelOpen : GoodsPanelClosed);
  if (shown && !m_updating) {
    // The lists and the number are read again (not while the fields are
    // being shown: that would overwrite classes the lists cannot show).
    const bool was = m_updating;
    m_updating = false;
    for (int i = 0; i < 3; ++i)
      OnClassChanged(i);
    // Read after the lists, so that for a known number the classes of that good replace what the
    // lists held.
    OnUNNumberChanged();
    m_updating = was;
  } else if (!m_updating) {
    // Only Fields is emptied. The lists and the number keep their entries, so ticking the box
    // again brings them back.
    Fields.IMDGClass.clear();
    Fields.IMDGSubClass1.clear();
    Fields.IMDGSubClass2.clear();
    Fields.UNNumber.clear();
  }
  Validate();
}

// The list number picks the field: 0 is the main class, 1 and 2 are the subsidiary ones.
void TAddItemForm::OnClassChanged(int list) {
  QString *target[3] = {&Fields.IMDGClass, &Fields.IMDGSubClass1, &Fields.IMDGSubClass2};
  *target[list] = m_classes[list]->currentIndex() >= 0 ? m_classes[list]->currentText() : QString();
  Validate();
}

void TAddItemForm::OnUNNumberChanged() {
  Fields.UNNumber = m_unNumber->text().trimmed();
  TDangerousGoodsType *good = Libraries().DangerousGoodsTypes.FindByUNNumber(Fields.UNNumber);
  m_goodsInfo->setVisible(good != nullptr);
  // An unknown number is kept in Fields and leaves the chosen classes alone, so they can be set by
  // hand.
  if (!good) {
    m_unName->clear();
    return;
  }
  m_unName->setText(good->Name);
  // The lists are searched by the first three characters, so a code "1.4S" selects the entry
  // "1.4". A code without an entry gives -1, hence no selection.
  const QString codes[3] = {good->IMDGClass, good->IMDGSubClass1, good->IMDGSubClass2};
  for (int i = 0; i < 3; ++i)
    m_classes[i]->setCurrentIndex(m_classes[i]->findText(codes[i].left(3), Qt::MatchFixedString));
  // Called directly because a list whose index did not change sends no signal, though its field in
  // Fields may have been cleared in the meantime.
  for (int i = 0; i < 3; ++i)
    OnClassChanged(i);
}

// Applies what follows from a shape to Fields and to the controls. FillControls uses it as well,
// so the rules are the same for a loaded item and for a user's choice.
void TAddItemForm::OnShapeChanged(int entry) {
  if (entry < 0 || entry > 2)
    return;
  Fields.Shape = ShapeOfEntry[entry];
  if (Fields.Shape == ShapeCylinder)
    Fields.Depth = Fields.Width;
  const bool cylinder = Fields.Shape == ShapeCylinder;
  m_depthLabel->setVisible(!cylinder);
  m_depth->setVisible(!cylinder);
  m_units[1]->setVisible(!cylinder);
  m_noTilt->setEnabled(Fields.Shape != ShapePallet);
  if (Fields.Shape == ShapePallet) {
    Fields.Flags |= NoTilt;
    // The old value is put back rather than false: under FillControls the guard is already on and
    // must stay on until everything is filled.
    const bool was = m_updating;
    m_updating = true;
    m_noTilt->setChecked(true);
    m_updating = was;
  }
  if (cylinder) {
    const bool was = m_updating;
    m_updating = true;
    m_depth->setText(m_width->text());
    m_updating = was;
  }
  // Worked out for every shape; Validate sets it back to 0 unless the shape is a pallet.
  Fields.BaseHeight = PalletBaseHeight(Fields.Height);
  Validate();
}

// Shows the flags in both boxes without running their handlers, which would change the flags
// again.
void TAddItemForm::SyncRestrictions() {
  const bool was = m_updating;
  m_updating = true;
  m_noTilt->setChecked(Fields.Flags & NoTilt);
  m_noTurn->setChecked(Fields.Flags & NoTurn);
  m_updating = was;
  Validate();
}

void TAddItemForm::PrepareControls() {
  m_limitUnreadable = false; // the fields are shown as they are
  // Clearing and refilling the list changes its index, and the first item added becomes the
  // current one. Without the guard that would turn each item into a box before FillControls could
  // show its shape.
  m_updating = true;
  m_shape->clear();
  m_shape->addItems({Text(8200), Text(8201), Text(8202)});
  m_updating = false;
  FillControls();
  m_count->setFocus();
}

// Filled before the base class handles the event, and again at each show, so a reused dialog shows
// the current Fields.
void TAddItemForm::showEvent(QShowEvent *event) {
  PrepareControls();
  QDialog::showEvent(event);
}

// Writes all of Fields into the controls in the current units. Numbers not above 0 appear as empty
// fields, except the limit, where 0 has a meaning of its own.
void TAddItemForm::FillControls() {
  m_updating = true;
  m_count->setText(Fields.Quantity > 0 ? QString::number(Fields.Quantity) : QString());
  m_shape->setCurrentIndex(EntryOfShape(Fields.Shape));
  for (int i = 0; i < 3; ++i)
    m_units[i]->setText(CurrentLengthSuffix().trimmed());
  m_units[3]->setText(CurrentWeightSuffix().trimmed());
  m_limitUnit->setText(CurrentWeightSuffix().trimmed());
  m_limit->setPlaceholderText(Text(5018));
  // A refused text must survive a refill caused by another field or a unit switch. Otherwise an
  // older limit would appear in its place. A negative limit means none and leaves the field empty.
  if (!m_limitUnreadable)
    m_limit->setText(Fields.MaxLoadOnTop >= 0 ? FormatWeightCurrent(false, Fields.MaxLoadOnTop) : QString());
  m_stop->setValue(Fields.Stop);
  m_width->setText(Fields.Width > 0 ? FormatLengthCurrent(false, Fields.Width) : QString());
  m_height->setText(Fields.Height > 0 ? FormatLengthCurrent(false, Fields.Height) : QString());
  m_depth->setText(Fields.Depth > 0 ? FormatLengthCurrent(false, Fields.Depth) : QString());
  m_weight->setText(Fields.Weight > 0 ? FormatWeightCurrent(false, Fields.Weight) : QString());
  m_description->setText(Fields.Description);
  m_noTilt->setChecked(Fields.Flags & NoTilt);
  m_noTurn->setChecked(Fields.Flags & NoTurn);
  m_bottomMost->setChecked(Fields.Flags & BottomMost);
  m_topMost->setChecked(Fields.Flags & TopMost);
  const QString codes[3] = {Fields.IMDGClass, Fields.IMDGSubClass1, Fields.IMDGSubClass2};
  for (int i = 0; i < 3; ++i)
    m_classes[i]->setCurrentIndex(
        codes[i].isEmpty() ? -1 : m_classes[i]->findText(codes[i].left(3), Qt::MatchFixedString));
  m_unNumber->setText(Fields.UNNumber);
  m_goodsInfo->setVisible(Libraries().DangerousGoodsTypes.FindByUNNumber(Fields.UNNumber) != nullptr);
  m_unName->setText(m_goodsInfo->isVisible()
                        ? Libraries().DangerousGoodsTypes.FindByUNNumber(Fields.UNNumber)->Name
                        : QString());
  // A class or a number is enough to open the panel; subsidiary classes alone are not.
  const bool hazardous = !Fields.IMDGClass.isEmpty() || !Fields.UNNumber.isEmpty();
  m_hazardous->setChecked(hazardous);
  // While filling, the stored classes stay as they are.
  SetDangerousGoodsShown(hazardous);
  // Only the display is brought into 0 to 4; an index outside that range stays in Fields until the
  // user picks a colour.
  m_color->setCurrentIndex(Modulo5(Fields.ColorIndex));
  // The shape's own rules (depth hidden for drums, pallets never tilted).
  OnShapeChanged(EntryOfShape(Fields.Shape));
  m_updating = false;
  Validate();
}

// Brings everything that depends on Fields up to date. Handlers call it after their change, so it
// must not set a control whose handler would call it again.
void TAddItemForm::Validate() {
  // An unreadable max. load on top is never taken as "no limit": OK waits.
  m_ok->setEnabled(ItemOkAllowed(Fields) && !m_limitUnreadable);
  const TItemCapacity capacity = ItemCapacity(Fields);
  if (capacity.Computed) {
    m_capacity->setText(capacity.Text);
    m_link->show();
  } else {
    m_capacity->clear();
    m_link->hide();
  }
  m_capacity->setToolTip(m_capacity->text());
  QPalette p = m_count->palette();
  // Falls back to the dialog's own text colour, not the field's, which may still be red from the
  // last call.
  p.setColor(QPalette::Text, capacity.QuantityRed ? Qt::red : palette().color(QPalette::Text));
  m_count->setPalette(p);
  m_count->setProperty("tooMany", capacity.QuantityRed);
  QPalette limitPalette = m_limit->palette();
  limitPalette.setColor(QPalette::Text, m_limitUnreadable ? Qt::red : palette().color(QPalette::Text));
  m_limit->setPalette(limitPalette);
  if (Fields.Shape != ShapePallet)
    Fields.BaseHeight = 0;
  UpdatePreview();
}

// The height is passed before the depth, unlike the order of the fields in the dialog.
void TAddItemForm::UpdatePreview() {
  m_preview->Show(Fields.Shape, Fields.Width, Fields.Height, Fields.Depth,
                  Fields.Shape == ShapePallet ? Fields.BaseHeight : 0, Modulo5(Fields.ColorIndex));
}

// The preview is hidden while the choice is open. The Validate at the end also runs when nothing
// was chosen, as it leads to UpdatePreview and its Show call.
void TAddItemForm::OtherContainerTypes() {
  const QPoint at = m_link->mapToGlobal(QPoint(0, 0));
  m_preview->SetVisible(false);
  const TContainerType *chosen = nullptr;
  if (ChooseContainerType) {
    chosen = ChooseContainerType(at);
  } else {
    QMenu menu(this);
    const TContainerTypes &types = Libraries().ContainerTypes;
    // Each entry carries its index in the list of types, so the choice is found by place and not
    // by its text.
    for (int i = 0; i < types.Count(); ++i)
      menu.addAction(types[i]->Description)->setData(i);
    if (QAction *a = menu.exec(at))
      chosen = types[a->data().toInt()];
  }
  if (chosen)
    Fields.ChooseContainerType(*chosen);
  Validate();
}

// Only the way numbers are shown changes: Fields is not converted, and FillControls writes the
// same values out in the new unit.
void TAddItemForm::SwitchLengthUnit() {
  m_preview->SetVisible(false);
  SwitchUnitAt(m_units[0], true, ChooseLengthUnit);
  FillControls();
}

void TAddItemForm::SwitchWeightUnit() {
  m_preview->SetVisible(false);
  SwitchUnitAt(m_units[3], false, ChooseWeightUnit);
  FillControls();
}

// The limit shares the weight unit with the item's weight, so switching at either link changes
// both fields.
void TAddItemForm::SwitchLimitUnit() {
  m_preview->SetVisible(false);
  SwitchUnitAt(m_limitUnit, false, ChooseWeightUnit);
  FillControls();
}

void TAddItemForm::SelectPackageType() {
  m_limitUnreadable = false;
  TPackingListItem *type = nullptr;
  // A set callback replaces the picker form. Either way a null result means no choice, and the
  // item's values are not loaded.
  if (PickPackageType) {
    type = PickPackageType();
  } else {
    TSelectPackageTypeForm picker(Libraries().PackageTypes, this);
    picker.Reload();
    if (picker.exec() == QDialog::Accepted)
      type = picker.ChosenPackageType;
  }
  if (!type)
    return;
  Fields.LoadItem(*type, false);
  // The loaded values must be in the controls before the focus moves. It goes to the count if that
  // is still missing, otherwise to the description.
  FillControls();
  (Fields.Quantity > 0 ? m_description : m_count)->setFocus();
}

// OK and Cancel both end here, but only OK can teach the package library, and only in learn mode
// with a description. The base height is cleared first, so that a box or drum is not learned with
// a pallet's base.
void TAddItemForm::done(int result) {
  if (Fields.Shape != ShapePallet)
    Fields.BaseHeight = 0;
  if (result == QDialog::Accepted && LearnMode && !Fields.Description.isEmpty())
    LearnPackageType(Fields, Libraries().PackageTypes);
  m_preview->SetVisible(false);
  QDialog::done(result);
}
