#pragma once
#include "wizard/wizardfit.h"
#include <QDialog>
#include <functional>

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
struct TDocument;
class TItemPreview;
class TLinkLabel;
class TWizardCostRows;
class TWizardLink;
class TWizardResultList;

// What the wizard needs of the main window.
struct TWizardHost {
  TDocument *Document = nullptr;
  // The main window's packing list grid model and its selection.
  QAbstractItemModel *PackingListModel = nullptr;
  QItemSelectionModel *PackingListSelection = nullptr;
  QAction *AddItem = nullptr, *EditItem = nullptr, *RemoveItem = nullptr;
  // The main window's Open command.
  std::function<void()> OpenFile;
  std::function<bool()> MaySkipUnsavedChanges;
  // Changes the plan as one step, then optimizes and shows it.
  std::function<void(const QString &stepText, const std::function<void()> &change)> ChangePlanAndOptimize;
  std::function<void(const QString &text)> ShowMessage;
  // The user chose another unit in the wizard: the program's unit changed.
  std::function<void()> UnitsChanged;
};

// The load wizard: leads a newcomer to "how many fit?" and "how many
// containers, at what cost?". Modeless; the main window creates it anew for
// every opening, so it always starts on the first page.
class TWizardForm : public QDialog {
  Q_OBJECT
public:
  enum TPage {
    WizardStart,
    WizardFitCargo1,
    WizardFitCargo2,
    WizardFitCargo3,
    WizardSingleItem1,
    WizardSingleItem2,
    WizardSingleItem3
  };

  TWizardForm(const TWizardHost &host, QWidget *parent);
  ~TWizardForm() override;

  TPage CurrentPage() const;
  // The single item as entered: sizes in mm (0 not entered, -1 not a
  // length), weight in kg (-1 not a weight).
  const TWizardItem &Item() const { return m_item; }
  QString SelectedGroup = QStringLiteral("Containers");

  // Hooks for tests (empty: the pop-up menus).
  std::function<QString(const QStringList &groups, const QString &current)> ChooseGroup;
  std::function<int(const QPoint &at)> ChooseLengthUnit, ChooseWeightUnit;

  // The packing list changed: the grid page follows.
  void RefreshPackingListPage();
  void GoBack();
  // The steps behind the links, for the keyboard and tests.
  void ListFitPerType();
  void ListContainersPerType();
  void ShowCostPage();

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  TWizardHost m_host;
  TWizardItem m_item;
  QStackedWidget *m_pages;
  QPushButton *m_back;
  QCheckBox *m_dontShow;
  // Single item
  QLineEdit *m_edits[4]; // width, depth, height, weight
  QLabel *m_unitLabels[4];
  QCheckBox *m_noTilt, *m_noTurn, *m_bottomMost;
  TWizardLink *m_calculate;
  TItemPreview *m_preview = nullptr;
  QLabel *m_picture;
  TWizardResultList *m_singleResults = nullptr;
  QToolButton *m_singleGroup = nullptr;
  TWizardCostRows *m_singleCosts = nullptr;
  // Fit cargo
  QTreeView *m_grid;
  TLinkLabel *m_loadList;
  TWizardLink *m_listComplete;
  TWizardResultList *m_cargoResults = nullptr;
  QToolButton *m_cargoGroup = nullptr;
  TWizardCostRows *m_cargoCosts = nullptr;

  QWidget *BuildTopBar();
  QWidget *BuildStartPage();
  QWidget *BuildFitCargo1();
  QWidget *BuildSingleItem1();
  QWidget *BuildResultsPage(const char *pageName, int baseTag, const char *groupName, const char *listName,
                            const QString &linkPrefix, bool containers);
  QWidget *BuildCostsPage(const char *pageName, int baseTag, const char *scrollName,
                          const QString &linkPrefix, bool containers);
  QToolButton *BuildGroupButton(QWidget *page, const char *name);
  void ShowPage(TPage page);
  void ShowUnitsAndValues();
  void ReadItemInput(int field);
  void ReadFlags();
  void ShowItemPreview();
  void SwitchUnit(int field);
  void ChooseGroupFrom(QToolButton *button);
  // Settles SelectedGroup on a group the library has and shows it on button.
  void ShowGroup(QToolButton *button);
  void ViewSingleItem(int row);
  void ViewFitCargo(int row);
  void OpenFileInstead();
};
