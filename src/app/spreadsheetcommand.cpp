// Opening a spreadsheet: the import wizard appends its rows as items.
#include "app/documentcommands.h"
#include "app/windowservices.h"
#include "dialogs/excelwizardform.h"
#include "model/document.h"
#include "model/errors.h"

void ImportSpreadsheet(TWindowServices &w, const QString &fileName,
                       const std::function<void()> &beforeAppend) {
  TExcelWizardForm form(fileName, w.Document().PackingList, w.Widget());
  form.BeforeAppend = beforeAppend;
  form.Open();
  if (w.RunExcelWizard)
    w.RunExcelWizard(form);
  else
    form.exec();
  if (!form.Warning().isEmpty() && w.ShowWarning)
    w.ShowWarning(QStringLiteral("Warning!"), form.Warning());
  if (!form.Error().isEmpty())
    throw EQuoltError(form.Error());
}
