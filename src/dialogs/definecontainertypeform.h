#pragma once
#include "model/vehicle.h"
#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TContainerType;
class TLinkLabel;

// Edits one container type: description, group, inner sizes and payload,
// and for a road vehicle its kind, axle figures and limits, on a working copy
// that OK writes back. A type without a positive width, length and height,
// or a vehicle whose figures cannot describe one, cannot be confirmed; the
// dialog names the field that is refused.
class TDefineContainerTypeForm : public QDialog {
  Q_OBJECT
public:
  TDefineContainerTypeForm(TContainerType &type, QWidget *parent = nullptr);
  void accept() override;
  // Unit choices (tests replace them); -1: none chosen.
  std::function<int(const QPoint &at)> ChooseLengthUnit, ChooseWeightUnit;
  void SwitchUnit(bool length);

private:
  void Display();
  void Validate();
  // Every size positive and within what any real container can be.
  bool Acceptable() const;
  void KindChanged(int index);
  TContainerType &m_type;
  QString m_description, m_group;
  float m_width = 0, m_length = 0, m_height = 0, m_maxLoad = 0;
  TVehicle m_vehicle;
  QComboBox *m_kind;
  QWidget *m_vehiclePanel;
  QLabel *m_problem;
  QWidget *m_sketch; // a side view of the vehicle as typed
  struct TVehicleEdit {
    QLabel *Label;
    QLineEdit *Edit;
    TLinkLabel *Unit; // null for a share
  };
  std::vector<TVehicleEdit> m_vehicleEdits; // as VehicleFields()
  bool m_updating = false;
  QLineEdit *m_edits[6];
  TLinkLabel *m_units[4];
  QPushButton *m_ok;
};
