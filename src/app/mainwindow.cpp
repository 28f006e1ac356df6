/*
 * Builds the main window and joins menus, tool bars, grid, 3D view and reports to one plan. The
 * command table drives it: CreateActions turns rows into actions, ConnectHandlers makes them run,
 * and UpdateCommandStates enables them from the state of document, history and reports. The grid
 * model and the view work on the shared m_doc, and RefreshPanels and RefreshScene bring them up to
 * date after a change. Selection travels both ways between grid and packages, with a flag that
 * stops the echo. Work on files and items is handed to free functions that take the window.
 */
#include "app/mainwindow.h"
#include "app/actiontable.h"
#include "app/containerpanel.h"
#include "app/documentcommands.h"
#include "app/itemcommands.h"
#include "app/packinglistdelegate.h"
#include "app/packinglistmodel.h"
#include "app/planhistory.h"
#include "app/recovery.h"
#include "app/reportcommands.h"
#include "app/viewcommands.h"
#include "app/wizardcommand.h"
#include "dialogs/additemform.h"
#include "model/containerops.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "rules/plancheck.h"
#include "rules/rulessummary.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/ui/interfacefont.h"
#include "settings/ui/translateui.h"
#include "view3d/loadview.h"
#include "view3d/offscreen.h"
#include "wizard/wizardform.h"
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The order matters. The layout puts actions on buttons and reads their checked state, so
// CreateActions comes first; ConnectHandlers needs both the actions and the grid model.
// UpdateCommandStates asks the history and the reports, so it waits until both exist.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setAcceptDrops(true);
  CreateHistory();
  CreateActions();
  CreateLayout();
  ConnectHandlers();
  ConnectRules();
  ApplyViewSettings();
  // MaySkipUnsavedChanges takes an empty callback as leave to go on without asking, so this must
  // be set for the question to appear. Closing the box with Escape counts as Cancel and keeps the
  // plan open.
  AskSaveChanges = [this] {
    const auto answer = QMessageBox::question(this, QStringLiteral("Quolt!"), Text(7021),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    return answer == QMessageBox::Save      ? TSaveAnswer::Save
           : answer == QMessageBox::Discard ? TSaveAnswer::Discard
                                            : TSaveAnswer::Cancel;
  };
  ShowError = [this](const QString &text) { QMessageBox::critical(this, QStringLiteral("Quolt!"), text); };
  ShowWarning = [this](const QString &caption, const QString &text) {
    QMessageBox::warning(this, caption, text);
  };
  TranslateForm(this);
  UpdateCommandStates(0, 0);
  // The signal comes just before the event loop goes to sleep. Command states, legend and title
  // are thus brought up to date after a burst of events, and a command need not do it itself.
  if (auto *dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::OnIdle);
  // Comes before RestoreWindowLayout, so that a stored geometry wins over this default size.
  resize(1100, 720);
  RestoreWindowLayout();
  RebuildRecentMenu();
}

// Members die after this body, and the child widgets only later, in the base class. Whatever still
// points into m_doc therefore has to be deleted here by hand, or it would outlive the document it
// uses.
TForm1::~TForm1() {
  // The history tells the window of its changes until it is gone.
  delete m_history;
  m_history = nullptr;
  // The view draws the document's packages: they go first, then the view.
  m_doc.Clear();
  delete m_loadView;
  m_loadView = nullptr;
}

bool TForm1::AnimationRunning() const {
  return m_loadView && m_loadView->AnimationRunning();
}

void TForm1::StopLoadAnimation() {
  if (m_loadView)
    m_loadView->StopLoadAnimation();
  SyncViewButtons(); // hides the animation bar
}

// Names must match the command table: an unknown one gives null, which the callers here use
// without a test. Renaming a command means renaming it in the tool bar lists and in OnIdle too.
QAction *TForm1::Action(const char *name) const {
  return m_actions.value(QLatin1String(name));
}

// A command goes into the menu whose tag equals its MenuTag, in table order; New, Open and Save
// all carry 1000 and so share one menu. A MenuTag that fits no menu would leave the command
// without an action, and ConnectHandlers and UpdateCommandStates expect one for each row.
void TForm1::CreateActions() {
  auto *modes = new QActionGroup(this); // the kExclusive ones, one at a time
  auto *views = new QActionGroup(this); // the standard views: the one shown, or none
  views->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const TMenuSpec &m : MainMenus()) {
    QMenu *menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
    menu->setProperty("tag", m.tag);
    for (const TCommand &spec : WindowCommands()) {
      if (spec.MenuTag != m.tag)
        continue;
      auto *action = new QAction(QString::fromUtf8(spec.Caption), this);
      action->setObjectName(QLatin1String(spec.Name));
      action->setProperty("tag", spec.Tag);
      // A semicolon parts several shortcuts: "Ctrl+Y;F4" would give two keys for one action.
      QList<QKeySequence> keys;
      for (const QString &key :
           QString::fromLatin1(spec.Shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << QKeySequence(key);
      action->setShortcuts(keys);
      action->setCheckable(spec.Flags & kCheckable);
      // Set before ConnectHandlers runs, so a command that starts checked is not carried out by
      // it. ConnectPlacement later reads this state for its start values.
      action->setChecked(spec.Flags & kChecked);
      action->setVisible(!(spec.Flags & kHidden));
      if (spec.Flags & kExclusive)
        modes->addAction(action);
      if (spec.Flags & kStandardView)
        views->addAction(action);
      m_actions.insert(QLatin1String(spec.Name), action);
      menu->addAction(action);
      if (spec.Flags & kRecentAfter) {
        m_recentMenu = menu->addMenu(QStringLiteral("&Recent Files"));
        m_recentMenu->setObjectName(QStringLiteral("FileRecent"));
        m_recentMenu->setProperty("tag", 1006);
      }
      // Tested after the recent files, so that a row with both flags gets its line below that
      // submenu, not between the command and it.
      if (spec.Flags & kSeparatorAfter)
        menu->addSeparator();
    }
  }

  // Pictures for the file commands from the desktop's icon theme.
  Action("FileNew")->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  Action("FileOpen")->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  Action("FileSave")->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  Action("FileExit")->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Action("HelpAbout")->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  // The style's arrow is the fallback where the icon theme has no picture of that name.
  Action("EditUndo")
      ->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
  Action("EditRedo")
      ->setIcon(
          QIcon::fromTheme(QStringLiteral("edit-redo"), style()->standardIcon(QStyle::SP_ArrowForward)));

  m_mainToolBar = addToolBar(QStringLiteral("Main"));
  m_mainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_mainToolBar->setObjectName(QStringLiteral("ToolBarMain"));
  for (const char *name : {"FileNew",
                           "FileOpen",
                           "FileSave",
                           "",
                           "EditUndo",
                           "EditRedo",
                           "",
                           "EditChooseContainer",
                           "EditOptimize",
                           "",
                           "EditAddBox",
                           "EditEditBox",
                           "EditRemoveBox",
                           "",
                           "ViewTop",
                           "ViewLeft",
                           "ViewFront",
                           "ViewRight",
                           "ViewN",
                           "",
                           "ReportPackingList",
                           "ReportScreenshot"}) {
    // An empty name in the list marks a gap between groups of buttons.
    if (*name)
      m_mainToolBar->addAction(Action(name));
    else
      m_mainToolBar->addSeparator();
  }
  // Gives the report commands a row of their own, which UpdateCommandStates shows in mode 1 and
  // hides otherwise.
  addToolBarBreak();
  m_reportToolBar = addToolBar(QStringLiteral("Report"));
  m_reportToolBar->setObjectName(QStringLiteral("ToolBarReport"));
  for (const char *name : {"ReportPrint", "ReportExportPdf", "ReportZoomIn", "ReportZoomOut",
                           "ReportZoomPage", "ReportMargins", "ReportClose"})
    m_reportToolBar->addAction(Action(name));
}

// The stack gets two pages, and their order counts: the splitter with list and view must be page 0
// and the report preview page 1, because UpdateCommandStates switches by these numbers.
void TForm1::CreateLayout() {
  m_modes = new QStackedWidget(this);
  auto *splitter = m_splitter = new QSplitter(Qt::Horizontal, m_modes);
  splitter->setObjectName(QStringLiteral("PackingListSplitter"));
  m_gridModel = new TPackingListModel(&m_doc.PackingList, this);
  auto *leftPane = new QWidget(splitter);
  leftPane->setObjectName(QStringLiteral("PackingListPane"));
  auto *leftLayout = new QVBoxLayout(leftPane);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  auto *header = new QLabel(QStringLiteral("Packing List"), leftPane);
  header->setObjectName(QStringLiteral("PackingListHeader"));
  header->setProperty("tag", 5000);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setContentsMargins(4, 2, 4, 2);
  leftLayout->addWidget(header);
  m_grid = new QTreeView(leftPane);
  leftLayout->addWidget(m_grid, 1);
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(2, 2, 2, 2);
  const struct {
    const char *name, *action;
    int tag;
  } gridButtons[] = {{"ButtonAddItem", "EditAddBox", 3110},
                     {"ButtonEditItem", "EditEditBox", 3111},
                     {"ButtonRemoveItem", "EditRemoveBox", 3112}};
  for (const auto &b : gridButtons) {
    auto *button = new QToolButton(leftPane);
    button->setObjectName(QLatin1String(b.name));
    // The button takes caption, icon and enabled state from the action, so UpdateCommandStates
    // covers it without extra code.
    button->setDefaultAction(Action(b.action));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  leftLayout->addLayout(buttons);
  m_containerPanel = new TContainerPanel(leftPane);
  leftLayout->addWidget(m_containerPanel);
  m_grid->setObjectName(QStringLiteral("VirtualStringTree1"));
  m_grid->setRootIsDecorated(false);
  m_grid->setModel(m_gridModel);
  m_grid->setItemDelegate(new TPackingListDelegate(m_gridModel, m_grid));
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  m_grid->setAllColumnsShowFocus(true);
  QVariantList tags;
  for (int tag : TPackingListModel::HeaderTags)
    tags << tag;
  m_grid->setProperty("headerTags", tags);
  m_grid->header()->setStretchLastSection(false);
  m_grid->header()->setSectionResizeMode(QHeaderView::Interactive);
  m_grid->header()->setSectionsMovable(true);
  // One width for each model column, in logical order; a new column needs a new entry here, or the
  // loop reads past the end.
  const int widths[] = {20, 51, 100, 60, 60, 60, 60, 56, 40};
  for (int c = 0; c < TPackingListModel::ColumnCount; ++c)
    m_grid->setColumnWidth(c, widths[c]);
  // Must follow the general Interactive mode, which would undo it, and needs the model set, since
  // the section exists only then. The swatch column then cannot be dragged wider.
  m_grid->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  leftPane->setMinimumWidth(200);

  CreateViewArea(splitter);

  // A child of the view area but not in its layout, so it floats above the view and ShowProgress
  // can place it freely. CreateViewArea has to run first to supply the parent.
  m_processingPanel = new QFrame(m_viewArea);
  m_processingPanel->setObjectName(QStringLiteral("ProcessingPanel"));
  m_processingPanel->setFrameShape(QFrame::StyledPanel);
  m_processingPanel->setAutoFillBackground(true);
  auto *panelLayout = new QHBoxLayout(m_processingPanel);
  m_processingLabel = new QLabel(QStringLiteral("Processing"), m_processingPanel);
  m_processingLabel->setObjectName(QStringLiteral("ProcessingLabel"));
  panelLayout->addWidget(m_processingLabel);
  m_processingPanel->hide();

  // When the window is resized the list keeps its width and the view takes the difference.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({380, 720}); // the view gets what the list does not need
  m_modes->addWidget(splitter);

  m_reports = new TReportCommands(*this);
  m_modes->addWidget(m_reports->PreviewArea());
  setCentralWidget(m_modes);
  statusBar();
}

// Without OpenGL a label with the reason fills the area and m_loadView stays null, which is why
// the methods that forward to the view test it first. ConnectPlacement uses the view untested and
// so is called only in the branch that created it.
void TForm1::CreateViewArea(QWidget *parent) {
  m_viewArea = new QWidget(parent);
  m_viewArea->setObjectName(QStringLiteral("ViewArea"));
  auto *viewLayout = new QVBoxLayout(m_viewArea);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  QString reason;
  if (OpenGLAvailable(&reason)) {
    m_loadView = new TLoadView(&m_doc, m_viewArea);
    m_loadView->setObjectName(QStringLiteral("GLSceneViewer2"));
    connect(m_loadView, &TLoadView::LayoutChanged, this, &TForm1::RefreshPanels);
    viewLayout->addWidget(m_loadView);
    ConnectPlacement();
    CreateViewOverlays();
    return;
  }
  m_viewUnavailableReason =
      QStringLiteral("The 3D view cannot be shown: %1\nEverything else works as usual.").arg(reason);
  auto *label = new QLabel(m_viewUnavailableReason, m_viewArea);
  label->setObjectName(QStringLiteral("ViewUnavailableLabel"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  viewLayout->addWidget(label);
}

void TForm1::ConnectHandlers() {
  for (const TCommand &spec : WindowCommands()) {
    QAction *action = Action(spec.Name);
    const auto run = [this, run = spec.Run](bool checked) { run(*this, checked); };
    // toggled also fires when code or an exclusive group changes the check mark, triggered only
    // when the action is activated. A command that must follow its state however it changes needs
    // kOnToggle; one that setChecked must not start has to go without it.
    if (spec.Flags & kOnToggle)
      connect(action, &QAction::toggled, this, run);
    else
      connect(action, &QAction::triggered, this, run);
  }
  ConnectGrid();
}

void TForm1::ConnectGrid() {
  // The change opened here is closed by FinishPlanChange in OnGridEdited. For a new quantity that
  // happens in a posted call, after the optimizer has run, so the change stays open until then.
  connect(m_gridModel, &TPackingListModel::AboutToEdit, this, &TForm1::StartPlanChange);
  connect(m_gridModel, &TPackingListModel::ItemEdited, this,
          [this](TPackingListItem *, int, bool quantityChanged) { OnGridEdited(*this, quantityChanged); });
  // Rows selected in the grid select their items' packages; only rows whose
  // state changed are touched, so a partial selection made in 3D stays.
  connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection &selected, const QItemSelection &deselected) {
            // The selection is being copied from the packages to the grid, not made by the user;
            // see SyncGridSelection.
            if (m_syncingSelection)
              return;
            // indexes() lists each cell, so a row turns up once per column; taking column 0 alone
            // handles its item once. Rows without an item are passed over.
            const auto apply = [this](const QItemSelection &rows, bool on) {
              for (const QModelIndex &index : rows.indexes())
                if (index.column() == 0)
                  if (TPackingListItem *item = m_gridModel->ItemAt(index.row()))
                    for (TPackage *p : item->Items())
                      p->SetSelected(on);
            };
            apply(deselected, false);
            apply(selected, true);
          });
  connect(m_grid, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
    if (index.column() == 0) // the swatch is not edited: it edits the item
      EditEditBoxExecute(*this);
  });
}

// Selects the row of each item with at least one selected package. The flag keeps the
// selectionChanged handler from writing back: with one of three packages picked in 3D, the row
// becomes selected, and without the flag the handler would then select all three.
void TForm1::SyncGridSelection() {
  m_syncingSelection = true;
  QItemSelection rows;
  for (int r = 0; r < m_gridModel->rowCount(); ++r)
    if (m_gridModel->ItemAt(r)->AnySelected())
      rows.select(m_gridModel->index(r, 0), m_gridModel->index(r, TPackingListModel::ColumnCount - 1));
  m_grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  m_syncingSelection = false;
}

void TForm1::ConnectPlacement() {
  TPlacementController &placement = m_loadView->Placement();
  placement.SelectionChanged = [this] { RefreshPanels(); };
  // A drag is one step from the press to the release; a turn is recorded by
  // TurnSelection around it.
  placement.DragStarting = [this] { StartPlanChange(); };
  // Closes the change that DragStarting opened; a drag without this call would leave it under way.
  placement.Modified = [this] { FinishPlanChange(Text(1103)); };
  placement.CurrentContainerChanged = [this](int index) { SetCurrentContainer(index); };
  connect(m_loadView, &TLoadView::DoubleClicked, this, [this] { EditEditBoxExecute(*this); });
  // The options start as their commands are checked.
  const struct {
    const char *action;
    bool TPlacementOptions::*option;
  } options[] = {{"OptionMagneticWalls", &TPlacementOptions::MagneticWalls},
                 {"OptionMagneticBoxes", &TPlacementOptions::MagneticBoxes},
                 {"OptionAutoElevate", &TPlacementOptions::AutoElevate}};
  for (const auto &o : options)
    SetPlacementOption(*this, o.option, Action(o.action)->isChecked());
}

void TForm1::ReturnTo3DView() {
  // Has to be read before ViewMode is reset below, as it decides whether there is any layout to
  // settle.
  const bool fromReport = ViewMode != 0;
  // The view comes back and the preview's tool bar hides: the view's resizes
  // lay the containers out in the top view. Settled here, the view shown
  // before the report comes back, and a view command after this one goes
  // where it was asked to.
  const bool standard = m_loadView && m_loadView->Controller().AtStandardView();
  const TStandardView shown = m_loadView ? m_loadView->Controller().LastView() : TStandardView::Top;
  ViewMode = 0;
  UpdateCommandStates(0, 0);
  if (!fromReport || !m_loadView)
    return;
  // Both steps force now what Qt would otherwise do on a later pass of the event loop: activate()
  // resizes the children, and the posted layout requests settle nested layouts. Only then can
  // SetView have the last word.
  if (QLayout *l = layout())
    l->activate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // A view the user had turned freely is no standard view, so none is set for it.
  if (standard)
    m_loadView->SetView(shown);
}

// completeBaseName cuts only the last suffix: "plan.v2.xml" shows as "plan.v2". A name that is
// nothing but a suffix, such as ".xml", leaves an empty base and gets the program's name alone.
QString TForm1::Caption() const {
  const QString base = QFileInfo(m_doc.DocumentFileName).completeBaseName();
  if (m_doc.DocumentFileName.isEmpty() || base.isEmpty())
    return QStringLiteral("Quolt!");
  return base + QStringLiteral(" - Quolt!");
}

void TForm1::UpdateCommandStates(int mode, int pageCount) {
  // This method runs at each idle moment, so page and tool bar are touched only on a real change
  // of mode or page count.
  if (mode != m_lastMode || pageCount != m_lastPageCount) {
    m_lastMode = mode;
    m_lastPageCount = pageCount;
    m_modes->setCurrentIndex(mode == 0 ? 0 : 1);
    m_reportToolBar->setVisible(mode == 1);
  }
  TCommandState state;
  state.Mode = mode;
  state.HasPackages = m_doc.PackingList.AnyPackages();
  state.AnySelected = m_doc.PackingList.AnySelected();
  // Without a 3D view packages count as shown, so commands that depend on this are not held back
  // by the missing view.
  state.PackagesShown = !m_loadView || ShowsPackages(m_loadView->Mode());
  state.CanUndo = m_history->Stack().canUndo();
  state.CanRedo = m_history->Stack().canRedo();
  state.HasReport = m_reports->Report() != nullptr;
  state.HasLoadView = m_loadView != nullptr;
  // A row without an Enabled test is available at all times; the others are asked with the state
  // gathered above.
  for (const TCommand &spec : WindowCommands())
    Action(spec.Name)->setEnabled(!spec.Enabled || spec.Enabled(state));
  m_reports->UpdateStates(mode, pageCount);
  // Unsaved changes show as a star before the caption.
  const QString caption = (m_doc.Modified ? QStringLiteral("*") : QString()) + Caption();
  if (windowTitle() != caption)
    setWindowTitle(caption);
}

void TForm1::OnIdle() {
  // A negative mode means that no states have been set yet.
  if (m_lastMode < 0)
    return;
  // The page count belongs to the mode it was reported for. If the last call was mode 1 with 3
  // pages and ViewMode is now 0, the 3 is dropped and 0 is passed.
  UpdateCommandStates(ViewMode, m_lastMode == ViewMode ? m_lastPageCount : 0);
  const bool other = Action("ViewXRay")->isChecked() || Action("ViewWeightDistribution")->isChecked() ||
                     Action("ViewByStop")->isChecked() || Action("ViewByDangerousGoods")->isChecked() ||
                     Action("ViewByWeight")->isChecked();
  UpdateLegend();
  SyncViewButtons();
  // ViewNormal is to be checked exactly when none of the five others is, so equal values are the
  // mismatch. With ViewXRay checked, other is true; if ViewNormal is checked as well, it gets
  // unchecked here.
  if (Action("ViewNormal")->isChecked() == other)
    Action("ViewNormal")->setChecked(!other);
}

void TForm1::SwitchLanguage(int index, const QString &fileName) {
  SetLanguage(index, fileName);
  RetranslateAllWindows();
}

void TForm1::ShowProgress(const QString &text) {
  m_processingLabel->setText(text);
  // The new text may need another width, and the centring below relies on the final size: a panel
  // 100 wide in an area of 700 goes to x = 300.
  m_processingPanel->adjustSize();
  m_processingPanel->move((m_viewArea->width() - m_processingPanel->width()) / 2,
                          (m_viewArea->height() - m_processingPanel->height()) / 2);
  m_processingPanel->show();
  m_processingPanel->raise();
  // The work that follows runs without the message loop: paint now.
  m_processingLabel->repaint();
  m_processingPanel->repaint();
}

void TForm1::HideProgress() {
  m_processingPanel->hide();
}

// False, as after a save, marks the present state as the saved one even inside a change. True
// inside a change sets just the document's flag and leaves the history alone.
void TForm1::SetModified(bool modified) {
  m_doc.Modified = modified;
  // Inside a change the step decides; elsewhere the plan changed outside the
  // history, so no step leads back to the saved state any more.
  if (!modified || !m_history->ChangeUnderWay())
    m_history->MarkSaved(!modified);
}

// The model is refreshed first, because SyncGridSelection goes through its rows. It is also safe
// to call after containers were removed, since the current index is checked again here.
void TForm1::RefreshPanels() {
  m_gridModel->Refresh();
  SyncGridSelection();
  const TContainer *container = nullptr;
  if (CurrentContainer >= 0 && CurrentContainer < m_doc.Containers.Count()) {
    container = m_doc.Containers[CurrentContainer];
  } else if (m_doc.Containers.Count() > 0) {
    // The current index no longer fits, for example 2 when two containers are left, so the first
    // one takes over. With no containers at all the panel gets null and an empty list of axles.
    container = m_doc.Containers[0];
    SetCurrentContainer(0);
  }
  m_containerPanel->Refresh(m_doc.PackingList, container);
  m_containerPanel->ShowAxles(container, container ? ContainerAxleLoads(m_doc.PackingList, m_doc.Containers,
                                                                        m_doc.Containers.IndexOf(container))
                                                   : std::vector<TAxleState>{});
  ScheduleRulesCheck();
}

// Does nothing without a 3D view, so the document and item commands can call it without asking.
void TForm1::RefreshScene(bool rebuild, bool updateAll) {
  if (m_loadView)
    m_loadView->RefreshScene(rebuild, updateAll);
}

void TForm1::LayOutContainers() {
  if (m_loadView)
    m_loadView->LayOutContainers();
}

// The index is taken unchecked. AfterOpening compares it with the count before calling, and
// RefreshPanels corrects one that has gone stale.
void TForm1::SetCurrentContainer(int index) {
  CurrentContainer = index;
  if (m_loadView)
    m_loadView->SetCurrentContainer(index);
}

void TForm1::LoadLibraryFiles(const QString &userFolder) {
  // Also the switch for saving: while this folder is empty, closeEvent and KeepSettings write
  // nothing.
  m_userFolder = userFolder;
  const QStringList errors =
      LoadLibraries(userFolder, InstalledDataFolder(), m_doc, Libraries(), ShowWarning);
  for (const QString &e : errors)
    ReportError(e);
}

void TForm1::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_shownOnce)
    return;
  // Qt sends a show event each time the window appears again; the steps below belong to the first
  // one alone.
  m_shownOnce = true;
  ApplyInterfaceFont(this);
  // Goes before SetCurrentContainer(0), so that index 0 exists.
  EnsureContainer(*this);
  SetCurrentContainer(0);
  // Startup files are read before the window is shown, and OpenStartupFiles neither lays out the
  // containers nor refreshes the panels, so that is made up for here.
  if (HadStartupFiles) {
    LayOutContainers();
    RefreshPanels();
    RefreshScene(true, true);
  }
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!MaySkipUnsavedChanges(*this)) {
    // An ignored close event keeps the window open. It comes before any cleaning up, so after
    // Cancel or a failed save the recovery data and the running animation are untouched.
    event->ignore();
    return;
  }
  StopLoadAnimation();
  setAcceptDrops(false);
  if (m_recovery)
    m_recovery->Remove(); // closed properly: nothing to offer at the next start
  if (!m_userFolder.isEmpty()) {
    SaveLibraries(m_userFolder, Libraries());
    // Both values must be set before SaveSettings, so that this run's layout is what gets stored;
    // RestoreWindowLayout reads them at the start.
    WindowGeometry = saveGeometry();
    WindowSplitter = m_splitter->saveState();
    SaveSettings();
  }
  event->accept();
}

// Any link is accepted at this point; dropEvent sorts out which of them are local files.
void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  QStringList files;
  // Links that are not local files are dropped from the list. If none remains, OpenDroppedFiles
  // returns before it asks about unsaved changes.
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile())
      files << url.toLocalFile();
  event->acceptProposedAction();
  OpenDroppedFiles(files);
}

// The leading :: in the body is needed: without it the member's own name would hide the free
// function. The two wrappers below do the same.
void TForm1::OpenStartupFiles(const QStringList &arguments) {
  ::OpenStartupFiles(*this, arguments);
}

void TForm1::OpenDroppedFiles(const QStringList &files) {
  ::OpenDroppedFiles(*this, files);
}

void TForm1::ScheduleStartupWizard() {
  ::ScheduleStartupWizard(*this);
}

TWizardForm *TForm1::Wizard() const {
  // The cast is not checked at run time, so WizardWindow may hold nothing but a TWizardForm. With
  // no wizard open the result is null.
  return static_cast<TWizardForm *>(WizardWindow.data());
}

// Made at the first use and then kept, so its fields still hold the last values and callers must
// prepare them before each run. The window is its parent too, but the unique_ptr deletes it first,
// and a deleted child leaves its parent's list, so it is not deleted twice.
TAddItemForm &TForm1::ItemForm() {
  if (!m_itemForm)
    m_itemForm = std::make_unique<TAddItemForm>(this);
  return *m_itemForm;
}

bool TForm1::Ask(const QString &caption, const QString &text) {
  // A set callback answers in place of the message box.
  if (AskQuestion)
    return AskQuestion(caption, text);
  return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::KeepSettings() {
  if (!m_userFolder.isEmpty())
    SaveSettings();
}

void TForm1::RestoreWindowLayout() {
  // Empty values, as when nothing was stored yet, leave the default window size and the 380 to 720
  // split in place.
  if (!WindowGeometry.isEmpty())
    restoreGeometry(WindowGeometry);
  if (!WindowSplitter.isEmpty())
    m_splitter->restoreState(WindowSplitter);
}
