#pragma once
#include "editing/itemfields.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TContainerType;
class TDangerousGoodsType;
class TItemPreview;
class TLinkLabel;

// The packing list item editor: quantity, description, shape, sizes, weight,
// colour, handling restrictions and dangerous goods of one item, with the
// number that fits the container and a turning picture. The values live in
// Fields; the caller prepares them, runs the dialog and reads them after OK.
class TAddItemForm : public QDialog {
  Q_OBJECT
public:
  explicit TAddItemForm(QWidget *parent = nullptr);
  ~TAddItemForm() override;

  TItemFields Fields;

  // Refills the lists, writes the fields into the controls and validates;
  // showing the dialog does this too.
  void PrepareControls();
  void FillControls();
  void Validate();

  // Choices the dialog asks for; tests replace them. Each gets the point
  // (global) where its menu would pop up; null or -1: nothing chosen.
  std::function<const TContainerType *(const QPoint &at)> ChooseContainerType;
  std::function<int(const QPoint &at)> ChooseLengthUnit;
  std::function<int(const QPoint &at)> ChooseWeightUnit;
  std::function<class TPackingListItem *()> PickPackageType;
  std::function<void(TDangerousGoodsType &good)> ShowGoodsInfo;

  TItemPreview *Preview() const { return m_preview; }
  void done(int result) override;

  // The link and unit labels' actions (what a click on them does).
  void OtherContainerTypes();
  void SwitchLengthUnit();
  void SwitchWeightUnit();
  // The unit label beside "max. load on top" (the same weight unit).
  void SwitchLimitUnit();
  void SelectPackageType();

protected:
  void showEvent(QShowEvent *event) override;

private:
  QLineEdit *Edit(const char *name, QWidget *parent);
  void BuildDangerousGoods(QFrame *panel);
  void SetDangerousGoodsShown(bool shown);
  void OnShapeChanged(int entry);
  void OnClassChanged(int list);
  void OnUNNumberChanged();
  void SyncRestrictions();
  void UpdatePreview();

  bool m_updating = false;
  bool m_limitUnreadable = false; // the typed max. load on top is no weight
  QLineEdit *m_count, *m_description, *m_width, *m_depth, *m_height, *m_weight, *m_unNumber, *m_limit;
  QLabel *m_capacity, *m_depthLabel, *m_unName;
  TLinkLabel *m_link, *m_units[4], *m_limitUnit;
  QSpinBox *m_stop;
  QComboBox *m_shape, *m_color, *m_classes[3];
  QCheckBox *m_noTilt, *m_noTurn, *m_bottomMost, *m_topMost, *m_hazardous;
  QFrame *m_goodsPanel;
  QWidget *m_goodsWidgets;
  QPushButton *m_goodsInfo, *m_ok, *m_cancel;
  TItemPreview *m_preview;
};
