#pragma once
#include "model/document.h"
#include "view3d/viewlegend.h"
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QUrl;
class QLabel;
class QFrame;
class QStackedWidget;
class QToolBar;
class QTreeView;
class TPackingListModel;
class TContainerPanel;
class TLoadView;
class TReportCommands;
class TWizardForm;
class TPlanHistory;
class TPlanSnapshot;
class TRecovery;
class QTimer;
struct TWorkProgress;
struct TRulesSummary;
struct TCommand;
struct TPlacementOptions;
enum class TStandardView;

// The main window: holds the one open document and its commands.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // The user's answer to "save the changes?".
  enum class TSaveAnswer { Save, Discard, Cancel };

  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  TDocument &Document() { return m_doc; }
  QAction *Action(const char *name) const;

  // The one current container of the window; the 3D view mirrors it.
  int CurrentContainer = 0;
  int ViewMode = 0;
  bool WizardPending = false;

  // Reads the library files from userFolder (installed data as fallback).
  void LoadLibraryFiles(const QString &userFolder);
  // Files named on the command line, before the window is shown.
  void OpenStartupFiles(const QStringList &arguments);
  // Files dropped on the window (also the path tests take).
  void OpenDroppedFiles(const QStringList &files);

  void UpdateCommandStates(int mode, int pageCount);
  QString Caption() const;
  void ShowProgress(const QString &text);
  void HideProgress();

  // Switches the interface language and translates every open window anew.
  void SwitchLanguage(int index, const QString &fileName = QString());

  // Marks the document changed, or (false) saved: the history's saved state
  // follows. Commands inside ChangePlan need not call it.
  void SetModified(bool modified = true);

  // The undo history. Every command that changes the plan runs its change
  // through ChangePlan: the plan is taken before and after, and when they
  // differ (the selection does not count) one step named stepText is
  // recorded and the document is modified. Calls inside a change join it.
  // An exception passes through after what changed up to it is recorded.
  //   ChangePlan(StripAllAmpersands(Text(1140)), [this] { ...change the document... });
  void ChangePlan(const QString &stepText, const std::function<void()> &change);
  // A change spread over events (a drag from press to release, a grid edit
  // whose re-optimizing is posted): StartPlanChange keeps the plan as it is
  // now, FinishPlanChange records one step from there when the plan
  // differs. A second start replaces the first; a finish without a start,
  // or inside ChangePlan, does nothing.
  void StartPlanChange();
  void FinishPlanChange(const QString &stepText);
  // Runs work as part of the change under way: it records no step of its own.
  void ContinuePlanChange(const std::function<void()> &work);
  // A fresh history (New, Open, a drop, files from the command line): the
  // plan as it is now counts as saved unless the document is modified.
  void ResetHistory();
  TPlanHistory &History() const { return *m_history; }
  // Undo and Redo (nothing while a change is under way).
  void EditUndoExecute();
  void EditRedoExecute();

  // File > Recent: opens a plan opened or saved lately; one that is gone is
  // dropped from the list with a message.
  void OpenRecentFile(const QString &fileName);
  QMenu *RecentMenu() const { return m_recentMenu; }

  // Hooks for dialogs, so tests can answer them.
  std::function<TSaveAnswer()> AskSaveChanges;
  std::function<QString()> ChooseOpenFile;
  std::function<QString(const QString &suggested)> ChooseSaveFile;
  // Picks a line of the broken rules list; -1 for none (empty: a menu).
  std::function<int(const QStringList &lines)> ChooseRuleEntry;
  std::function<bool(const QString &fileName)> ConfirmOverwrite;
  std::function<void(const QString &text)> ShowError;
  // A warning the work goes on after (a reader's or an export's).
  std::function<void(const QString &caption, const QString &text)> ShowWarning;
  // Opens a web page; false when no browser could (empty: the desktop's).
  std::function<bool(const QUrl &url)> OpenUrl;
  // Runs the item editor; true for OK (empty: the modal dialog).
  std::function<bool(class TAddItemForm &form)> RunItemDialog;
  // A Yes/No question; true for Yes (empty: a message box).
  std::function<bool(const QString &caption, const QString &text)> AskQuestion;
  // Runs the container dialog; true when left with Close.
  std::function<bool(class TContainerSelectionForm &form)> RunContainerDialog;
  // Runs the preferences (empty: the modal dialog).
  std::function<void(class TPreferencesForm &form)> RunPreferencesDialog;
  // Called with every new wizard window before it shows (tests set its hooks).
  std::function<void(TWizardForm &wizard)> PrepareWizard;
  // Runs the spreadsheet import wizard once it has read the workbook
  // (empty: the modal dialog).
  std::function<void(class TExcelWizardForm &form)> RunExcelWizard;
  // "Restore the plan from ...?" at start; true for Yes (empty: Ask).
  std::function<bool(const QString &text)> AskRestorePlan;

  // Recovery copies (recoverycommands.cpp). At start, once: offers the copy
  // a program that did not close properly left in folder, then copies
  // unsaved changes there every RecoveryInterval(). Without this call the
  // window keeps no copies.
  void StartRecovery(const QString &folder);
  // Follows a changed RecoveryMinutes.
  void UpdateRecoveryInterval();
  // Writes or removes the copy now, as the timer does.
  void KeepRecoveryCopy();
  TRecovery *Recovery() const { return m_recovery.get(); }

  // Commands.
  void FileNewExecute();
  void FileOpenExecute();
  bool FileSaveExecute();
  bool FileSaveAsExecute();
  // File > Export as Web Page: the plan as one page that opens in any browser.
  void FileExportWebPageExecute();
  void FileSendMailExecute();
  void FileExitExecute();
  // Opens the load wizard (modeless; a second call brings it to the front).
  void FileWizardExecute();
  // At start-up: opens the wizard 200 ms after the window shows, when the
  // settings ask for it and no files were named on the command line.
  void ScheduleStartupWizard();
  TWizardForm *Wizard() const;
  void EditOptimizeExecute();
  // Runs the thorough optimizer in a worker thread behind a progress dialog
  // (objectName "ThoroughProgress"); Cancel keeps the best plan found so far.
  void EditOptimizeThoroughlyExecute();
  void HelpAboutExecute();
  void HelpHomepageExecute();
  void EditAddBoxExecute();
  void EditEditBoxExecute();
  void EditRemoveBoxExecute();
  void EditSelectAllExecute();
  void EditChooseContainerExecute();
  void EditPreferencesExecute();
  class TAddItemForm &ItemForm();
  QTreeView *Grid() const { return m_grid; }
  // Turn, Tilt Sideways, Tilt in line of the selection in the 3D view.
  void TurnSelection(int kind);
  // Normal (0), x-ray (1), weight distribution (2), colour by stop (3), by
  // dangerous goods class (4) or by weight (5).
  void SetViewMode(int mode);
  // Shows the legend of the view's colours over it (when one is wanted).
  void UpdateLegend();
  // View ▸ Orthographic, Show Item Numbers, Show Legend (remembered).
  void SetOrthographic(bool on);
  void SetShowItemNumbers(bool on);
  void SetShowLegend(bool on);
  // Checks the tool bar's view button of the view shown (none after an orbit).
  void SyncViewButtons();
  class TAnimationBar *AnimationBar() const {
    return m_animationBar;
  }
  // Every view command shows the 3D view first; a report stays open behind it.
  // Coming from a report, the view shown before it is shown again.
  void ReturnTo3DView();

  // Refresh steps after the document changed.
  void RefreshPanels();
  // Runs the plan check now (it also runs by itself once the window is idle
  // after a change) and shows it: rules line, marks, weight warning.
  void CheckRulesNow();
  const TRulesSummary *Rules() const { return m_rules.get(); }
  void RefreshScene(bool rebuild, bool updateAll);
  void LayOutContainers();
  void SetCurrentContainer(int index);

  // Asks to save unsaved changes; false when the user cancels.
  bool MaySkipUnsavedChanges();

  // Reads one file into the document according to its kind; throws EQuoltError.
  void OpenByKind(const QString &fileName);
  // Writes the document according to the name's kind; throws EQuoltError.
  void SaveByKind(const QString &fileName);
  // Appends the items of a spreadsheet through the import wizard; throws
  // EQuoltError when it cannot be read (the items before stay).
  // beforeAppend runs just before the first item is appended (never when
  // the import is cancelled).
  void ImportSpreadsheet(const QString &fileName, const std::function<void()> &beforeAppend = {});

  // The text shown where the 3D view would be when it cannot be shown
  // (empty when the view is there).
  QString ViewUnavailableReason() const { return m_viewUnavailableReason; }
  TLoadView *LoadView() const { return m_loadView; }
  // The Reports commands and the preview mode.
  TReportCommands &Reports() const { return *m_reports; }

  // The load animation; every file command stops it.
  bool AnimationRunning() const;
  void StopLoadAnimation();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  TDocument m_doc;
  QMap<QString, QAction *> m_actions;
  QToolBar *m_mainToolBar = nullptr;
  QToolBar *m_reportToolBar = nullptr;
  QStackedWidget *m_modes = nullptr;
  QWidget *m_viewArea = nullptr;
  QLabel *m_legend = nullptr;
  TLegend m_legendShown; // what the legend shows
  class TAnimationBar *m_animationBar = nullptr;
  void CreateViewOverlays();
  void ApplyViewSettings();
  QFrame *m_processingPanel = nullptr;
  QLabel *m_processingLabel = nullptr;
  QTreeView *m_grid = nullptr;
  TPackingListModel *m_gridModel = nullptr;
  TContainerPanel *m_containerPanel = nullptr;
  std::unique_ptr<TRulesSummary> m_rules; // the last plan check
  bool m_rulesCheckPending = false;
  bool m_offerThorough = false; // the plan comes from the standard Optimize
  QLabel *m_weightWarning = nullptr;
  void ConnectRules();
  void ScheduleRulesCheck();
  void ShowWeightWarning();
  void ShowRulesList();
  void SelectRuleEntry(const struct TRuleEntry &entry);
  QString m_viewUnavailableReason;
  TLoadView *m_loadView = nullptr;
  TReportCommands *m_reports = nullptr;
  QPointer<QWidget> m_wizard; // the open wizard window, if any
  QString m_userFolder;
  bool m_shownOnce = false;
  bool m_hadStartupFiles = false;
  int m_lastMode = -1;
  int m_lastPageCount = -1;
  QSplitter *m_splitter = nullptr;
  QMenu *m_recentMenu = nullptr;
  TPlanHistory *m_history = nullptr;
  std::shared_ptr<const TPlanSnapshot> m_pendingPlan; // kept by StartPlanChange
  std::unique_ptr<TRecovery> m_recovery;
  QTimer *m_recoveryTimer = nullptr;

  void CreateHistory();
  // Puts the document back to plan and shows it (undo and redo).
  void ApplyPlan(const TPlanSnapshot &plan);
  void RecordPlanChange(const QString &stepText, std::shared_ptr<const TPlanSnapshot> before);
  // A command's name as a step name (without "&").
  QString StepName(const char *action) const;
  void RememberFile(const QString &fileName);
  void RebuildRecentMenu();
  void RestoreWindowLayout();

  void CreateActions();
  void CreateLayout();
  void CreateViewArea(QWidget *parent);
  void ConnectPlacement();
  // Every command of the window, one row each (see actiontable.h).
  static const std::vector<TCommand> &Commands();
  void ShowStandardView(TStandardView view);
  void SetPlacementOption(bool TPlacementOptions::*option, bool on);
  void ConnectGrid();
  bool RunItemForm();
  bool Ask(const QString &caption, const QString &text);
  void OfferChosenContainerType();
  void OnGridEdited(class TPackingListItem *item, int column, bool quantityChanged);
  // Ends an open cell editor as leaving it would: its text is taken.
  void CommitGridEdit();
  void SyncGridSelection();
  std::unique_ptr<class TAddItemForm> m_itemForm;
  bool m_syncingSelection = false;
  void ConnectHandlers();
  void OnIdle();
  void ReportError(const QString &text);
  // Runs the optimizer when nothing of the document is placed.
  void OptimizeIfAllUnplaced();
  void AfterOpening();
  // Clears the document and reads one file into it, reporting any error.
  // False when the user cancelled a spreadsheet's import: the plan is then
  // left as it was.
  bool OpenIntoNewDocument(const QString &fileName);
  void EnsureContainer();
  // The save dialog with filters, the overwrite question, then SaveByKind;
  // false when cancelled or failed.
  bool SaveWithDialog(const QString &caption, const QString &suggested, const QStringList &filters);
  // Opens a recovery copy as the modified plan of fileName; false when it
  // could not be read in full.
  bool RestorePlan(const QString &copyPath, const QString &fileName);
  // Refreshes panels, scene and layout after an optimizer run.
  // Shows the plan just optimized; empty containers beyond the first
  // givenContainers (those the user had) are removed.
  void ShowOptimizedPlan(int givenContainers);
  // Runs long work in a worker thread behind a progress window with Cancel
  // (directly while the window is not shown yet); false when cancelled.
  bool RunWork(const QString &title, const std::function<QString()> &label, TWorkProgress &progress,
               const std::function<void()> &work);
};
