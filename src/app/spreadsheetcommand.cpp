// Opening a spreadsheet: the import wizard appends its rows as items.
#include "app/mainwindow.h"
#include "dialogs/excelwizardform.h"
#include "model/errors.h"

void TForm1::ImportSpreadsheet(const QString &fileName, const std::function<void()> &beforeAppend) {
  TExcelWizardForm form(fileName, m_doc.PackingList, this);
  form.BeforeAppend = beforeAppend;
  form.Open();
  if (RunExcelWizard)
    RunExcelWizard(form);
  else
    form.exec();
  if (!form.Error().isEmpty())
    throw EQuoltError(form.Error());
}
