#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class TContainerType;
class TLinkLabel;

// Edits one container type: description, group, inner sizes and payload, on
// a working copy that OK writes back. A type without a positive width,
// length and height cannot be confirmed.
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
  TContainerType &m_type;
  QString m_description, m_group;
  float m_width = 0, m_length = 0, m_height = 0, m_maxLoad = 0;
  bool m_updating = false;
  QLineEdit *m_edits[6];
  TLinkLabel *m_units[4];
  QPushButton *m_ok;
};
