#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QTreeView;
class QUrl;
class QWidget;
class TAddItemForm;
class TContainerSelectionForm;
class TDocument;
class TExcelWizardForm;
class TLoadView;
class TPlanHistory;
class TPreferencesForm;
class TReportCommands;
class TWizardForm;

// What the main window offers its commands: the one open document, the
// refresh steps, the undo history, the selection and the window's parts.
// Commands live in their own files and see the window only through this, so
// the window's own header changes without rebuilding them.
//
// The contract of a command that changes the plan: it runs its change
// through ChangePlan (one undoable step, the document marked modified), then
// shows it with RefreshPanels (grid, statistics, rules check), RefreshScene
// (the 3D scene: rebuild when packages came or went) and LayOutContainers
// (when containers came, went or changed size).
class TWindowServices {
public:
  // The user's answer to "save the changes?".
  enum class TSaveAnswer { Save, Discard, Cancel };

  virtual ~TWindowServices() = default;

  virtual TDocument &Document() = 0;
  // The window itself: the parent of dialogs.
  virtual QWidget *Widget() = 0;
  virtual QAction *Action(const char *name) const = 0;
  // A command's name as a step name (without "&").
  virtual QString StepName(const char *action) const = 0;

  // The one current container of the window; the 3D view mirrors it.
  int CurrentContainer = 0;
  // 0: the 3D view, 1: a report's preview.
  int ViewMode = 0;
  bool WizardPending = false;
  // The plan comes from the standard Optimize: its broken rules offer the
  // thorough search.
  bool OfferThorough = false;
  // Files were named at start (or a recovery copy restored): no wizard then.
  bool HadStartupFiles = false;
  // The open wizard window, if any.
  QPointer<QWidget> WizardWindow;

  // Refresh steps after the document changed.
  virtual void RefreshPanels() = 0;
  virtual void RefreshScene(bool rebuild, bool updateAll) = 0;
  virtual void LayOutContainers() = 0;
  virtual void SetCurrentContainer(int index) = 0;
  virtual void UpdateCommandStates(int mode, int pageCount) = 0;
  // Runs the plan check now and shows it.
  virtual void CheckRulesNow() = 0;

  // The undo history. Every command that changes the plan runs its change
  // through ChangePlan: the plan is taken before and after, and when they
  // differ (the selection does not count) one step named stepText is
  // recorded and the document is modified. Calls inside a change join it.
  // An exception passes through after what changed up to it is recorded.
  //   w.ChangePlan(w.StepName("EditOptimize"), [&] { ...change the document... });
  virtual void ChangePlan(const QString &stepText, const std::function<void()> &change) = 0;
  // A change spread over events (a drag from press to release, a grid edit
  // whose re-optimizing is posted): StartPlanChange keeps the plan as it is
  // now, FinishPlanChange records one step from there when the plan
  // differs. A second start replaces the first; a finish without a start,
  // or inside ChangePlan, does nothing.
  virtual void StartPlanChange() = 0;
  virtual void FinishPlanChange(const QString &stepText) = 0;
  // Runs work as part of the change under way: it records no step of its own.
  virtual void ContinuePlanChange(const std::function<void()> &work) = 0;
  // A fresh history (New, Open, a drop, files from the command line): the
  // plan as it is now counts as saved unless the document is modified.
  virtual void ResetHistory() = 0;
  // Marks the document changed, or (false) saved: the history's saved state
  // follows. Commands inside ChangePlan need not call it.
  virtual void SetModified(bool modified = true) = 0;
  virtual TPlanHistory &History() const = 0;

  // The window's parts.
  virtual TLoadView *LoadView() const = 0;
  virtual QTreeView *Grid() const = 0;
  virtual TReportCommands &Reports() const = 0;
  virtual TAddItemForm &ItemForm() = 0;
  // The text shown where the 3D view would be when it cannot be shown
  // (empty when the view is there).
  virtual QString ViewUnavailableReason() const = 0;
  // Every view command shows the 3D view first; a report stays open behind it.
  virtual void ReturnTo3DView() = 0;
  virtual void SyncViewButtons() = 0;
  virtual void UpdateLegend() = 0;
  virtual void ShowWeightWarning() = 0;
  virtual bool AnimationRunning() const = 0;
  virtual void StopLoadAnimation() = 0;
  // The "Processing" panel over the view.
  virtual void ShowProgress(const QString &text) = 0;
  virtual void HideProgress() = 0;
  // File > Recent remembers a plan opened or saved.
  virtual void RememberFile(const QString &fileName) = 0;
  virtual void SwitchLanguage(int index, const QString &fileName = QString()) = 0;
  virtual void UpdateRecoveryInterval() = 0;
  // Writes the settings now (a window with a user folder only), so a change
  // outlives a crash.
  virtual void KeepSettings() = 0;

  // Messages and questions, through the hooks below when they are set.
  void ReportError(const QString &text) {
    if (ShowError)
      ShowError(text);
  }
  virtual bool Ask(const QString &caption, const QString &text) = 0;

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
  std::function<bool(TAddItemForm &form)> RunItemDialog;
  // A Yes/No question; true for Yes (empty: a message box).
  std::function<bool(const QString &caption, const QString &text)> AskQuestion;
  // Runs the container dialog; true when left with Close.
  std::function<bool(TContainerSelectionForm &form)> RunContainerDialog;
  // Runs the preferences (empty: the modal dialog).
  std::function<void(TPreferencesForm &form)> RunPreferencesDialog;
  // Called with every new wizard window before it shows (tests set its hooks).
  std::function<void(TWizardForm &wizard)> PrepareWizard;
  // Runs the spreadsheet import wizard once it has read the workbook
  // (empty: the modal dialog).
  std::function<void(TExcelWizardForm &form)> RunExcelWizard;
  // "Restore the plan from ...?" at start; true for Yes (empty: Ask).
  std::function<bool(const QString &text)> AskRestorePlan;
};
