#pragma once
#include "app/windowservices.h"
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
struct TRulesSummary;

// The main window: holds the one open document and offers the shared
// services its commands use (see windowservices.h); the commands themselves
// live with their features.
class TForm1 : public QMainWindow, public TWindowServices {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  TDocument &Document() override { return m_doc; }
  QWidget *Widget() override { return this; }
  QAction *Action(const char *name) const override;
  QString StepName(const char *action) const override;

  // Reads the library files from userFolder (installed data as fallback).
  void LoadLibraryFiles(const QString &userFolder);
  // Files named on the command line, before the window is shown.
  void OpenStartupFiles(const QStringList &arguments);
  // Files dropped on the window (also the path tests take).
  void OpenDroppedFiles(const QStringList &files);
  // At start-up: the wizard 200 ms after the window shows, when the
  // settings ask for it and no files were named on the command line.
  void ScheduleStartupWizard();
  TWizardForm *Wizard() const;

  void UpdateCommandStates(int mode, int pageCount) override;
  QString Caption() const;
  void ShowProgress(const QString &text) override;
  void HideProgress() override;

  // Switches the interface language and translates every open window anew.
  void SwitchLanguage(int index, const QString &fileName = QString()) override;

  void SetModified(bool modified = true) override;
  void ChangePlan(const QString &stepText, const std::function<void()> &change) override;
  void StartPlanChange() override;
  void FinishPlanChange(const QString &stepText) override;
  void ContinuePlanChange(const std::function<void()> &work) override;
  void ResetHistory() override;
  TPlanHistory &History() const override { return *m_history; }

  // File > Recent: opens a plan opened or saved lately; one that is gone is
  // dropped from the list with a message.
  void OpenRecentFile(const QString &fileName);
  QMenu *RecentMenu() const { return m_recentMenu; }
  void RememberFile(const QString &fileName) override;

  bool Ask(const QString &caption, const QString &text) override;

  // Recovery copies (recoverycommands.cpp). At start, once: offers the copy
  // a program that did not close properly left in folder, then copies
  // unsaved changes there every RecoveryInterval(). Without this call the
  // window keeps no copies.
  void StartRecovery(const QString &folder);
  // Follows a changed RecoveryMinutes.
  void UpdateRecoveryInterval() override;
  void KeepSettings() override;
  // Writes or removes the copy now, as the timer does.
  void KeepRecoveryCopy();
  TRecovery *Recovery() const { return m_recovery.get(); }

  TAddItemForm &ItemForm() override;
  QTreeView *Grid() const override { return m_grid; }
  // Shows the legend of the view's colours over it (when one is wanted).
  void UpdateLegend() override;
  // Checks the tool bar's view button of the view shown (none after an orbit).
  void SyncViewButtons() override;
  void ShowWeightWarning() override;
  class TAnimationBar *AnimationBar() const {
    return m_animationBar;
  }
  // Coming from a report, the view shown before it is shown again.
  void ReturnTo3DView() override;

  void RefreshPanels() override;
  // Runs the plan check now (it also runs by itself once the window is idle
  // after a change) and shows it: rules line, marks, weight warning.
  void CheckRulesNow() override;
  const TRulesSummary *Rules() const { return m_rules.get(); }
  void RefreshScene(bool rebuild, bool updateAll) override;
  void LayOutContainers() override;
  void SetCurrentContainer(int index) override;

  QString ViewUnavailableReason() const override { return m_viewUnavailableReason; }
  TLoadView *LoadView() const override { return m_loadView; }
  // The Reports commands and the preview mode.
  TReportCommands &Reports() const override { return *m_reports; }

  // The load animation; every file command stops it.
  bool AnimationRunning() const override;
  void StopLoadAnimation() override;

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
  QLabel *m_weightWarning = nullptr;
  QPointer<class TRulesListForm> m_rulesList; // open while the user keeps it
  QLabel *m_loadPlan = nullptr;               // a road vehicle's load distribution plan
  void ShowLoadPlan();
  void ConnectRules();
  void ScheduleRulesCheck();
  void ShowRulesList();
  void SelectRuleEntry(const struct TRuleEntry &entry);
  QString m_viewUnavailableReason;
  TLoadView *m_loadView = nullptr;
  TReportCommands *m_reports = nullptr;
  QString m_userFolder;
  bool m_shownOnce = false;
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
  void RebuildRecentMenu();
  void RestoreWindowLayout();

  void CreateActions();
  void CreateLayout();
  void CreateViewArea(QWidget *parent);
  void ConnectPlacement();
  void ConnectGrid();
  void SyncGridSelection();
  std::unique_ptr<class TAddItemForm> m_itemForm;
  bool m_syncingSelection = false;
  void ConnectHandlers();
  void OnIdle();
  // Opens a recovery copy as the modified plan of fileName; false when it
  // could not be read in full.
  bool RestorePlan(const QString &copyPath, const QString &fileName);
};
