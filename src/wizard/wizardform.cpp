/*
 * Drives two guided paths over one stack of pages: from a single package to how many fit per
 * container type, and from the document's packing list to how many containers it needs, each
 * ending in costs. The constructor builds all seven pages, and ShowPage and GoBack move between
 * them. Typed values go into m_item, which the counting reads together with SelectedGroup; the
 * rows land in a result list, and the cost page takes them from there without counting again. The
 * document is changed only through callbacks in m_host, each of which is tested before use because
 * it may be unset.
 */
#include "wizard/wizardform.h"
#include "dialogs/itempreview.h"
#include "dialogs/linklabel.h"
#include "dialogs/workprogress.h"
#include "model/container.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/package.h"
#include "model/packagecap.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/ui/interfacefont.h"
#include "settings/ui/translateui.h"
#include "settings/ui/unitmenus.h"
#include "settings/units.h"
#include "view3d/sceneviewer.h"
#include "wizard/wizardcostrows.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardplan.h"
#include "wizard/wizardresultlist.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Link heights in pixels. The two links that begin a path on the start page are the taller ones;
// the other links take the default of AddLink.
constexpr int kLinkHeight = 49;
constexpr int kStartLinkHeight = 73;

// The label is made without text and carries its text key as the "tag" property; showEvent runs
// TranslateForm over the whole form later. A pixelSize of 0 keeps the inherited size.
QLabel *TaggedLabel(int tag, QWidget *parent, int pixelSize = 0, bool bold = false) {
  auto *label = new QLabel(parent);
  label->setProperty("tag", tag);
  label->setWordWrap(true);
  QFont f = label->font();
  if (pixelSize > 0)
    f.setPixelSize(pixelSize);
  f.setBold(bold);
  // Size and boldness are set explicitly here, so the font that showEvent gives the whole form
  // later reaches these labels only in what was left open, such as the family.
  label->setFont(f);
  return label;
}

// A page with its header and (tag above 0) a line of text below it.
QVBoxLayout *PageLayout(QWidget *page, int headerTag, int textTag) {
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(6);
  layout->addWidget(TaggedLabel(headerTag, page, 18, true));
  if (textTag > 0)
    layout->addWidget(TaggedLabel(textTag, page));
  return layout;
}

// Returns the link so that the caller can connect its clicked signal or keep a pointer to it.
// caption and explanation are text keys, as the tags of the labels are.
TWizardLink *AddLink(QVBoxLayout *layout, QWidget *page, const QString &name, int caption, int explanation,
                     int height = kLinkHeight) {
  auto *link = new TWizardLink(caption, explanation, height, page);
  link->setObjectName(name);
  layout->addWidget(link);
  return link;
}

// A picture for the start page and the single item page: a box on a floor.
QPixmap BoxPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Corners are given on a grid of 10 by 10 units, so the drawing scales with size. For size 161 a
  // unit is 16.1 pixels and the front face runs from x 32.2 to 96.6 and from y 64.4 to 128.8. The
  // three faces share corner points, so their outlines meet without gaps.
  const double s = size / 10.0;
  const QPointF front[] = {{2 * s, 4 * s}, {6 * s, 4 * s}, {6 * s, 8 * s}, {2 * s, 8 * s}};
  const QPointF top[] = {{2 * s, 4 * s}, {4 * s, 2.5 * s}, {8 * s, 2.5 * s}, {6 * s, 4 * s}};
  const QPointF side[] = {{6 * s, 4 * s}, {8 * s, 2.5 * s}, {8 * s, 6.5 * s}, {6 * s, 8 * s}};
  p.setPen(QPen(QColor(0x80, 0x5A, 0x2E), 1.5));
  p.setBrush(QColor(0xD9, 0xA8, 0x62));
  p.drawPolygon(front, 4);
  p.setBrush(QColor(0xEC, 0xC5, 0x8A));
  p.drawPolygon(top, 4);
  p.setBrush(QColor(0xB8, 0x8A, 0x4C));
  p.drawPolygon(side, 4);
  return pixmap;
}

} // namespace

// The top bar is built first because ShowPage uses its Back button and check box. The pages are
// made without a parent, and the stack takes ownership as each is added. A page's position in the
// list becomes its index, which ShowPage and CurrentPage convert to and from TPage by value, so a
// new page needs its place in both the list and the enum.
TWizardForm::TWizardForm(const TWizardHost &host, QWidget *parent) : QDialog(parent), m_host(host) {
  setObjectName(QStringLiteral("WizardForm"));
  setProperty("tag", 9000);
  setWindowTitle(QStringLiteral("Quolt! Wizard"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildTopBar());
  m_pages = new QStackedWidget(this);
  layout->addWidget(m_pages, 1);
  // In the order of TPage.
  for (QWidget *page :
       {BuildStartPage(), BuildFitCargo1(),
        BuildResultsPage("WizardFitCargo2", 9300, "SpeedButton1", "ListBox2", QStringLiteral("LinkCargo"),
                         true),
        BuildCostsPage("WizardFitCargo3", 9400, "TntScrollBox1", QStringLiteral("LinkCargo"), true),
        BuildSingleItem1(),
        BuildResultsPage("WizardSingleItem2", 9600, "SpeedButton4", "ListBox1", QStringLiteral("LinkSingle"),
                         false),
        BuildCostsPage("WizardSingleItem3", 9700, "ScrollBox1", QStringLiteral("LinkSingle"), false)})
    m_pages->addWidget(page);
  resize(630, 404);
  setMinimumSize(630, 404);
}

TWizardForm::~TWizardForm() = default;

QWidget *TWizardForm::BuildTopBar() {
  auto *bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("WizardStartBottom"));
  bar->setFixedHeight(40);
  bar->setAutoFillBackground(true);
  QPalette p = bar->palette();
  p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
  p.setColor(QPalette::WindowText, Qt::white);
  bar->setPalette(p);
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 10, 4);
  m_back = new QPushButton(bar);
  m_back->setObjectName(QStringLiteral("BackButton"));
  m_back->setText(QStringLiteral("Back")); // translation fills only buttons that have a text
  m_back->setProperty("tag", 9120);
  // In a QDialog an auto-default button can be pressed by Enter, a key that keyPressEvent handles
  // per page. Without a focus policy, a click on Back also leaves the keyboard focus where it was.
  m_back->setAutoDefault(false);
  m_back->setFocusPolicy(Qt::NoFocus);
  connect(m_back, &QPushButton::clicked, this, &TWizardForm::GoBack);
  row->addWidget(m_back);
  auto *banner = new QLabel(QStringLiteral("Quolt!"), bar);
  QFont f = banner->font();
  f.setPixelSize(20);
  f.setBold(true);
  banner->setFont(f);
  row->addWidget(banner);
  row->addStretch();
  m_dontShow = new QCheckBox(bar);
  m_dontShow->setObjectName(QStringLiteral("DontShow"));
  m_dontShow->setText(QStringLiteral("Don't show this again"));
  m_dontShow->setProperty("tag", 9130);
  m_dontShow->setPalette(p);
  // The box is worded negatively while the setting is positive, so the value is inverted here and
  // again in showEvent. The setting changes at once, not when the wizard closes.
  connect(m_dontShow, &QCheckBox::toggled, this, [](bool on) { ShowWizard = !on; });
  row->addWidget(m_dontShow);
  return bar;
}

QWidget *TWizardForm::BuildStartPage() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("WizardStart"));
  auto *layout = PageLayout(page, 9100, 0);
  connect(AddLink(layout, page, "LinkFitCargo", 9101, 9102, kStartLinkHeight), &TWizardLink::clicked, this,
          [this] {
            // RefreshPackingListPage runs on each entry because the list may have changed since
            // the page was built; it settles which links are offered.
            ShowPage(WizardFitCargo1);
            RefreshPackingListPage();
          });
  connect(AddLink(layout, page, "LinkSingleItem", 9103, 9104, kStartLinkHeight), &TWizardLink::clicked, this,
          [this] {
            ShowPage(WizardSingleItem1);
            // Index 0 is the width. The page is switched first, so the field is already on the
            // visible page when it takes the focus.
            m_edits[0]->setFocus();
          });
  auto *line = new QFrame(page);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  connect(AddLink(layout, page, "LinkOpenFile", 9107, 9108), &TWizardLink::clicked, this,
          &TWizardForm::OpenFileInstead);
  layout->addStretch();
  return page;
}

QWidget *TWizardForm::BuildFitCargo1() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("WizardFitCargo1"));
  auto *layout = PageLayout(page, 9200, 9201);
  auto *row = new QHBoxLayout;
  m_grid = new QTreeView(page);
  m_grid->setObjectName(QStringLiteral("VirtualStringTree1"));
  m_grid->setRootIsDecorated(false);
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Hiding a column and setting the resize mode of a single section need a model with its columns
  // in place, so all of this waits for setModel. Without a model the grid simply stays empty.
  if (m_host.PackingListModel) {
    m_grid->setModel(m_host.PackingListModel);
    // This must follow setModel, which gives the view a selection model of its own. Sharing the
    // host's selection lets the edit and remove actions work on the rows picked here.
    if (m_host.PackingListSelection)
      m_grid->setSelectionModel(m_host.PackingListSelection);
    m_grid->setColumnHidden(0, true); // the colour swatch: the wizard shows the six values only
    m_grid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->header()->setSectionResizeMode(2, QHeaderView::Stretch); // the description takes what is left
    connect(m_host.PackingListModel, &QAbstractItemModel::modelReset, this,
            &TWizardForm::RefreshPackingListPage);
  }
  row->addWidget(m_grid, 1);
  auto *buttons = new QVBoxLayout;
  const std::pair<const char *, QAction *> commands[] = {{"ButtonAddItem", m_host.AddItem},
                                                         {"ButtonEditItem", m_host.EditItem},
                                                         {"ButtonRemoveItem", m_host.RemoveItem}};
  for (const auto &[name, action] : commands) {
    auto *button = new QToolButton(page);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // With a default action the button takes its text, icon and enabled state from the host's
    // action and triggers it, so no connection is needed here. A null action leaves a button that
    // does nothing.
    if (action)
      button->setDefaultAction(action);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  row->addLayout(buttons);
  layout->addLayout(row, 1);
  m_loadList = new TLinkLabel(QString(), page);
  m_loadList->setObjectName(QStringLiteral("LoadPackingList"));
  m_loadList->setProperty("tag", 9220);
  // When OpenFile returns, the page is checked again: if packages were loaded, this link
  // disappears and the link to the results becomes available.
  connect(m_loadList, &TLinkLabel::clicked, this, [this] {
    if (m_host.OpenFile)
      m_host.OpenFile();
    RefreshPackingListPage();
  });
  layout->addWidget(m_loadList);
  m_listComplete = AddLink(layout, page, "LinkPackingListComplete", 9210, 9211);
  connect(m_listComplete, &TWizardLink::clicked, this, &TWizardForm::ListContainersPerType);
  return page;
}

QToolButton *TWizardForm::BuildGroupButton(QWidget *page, const char *name) {
  auto *button = new QToolButton(page);
  button->setObjectName(QLatin1String(name));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMinimumWidth(200);
  // No menu is attached to the button, so a press arrives as an ordinary click, and
  // ChooseGroupFrom builds the menu from the groups the library has at that moment.
  connect(button, &QToolButton::clicked, this, [this, button] { ChooseGroupFrom(button); });
  return button;
}

// Page 2 of a path (fit cargo: base tag 9300, single item: 9600): the group
// button, the result list, and the links to the costs and Done.
QWidget *TWizardForm::BuildResultsPage(const char *pageName, int baseTag, const char *groupName,
                                       const char *listName, const QString &linkPrefix, bool containers) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(pageName));
  auto *layout = PageLayout(page, baseTag, baseTag + 1);
  auto *groupRow = new QHBoxLayout;
  // The caption beside the group button uses the same key on both paths, so it does not follow
  // baseTag.
  groupRow->addWidget(TaggedLabel(9602, page));
  QToolButton *group = BuildGroupButton(page, groupName);
  groupRow->addWidget(group);
  groupRow->addStretch();
  layout->addLayout(groupRow);
  auto *list = new TWizardResultList(containers, page);
  list->setObjectName(QLatin1String(listName));
  connect(list, &TWizardResultList::viewRequested, this,
          containers ? &TWizardForm::ViewFitCargo : &TWizardForm::ViewSingleItem);
  layout->addWidget(list, 1);
  connect(AddLink(layout, page, linkPrefix + QStringLiteral("Costs"), baseTag + 10, baseTag + 11),
          &TWizardLink::clicked, this, &TWizardForm::ShowCostPage);
  connect(AddLink(layout, page, linkPrefix + QStringLiteral("Done"), baseTag + 12, baseTag + 13),
          &TWizardLink::clicked, this, &QDialog::close);
  (containers ? m_cargoGroup : m_singleGroup) = group;
  (containers ? m_cargoResults : m_singleResults) = list;
  return page;
}

// Page 3 of a path (fit cargo: base tag 9400, single item: 9700): the cost rows and Done.
QWidget *TWizardForm::BuildCostsPage(const char *pageName, int baseTag, const char *scrollName,
                                     const QString &linkPrefix, bool containers) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(pageName));
  auto *layout = PageLayout(page, baseTag, baseTag + 1);
  auto *scroll = new QScrollArea(page);
  scroll->setObjectName(QLatin1String(scrollName));
  scroll->setWidgetResizable(true);
  auto *rows = new TWizardCostRows(containers, scroll);
  scroll->setWidget(rows);
  layout->addWidget(scroll, 1);
  connect(AddLink(layout, page, linkPrefix + QStringLiteral("CostsDone"), baseTag + 10, baseTag + 11),
          &TWizardLink::clicked, this, &QDialog::close);
  (containers ? m_cargoCosts : m_singleCosts) = rows;
  return page;
}

QWidget *TWizardForm::BuildSingleItem1() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("WizardSingleItem1"));
  auto *layout = PageLayout(page, 9500, 9501);
  auto *row = new QHBoxLayout;
  auto *fields = new QGridLayout;
  // The field index means width, depth, height, weight everywhere in this class, which differs
  // from the member order of TWizardItem. Indexes below 3 are lengths and 3 is the weight;
  // ReadItemInput, SwitchUnit and ShowUnitsAndValues rely on that.
  const char *names[4] = {"EditWidth", "EditDepth", "EditHeight", "EditWeight"};
  const int tags[4] = {5004, 5005, 5006, 5007};
  for (int i = 0; i < 4; ++i) {
    m_edits[i] = new QLineEdit(page);
    m_edits[i]->setObjectName(QLatin1String(names[i]));
    m_edits[i]->setFixedWidth(100);
    auto *caption = TaggedLabel(tags[i], page);
    caption->setWordWrap(false);
    caption->setBuddy(m_edits[i]);
    auto *unit = new TLinkLabel(QString(), page);
    // Adding 4 skips the letters "Edit", so "EditWidth" gives the object name "UnitWidth". Each
    // entry of names must therefore begin with those four letters.
    unit->setObjectName(QStringLiteral("Unit") + QLatin1String(names[i] + 4));
    m_unitLabels[i] = unit;
    fields->addWidget(caption, i, 0);
    fields->addWidget(m_edits[i], i, 1);
    fields->addWidget(unit, i, 2);
    // Only what the user typed is read again; shown values keep their full precision.
    connect(m_edits[i], &QLineEdit::textEdited, this, [this, i] { ReadItemInput(i); });
    connect(unit, &TLinkLabel::clicked, this, [this, i] { SwitchUnit(i); });
  }
  m_noTilt = new QCheckBox(page);
  m_noTilt->setObjectName(QStringLiteral("CheckNoTilt"));
  m_noTilt->setProperty("tag", 5011);
  m_noTurn = new QCheckBox(page);
  m_noTurn->setObjectName(QStringLiteral("CheckNoTurn"));
  m_noTurn->setProperty("tag", 5014);
  m_bottomMost = new QCheckBox(page);
  m_bottomMost->setObjectName(QStringLiteral("CheckBottomMost"));
  m_bottomMost->setProperty("tag", 5012);
  // The check boxes continue below the four input rows, in grid rows 4 to 6, each across all three
  // columns.
  int line = 4;
  for (QCheckBox *box : {m_noTilt, m_noTurn, m_bottomMost}) {
    fields->addWidget(box, line++, 0, 1, 3);
    connect(box, &QCheckBox::toggled, this, &TWizardForm::ReadFlags);
  }
  row->addLayout(fields);
  row->addStretch();
  auto *previewArea = new QWidget(page);
  previewArea->setObjectName(QStringLiteral("PreviewArea"));
  previewArea->setFixedSize(169, 161);
  m_picture = new QLabel(previewArea);
  m_picture->setObjectName(QStringLiteral("WizardPicture"));
  m_picture->setPixmap(BoxPicture(161));
  m_picture->setGeometry(4, 0, 161, 161);
  // Made now, hidden: a GL view that first appears in a shown window makes
  // the window be created anew (it jumps and loses what is being typed).
  m_preview = new TItemPreview(previewArea);
  // Viewer() is null without OpenGL. The picture then remains the only thing in this area, since
  // ShowItemPreview returns early.
  if (m_preview->Viewer())
    m_preview->Viewer()->setGeometry(previewArea->rect());
  row->addWidget(previewArea, 0, Qt::AlignTop);
  layout->addLayout(row, 1);
  m_calculate = AddLink(layout, page, "LinkCalculate", 9510, 9511);
  // Nothing has been entered yet; ReadItemInput enables the link once all three sizes are
  // positive.
  m_calculate->setEnabled(false);
  connect(m_calculate, &TWizardLink::clicked, this, &TWizardForm::ListFitPerType);
  return page;
}

// Brings the form to its starting state on each show: texts, font, default group, units and start
// page. TranslateForm has to come before the title check, which puts back the caption that an
// empty translation would have replaced.
void TWizardForm::showEvent(QShowEvent *event) {
  TranslateForm(this);
  QFont f = InterfaceFont();
  setFont(f);
  // The title of key 9000 is empty in the built-in languages: keep the caption then.
  const QString title = Text(9000);
  if (title.isEmpty() || title == QLatin1String("-"))
    setWindowTitle(QStringLiteral("Quolt! Wizard"));
  SelectedGroup = QStringLiteral("Containers");
  ShowUnitsAndValues();
  ShowPage(WizardStart);
  {
    // Filling the box from ShowWizard would otherwise emit toggled, whose handler writes
    // ShowWizard.
    const QSignalBlocker quiet(m_dontShow);
    m_dontShow->setChecked(!ShowWizard);
  }
  // ShowPage only ever hides this box, so it has to be shown explicitly here.
  m_dontShow->show();
  QDialog::showEvent(event);
}

TWizardForm::TPage TWizardForm::CurrentPage() const {
  return TPage(m_pages->currentIndex());
}

// All page changes go through here so that Back stays in step. Its enabled state matters besides
// its visibility, because the Backspace key tests it. The check box is not brought back when the
// user returns to the start page.
void TWizardForm::ShowPage(TPage page) {
  m_pages->setCurrentIndex(page);
  m_back->setVisible(page != WizardStart);
  m_back->setEnabled(page != WizardStart);
  // "Don't show this again" belongs to the start page as first shown only.
  if (page != WizardStart)
    m_dontShow->hide();
}

// Goes one step back along the current path. Both first pages fall to the default case and lead to
// the start page, where a further call changes nothing. Results pages reappear with the rows they
// already hold, while the packing list page is checked again.
void TWizardForm::GoBack() {
  switch (CurrentPage()) {
  case WizardSingleItem2: ShowPage(WizardSingleItem1); break;
  case WizardSingleItem3: ShowPage(WizardSingleItem2); break;
  case WizardFitCargo2:
    ShowPage(WizardFitCargo1);
    RefreshPackingListPage();
    break;
  case WizardFitCargo3: ShowPage(WizardFitCargo2); break;
  default: ShowPage(WizardStart); break;
  }
}

void TWizardForm::keyPressEvent(QKeyEvent *event) {
  const QWidget *focus = QApplication::focusWidget();
  const bool inText = qobject_cast<const QLineEdit *>(focus) != nullptr;
  switch (event->key()) {
  case Qt::Key_Escape: close(); return;
  // Enter does something on two pages only, but it is consumed on all of them, so QDialog never
  // gets the chance to press a default button with it.
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (CurrentPage() == WizardSingleItem1)
      m_calculate->Trigger();
    else if (CurrentPage() == WizardFitCargo2)
      close();
    return;
  case Qt::Key_Backspace:
    // In a text field Backspace deletes a character, never a page.
    if (!inText && m_back->isEnabled()) {
      GoBack();
      return;
    }
    break;
  default: break;
  }
  QDialog::keyPressEvent(event);
}

// A missing document counts as an empty list. The two links are complementary: an empty list
// offers loading one, and a filled list allows going on to the results.
void TWizardForm::RefreshPackingListPage() {
  const bool empty = !m_host.Document || m_host.Document->PackingList.Count() == 0;
  m_loadList->setVisible(empty);
  m_listComplete->setEnabled(!empty);
}

// Rewrites the unit captions and the fields from m_item, which stays in mm and kg whatever unit is
// shown. Only positive values are written, so an empty field (0) or unreadable text (-1) stays as
// the user left it. setText does not emit textEdited, so the rounded text shown is not read back
// into m_item.
void TWizardForm::ShowUnitsAndValues() {
  for (int i = 0; i < 3; ++i)
    m_unitLabels[i]->setText(CurrentLengthSuffix().trimmed());
  m_unitLabels[3]->setText(CurrentWeightSuffix().trimmed());
  const float sizes[3] = {m_item.Width, m_item.Depth, m_item.Height};
  for (int i = 0; i < 3; ++i)
    if (sizes[i] > 0)
      m_edits[i]->setText(FormatLengthCurrent(false, sizes[i]));
  if (m_item.Weight > 0)
    m_edits[3]->setText(FormatWeightCurrent(false, m_item.Weight));
}

void TWizardForm::ReadItemInput(int field) {
  float *const values[4] = {&m_item.Width, &m_item.Depth, &m_item.Height, &m_item.Weight};
  const QString text = m_edits[field]->text();
  // An empty field is "not entered" (0); text that is no length or weight is -1.
  *values[field] = text.trimmed().isEmpty() ? 0 : field < 3 ? ParseLength(text, -1) : ParseWeight(text, -1);
  // Both 0 and -1 fail these tests, so one missing or unreadable size is enough to block the
  // calculation. The weight is not tested, because packages can be counted without one.
  m_calculate->setEnabled(m_item.Width > 0 && m_item.Depth > 0 && m_item.Height > 0);
  ShowItemPreview();
}

// Builds the flags from zero each time, so clearing a box removes its flag. Forbidding turns
// forbids tilting as well: with only m_noTurn ticked the result is NoTilt | NoTurn, although the
// m_noTilt box stays unticked.
void TWizardForm::ReadFlags() {
  std::uint8_t flags = 0;
  if (m_noTilt->isChecked())
    flags |= NoTilt;
  if (m_noTurn->isChecked())
    flags |= NoTilt | NoTurn;
  if (m_bottomMost->isChecked())
    flags |= BottomMost;
  m_item.Flags = flags;
  ShowItemPreview();
}

// Shows either the picture or the 3D preview, never both: the preview needs three positive sizes,
// and until then the picture takes its place.
void TWizardForm::ShowItemPreview() {
  if (!m_preview->Viewer())
    return; // no OpenGL: the picture stays
  const bool sized = m_item.Width > 0 && m_item.Height > 0 && m_item.Depth > 0;
  m_picture->setVisible(!sized);
  if (sized)
    m_preview->Show(ShapeBox, m_item.Width, m_item.Height, m_item.Depth, 0, 1);
  m_preview->SetVisible(sized);
}

// The preview is hidden while the unit menu is open, and the final ShowItemPreview restores it if
// the sizes allow. The host is told only when SwitchUnitAt reports a change; the fields are
// rewritten in either case.
void TWizardForm::SwitchUnit(int field) {
  m_preview->SetVisible(false);
  const bool length = field < 3;
  if (SwitchUnitAt(m_unitLabels[field], length, length ? ChooseLengthUnit : ChooseWeightUnit) &&
      m_host.UnitsChanged)
    m_host.UnitsChanged();
  ShowUnitsAndValues();
  ShowItemPreview();
}

// Picks a group through the hook or a menu and then lists the current page again. Only the two
// results pages have this button, so any page other than WizardFitCargo2 means the single item
// path.
void TWizardForm::ChooseGroupFrom(QToolButton *button) {
  const QStringList groups = ContainerGroups(Libraries().ContainerTypes);
  QString chosen;
  if (ChooseGroup) {
    chosen = ChooseGroup(groups, SelectedGroup);
  } else {
    QMenu menu(this);
    for (const QString &g : groups) {
      // An ampersand in a menu text would mark a shortcut key, hence the escaping. The caption is
      // for display only; the comparison and the stored choice use the raw group name.
      QAction *a = menu.addAction(EscapeAmpersands(GroupCaption(g)));
      a->setCheckable(true);
      a->setChecked(g == SelectedGroup);
      // chosen can be captured by reference because exec blocks until the menu closes, within its
      // lifetime. Dismissing the menu leaves it empty, and the method then returns without
      // changing anything.
      connect(a, &QAction::triggered, this, [&chosen, g] { chosen = g; });
    }
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
  }
  if (chosen.isEmpty())
    return;
  SelectedGroup = chosen;
  if (CurrentPage() == WizardFitCargo2)
    ListContainersPerType();
  else
    ListFitPerType();
}

// May replace SelectedGroup, so the listing methods call it before they pass the group to the
// calculation. Otherwise the button could name one group while the rows belong to another.
void TWizardForm::ShowGroup(QToolButton *button) {
  // A library may lack the factory group: its first group is listed instead of nothing.
  SelectedGroup = GroupOrFirst(Libraries().ContainerTypes, SelectedGroup);
  button->setText(EscapeAmpersands(GroupCaption(SelectedGroup)));
}

void TWizardForm::ListFitPerType() {
  // The sizes are checked here too, since this method is also reached by other ways than the link,
  // such as a change of group. Without three positive sizes the current page stays.
  if (!(m_item.Width > 0 && m_item.Depth > 0 && m_item.Height > 0))
    return;
  ShowPage(WizardSingleItem2);
  ShowGroup(m_singleGroup);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_singleResults->SetRows(FitPerType(m_item, Libraries().ContainerTypes, SelectedGroup));
  QApplication::restoreOverrideCursor();
}

void TWizardForm::ListContainersPerType() {
  if (!m_host.Document)
    return;
  ShowPage(WizardFitCargo2);
  ShowGroup(m_cargoGroup);
  // A copy of the list is stowed: the user's plan stays as it is. A long
  // list or a large group runs behind a progress window with Cancel.
  TWorkProgress progress;
  std::vector<TWizardRow> rows;
  const auto work = [&] {
    rows = ContainersPerType(
        m_host.Document->PackingList, Libraries().ContainerTypes, SelectedGroup,
        [&progress] { return progress.Stopped(); },
        [&progress](int done, int total) {
          progress.Done = done;
          progress.Total = total;
        });
  };
  // Done counts finished types, so the type in progress is Done + 1, limited to Total. With 2 of 5
  // done it shows 3, and with 5 of 5 it shows 5 rather than 6. Before the first report both are 0,
  // and the inner max makes it 1.
  const auto label = [&progress] {
    return Text(9033)
        .arg(std::min(progress.Done + 1, std::max(1, progress.Total.load())))
        .arg(progress.Total);
  };
  // After a stop the rows may be incomplete, so they are dropped, and the user returns to the
  // packing list. The result list keeps what it held before.
  if (!RunWithProgress(this, StripAllAmpersands(Text(9101)), label, progress, work)) {
    ShowPage(WizardFitCargo1);
    return;
  }
  m_cargoResults->SetRows(rows);
}

// The path is told from the current page, so this has to be called while a results page is
// showing. The cost rows are filled before their page appears.
void TWizardForm::ShowCostPage() {
  if (CurrentPage() == WizardFitCargo2) {
    m_cargoCosts->SetRows(m_cargoResults->Rows());
    ShowPage(WizardFitCargo3);
  } else {
    m_singleCosts->SetRows(m_singleResults->Rows());
    ShowPage(WizardSingleItem3);
  }
}

void TWizardForm::ViewSingleItem(int row) {
  const TWizardRow r = m_singleResults->Rows().at(std::size_t(row));
  // kTooManyToCount is -1 and would pass for "nothing fits", so it is excepted here and handled
  // below. A count of 0 ends here, -1 or a count above kPackageCap gives the message, and 1 up to
  // kPackageCap goes on to the plan.
  if (r.Count < 1 && r.Count != kTooManyToCount)
    return; // nothing fits: nothing to show
  if (r.Count == kTooManyToCount || r.Count > kPackageCap) {
    if (m_host.ShowMessage)
      m_host.ShowMessage(Text(9148)
                             .arg(r.Count == kTooManyToCount ? Text(9147) : QString::number(r.Count))
                             .arg(kPackageCap));
    return;
  }
  // The question about unsaved changes comes last, so the user is asked only when the plan can
  // really be built. Without that callback no question is asked, and a refusal leaves the document
  // untouched.
  if (!m_host.Document || !m_host.ChangePlanAndOptimize ||
      (m_host.MaySkipUnsavedChanges && !m_host.MaySkipUnsavedChanges()))
    return;
  // The row and the item are captured by value, so the change works with the numbers of this
  // moment even if the fields or the result list change before it runs.
  const TWizardItem item = m_item;
  m_host.ChangePlanAndOptimize(Text(9150), [this, r, item] {
    BuildSingleItemPlan(*m_host.Document, Libraries().ContainerTypes, r.Description, item, r.Count);
  });
}

void TWizardForm::ViewFitCargo(int row) {
  const TWizardRow r = m_cargoResults->Rows().at(std::size_t(row));
  // Here kTooManyToCount needs no case of its own: as -1 it fails the same test as a count of 0,
  // and nothing is shown.
  if (r.Count < 1 || !m_host.Document || !m_host.ChangePlanAndOptimize)
    return;
  // The document keeps its own packing list; the change only passes on the type of the row and the
  // number of containers counted for it.
  m_host.ChangePlanAndOptimize(Text(9150), [this, r] {
    UseContainersOfType(*m_host.Document, Libraries().ContainerTypes, r.Description, r.Count);
  });
}

// The wizard is hidden and pending events are processed first, so that it is off the screen before
// the host's Open command starts. Closing comes last because WA_DeleteOnClose then disposes of the
// form, and m_host is needed until the command has returned.
void TWizardForm::OpenFileInstead() {
  m_dontShow->hide();
  hide();
  QApplication::processEvents();
  if (m_host.OpenFile)
    m_host.OpenFile();
  close();
}
