#pragma once
#include "import/sheet.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TPackingList;

// The spreadsheet import wizard: picks a sheet of the workbook (skipped when
// it has one), assigns columns to the six item fields (preset from the
// titles) and appends one unplaced item per row to the packing list.
class TExcelWizardForm : public QDialog {
  Q_OBJECT
public:
  TExcelWizardForm(const QString &fileName, TPackingList &list, QWidget *parent = nullptr);

  // Reads the workbook and lists its sheets; with exactly one it continues at
  // once. Throws EQuoltError naming the file when it cannot be read.
  void Open();
  // Chooses the sheet at row index of the list (Continue becomes possible).
  void ChooseSheet(int index);
  // Fills and presets the six column lists from the chosen sheet's titles.
  void Continue();
  // Appends the items and closes the dialog; a row that cannot be read ends
  // the import with Error() set, the items before it stay.
  void Import();
  // Why the import stopped; empty when it did not.
  QString Error() const { return m_error; }

private:
  QString m_fileName;
  TPackingList &m_list;
  TWorkbook m_book;
  int m_sheet = -1;
  QString m_error;
  QLabel *m_fileLabel, *m_sheetLabel;
  QListWidget *m_sheets;
  QPushButton *m_continue, *m_import;
  QWidget *m_fields;
  QComboBox *m_quantity, *m_description, *m_width, *m_depth, *m_height, *m_weight;
};
