#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QStackedWidget;

// Language, the wizard at start-up, learning package types, the minutes
// between recovery copies, and the units of length, volume and weight.
// Every choice takes effect at once.
class TPreferencesForm : public QDialog {
  Q_OBJECT
public:
  explicit TPreferencesForm(QWidget *parent = nullptr);

  // Switches the language and retranslates every open window (the main
  // window's SwitchLanguage); empty: the dialog does it itself.
  std::function<void(int index, const QString &fileName)> SwitchLanguage;

  // Fills the controls from the settings; showing the dialog does this.
  void Prepare();
  void ChooseLanguageEntry(int entry);

protected:
  void showEvent(QShowEvent *event) override;

private:
  QListWidget *m_pages;
  QStackedWidget *m_stack;
  QComboBox *m_languages;
  QCheckBox *m_wizard, *m_learn;
  QSpinBox *m_recovery;
  bool m_preparing = false;
};
