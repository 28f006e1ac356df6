#pragma once
#include "formats/sheet.h"
#include "formats/sheetimport.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;
class TContainerTypes;
class TPackingList;

// The spreadsheet import wizard: picks a sheet of the workbook (skipped when
// it has one), assigns columns to the item fields (preset from the titles or
// as the same titles were mapped last time), shows the unit each size and
// weight column is read in and a preview of the rows as they will be read,
// and appends one unplaced item per row to the packing list on Import.
// Cancel leaves the list as it was. The decisions live in TSheetImport.
class TExcelWizardForm : public QDialog {
  Q_OBJECT
public:
  TExcelWizardForm(const QString &fileName, TPackingList &list, QWidget *parent = nullptr);
  ~TExcelWizardForm() override;

  // Reads the workbook and lists its sheets; with exactly one it continues at
  // once. Throws EQuoltError naming the file when it cannot be read.
  void Open();
  // Chooses the sheet at row index of the list (Continue becomes possible).
  void ChooseSheet(int index);
  // Fills and presets the column and unit lists and shows the preview.
  void Continue();
  // Appends the items and closes the dialog; a row that cannot be read ends
  // the import with Error() set, the items before it stay. When no package
  // would fit any container type, AskImportAnyway is asked first; without
  // its yes the dialog stays on the preview and nothing is appended.
  void Import();
  // Why the import stopped; empty when it did not.
  QString Error() const { return m_error; }
  // What the user should know of an import that went through (the columns
  // chosen could not be remembered); empty when nothing.
  QString Warning() const { return m_warning; }

  // Called just before the items are appended (the main window clears the
  // plan there when the spreadsheet is opened as a new plan).
  std::function<void()> BeforeAppend;
  // The question of Import when nothing fits; the default asks in a message box.
  std::function<bool(const QString &text)> AskImportAnyway;
  // The types the sizes are checked against; the library's by default.
  const TContainerTypes *ContainerTypes;

  // Rows shown in the preview.
  static constexpr int PreviewRows = 50;

private:
  void UpdateUnits();
  void UpdatePreview();

  QString m_fileName;
  TPackingList &m_list;
  TWorkbook m_book;
  int m_sheet = -1;
  QString m_error, m_warning;
  std::unique_ptr<TSheetImport> m_import;
  QLabel *m_fileLabel, *m_sheetLabel, *m_remembered, *m_count;
  QListWidget *m_sheets;
  QPushButton *m_continue, *m_importButton, *m_cancel;
  QWidget *m_fields;
  QTableWidget *m_preview;
  QComboBox *m_columns[SheetFieldCount] = {};
  QComboBox *m_units[SheetFieldCount] = {};
  QLabel *m_unitSources[SheetFieldCount] = {};
};
