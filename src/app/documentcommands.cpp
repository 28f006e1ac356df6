// The file commands of the main window: New, Open, Save, Save as, Export as
// Web Page, Send Mail; files from the command line and files dropped on the
// window.
#include "app/documentcommands.h"
#include "app/actiontable.h"
#include "app/optimizecommands.h"
#include "app/sendmail.h"
#include "app/windowservices.h"
#include "formats/filekinds.h"
#include "formats/spreadsheetfiles.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include "settings/settingsstore.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include "settings/units.h"
#include "view3d/loadview.h"
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {
// RAII hourglass cursor.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

bool MaySkipUnsavedChanges(TWindowServices &w) {
  if (!w.Document().Modified || !w.AskSaveChanges)
    return true;
  switch (w.AskSaveChanges()) {
  case TWindowServices::TSaveAnswer::Save: return FileSaveExecute(w) && !w.Document().Modified;
  case TWindowServices::TSaveAnswer::Discard: return true;
  case TWindowServices::TSaveAnswer::Cancel: break;
  }
  return false;
}

void FileNewExecute(TWindowServices &w) {
  w.StopLoadAnimation();
  w.OfferThorough = false;
  if (w.LoadView())
    w.LoadView()->ClearSelectionOutline();
  w.Document().Clear();
  w.RefreshPanels();
  w.RefreshScene(true, true);
  w.ResetHistory();
}

void OpenByKind(TWindowServices &w, const QString &fileName) {
  if (!QFileInfo::exists(fileName))
    throw EQuoltError(QStringLiteral("The file \"%1\" does not exist.").arg(fileName));
  try {
    if (IsSpreadsheetKind(fileName))
      ImportSpreadsheet(w, fileName);
    else
      ReadDocumentByKind(fileName, w.Document(), Libraries(), w.ShowWarning,
                         {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
  } catch (...) {
    // What was read is only part of the file: it must never be saved over
    // the file by a default answer, so the plan becomes untitled.
    w.Document().DocumentFileName.clear();
    throw;
  }
  w.Document().DocumentFileName = fileName;
}

void SaveByKind(TWindowServices &w, const QString &fileName) {
  // An export (a spreadsheet) does not save the plan itself.
  if (WriteDocumentByKind(w.Document(), fileName, LengthUnit, WeightUnit, w.ShowWarning))
    w.SetModified(false);
}

bool OpenIntoNewDocument(TWindowServices &w, const QString &fileName) {
  const auto clear = [&w] {
    FileNewExecute(w);
    w.Document().Containers.Clear();
  };
  bool cleared = false;
  try {
    if (IsSpreadsheetKind(fileName) && QFileInfo::exists(fileName)) {
      // The plan is replaced only once the import window appends its rows:
      // Cancel there leaves the plan open as it was.
      ImportSpreadsheet(w, fileName, [&] {
        clear();
        cleared = true;
      });
      if (!cleared)
        return false;
      w.Document().DocumentFileName = fileName;
    } else {
      clear();
      cleared = true;
      OpenByKind(w, fileName);
    }
  } catch (const EQuoltError &e) {
    if (!cleared)
      clear();                             // the workbook could not be read at all: a new plan, as before
    w.Document().DocumentFileName.clear(); // only part was read: never saved over the file
    w.ReportError(e.Message());            // what was read before the error stays
  }
  w.Document().Modified = false;
  return true;
}

void AfterOpening(TWindowServices &w) {
  EnsureContainer(w);
  w.RefreshPanels();
  w.LayOutContainers();
  OptimizeIfAllUnplaced(w);
  w.SetCurrentContainer(w.CurrentContainer < w.Document().Containers.Count() ? w.CurrentContainer : 0);
}

void FileOpenExecute(TWindowServices &w) {
  if (!MaySkipUnsavedChanges(w))
    return;
  QString fileName;
  if (w.ChooseOpenFile) {
    fileName = w.ChooseOpenFile();
  } else {
    QFileDialog dialog(w.Widget(), StripAllAmpersands(Text(1002)), LastFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenFilters());
    dialog.setDefaultSuffix(PlanExtension());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      fileName = dialog.selectedFiles().constFirst();
  }
  if (fileName.isEmpty() || !OpenIntoNewDocument(w, fileName))
    return;
  AfterOpening(w);
  w.RememberFile(fileName);
  w.ResetHistory();
}

bool FileSaveExecute(TWindowServices &w) {
  // Only a name ending exactly in our extension is saved over; anything else
  // (also "PLAN.QUOLT") goes through Save as.
  const TFileKind *kind = FileKindOf(w.Document().DocumentFileName);
  if (kind && kind->Role == TFileRole::Plan &&
      QFileInfo(w.Document().DocumentFileName).suffix() == QLatin1String(kind->Extension)) {
    TBusyCursor busy;
    try {
      SaveByKind(w, w.Document().DocumentFileName);
      return true;
    } catch (const EQuoltError &e) {
      w.ReportError(e.Message());
      return false;
    }
  }
  return FileSaveAsExecute(w);
}

bool FileSaveAsExecute(TWindowServices &w) {
  QString suggested = w.Document().DocumentFileName.isEmpty() ? LastFolder : w.Document().DocumentFileName;
  // A file of another kind is only read: offer our own kind beside it, never
  // its own name.
  if (IsForeignKind(suggested)) {
    const QFileInfo foreign(suggested);
    suggested = foreign.dir().filePath(foreign.completeBaseName() + QLatin1Char('.') + PlanExtension());
  }
  return SaveWithDialog(w, Text(1004), suggested, SaveFilters());
}

void FileExportWebPageExecute(TWindowServices &w) {
  const QFileInfo plan(w.Document().DocumentFileName.isEmpty()
                           ? QDir(LastFolder).filePath(QStringLiteral("load"))
                           : w.Document().DocumentFileName);
  const TFileKind *page = FileKindOf(QStringLiteral("page.html"));
  SaveWithDialog(
      w, Text(1007), plan.dir().filePath(plan.completeBaseName() + QStringLiteral(".html")),
      {QStringLiteral("%1 (*.%2)").arg(QLatin1String(page->Filter), QLatin1String(page->Extension))});
}

bool SaveWithDialog(TWindowServices &w, const QString &caption, const QString &suggested,
                    const QStringList &filters) {
  QString fileName;
  if (w.ChooseSaveFile) {
    fileName = w.ChooseSaveFile(suggested);
  } else {
    QFileDialog dialog(w.Widget(), StripAllAmpersands(caption), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    const auto suffixOf = [](const QString &filter) {
      return filter.section(QStringLiteral("(*."), 1)
          .section(QLatin1Char(')'), 0, 0)
          .section(QLatin1Char(' '), 0, 0);
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    // A name typed without extension gets the one of the chosen kind.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString &filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    // We ask ourselves below, so that every way of saving asks the same way.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      fileName = dialog.selectedFiles().constFirst();
  }
  if (fileName.isEmpty())
    return false;
  if (QFileInfo::exists(fileName)) {
    const bool overwrite =
        w.ConfirmOverwrite
            ? w.ConfirmOverwrite(fileName)
            : QMessageBox::question(w.Widget(), QStringLiteral("Quolt!"),
                                    QStringLiteral("\"%1\" already exists. Do you want to replace it?")
                                        .arg(QFileInfo(fileName).fileName())) == QMessageBox::Yes;
    if (!overwrite)
      return false;
  }
  TBusyCursor busy;
  try {
    SaveByKind(w, fileName);
  } catch (const EQuoltError &e) {
    w.ReportError(e.Message());
    return false;
  }
  if (!IsForeignKind(fileName))
    w.RememberFile(fileName);
  return true;
}

void FileSendMailExecute(TWindowServices &w) {
  const QString remembered = w.Document().DocumentFileName;
  QString base = QFileInfo(remembered).completeBaseName();
  if (base.isEmpty())
    base = QStringLiteral("load");
  const QString folder = QDir::tempPath();
  const QString path = QDir(folder).filePath(base + QLatin1Char('.') + PlanExtension());
  try {
    WriteFileSafely(path, DocumentToXml(w.Document()));
  } catch (const EQuoltError &e) {
    w.ReportError(e.Message());
    return;
  }
  if (!SendDocumentByMail(path))
    w.ReportError(
        QStringLiteral("No mail program was found (Quolt! hands the plan to xdg-email). The plan was "
                       "written to \"%1\"; attach it to a mail by hand.")
            .arg(path));
  w.Document().DocumentFileName = remembered;
}

void OpenStartupFiles(TWindowServices &w, const QStringList &arguments) {
  bool failed = false;
  for (const QString &argument : arguments) {
    const QFileInfo info(argument);
    if (!info.exists())
      continue; // a name of no file is skipped silently; devices and folders are refused by the reader
    w.HadStartupFiles = true;
    w.RememberFile(info.absoluteFilePath());
    try {
      ReadDocumentByKind(info.absoluteFilePath(), w.Document(), Libraries(), w.ShowWarning,
                         {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
    } catch (const EQuoltError &e) {
      failed = true;
      w.ReportError(e.Message());
    }
    if (failed)
      w.Document().DocumentFileName.clear(); // see OpenByKind
    OptimizeIfAllUnplaced(w);
  }
  w.ResetHistory();
}

void OpenDroppedFiles(TWindowServices &w, const QStringList &files) {
  if (files.isEmpty() || !MaySkipUnsavedChanges(w))
    return;
  bool opened = false;
  for (const QString &file : files) {
    if (!OpenIntoNewDocument(w, file))
      continue;
    opened = true;
    if (QFileInfo(file).isFile())
      w.RememberFile(file);
  }
  if (!opened)
    return; // every import cancelled: the plan stays as it was
  EnsureContainer(w);
  w.RefreshPanels();
  w.LayOutContainers();
  w.RefreshScene(true, true);
  OptimizeIfAllUnplaced(w);
  w.ResetHistory();
}

void OptimizeIfAllUnplaced(TWindowServices &w) {
  if (w.Document().PackingList.PackageCount() > 0 && w.Document().PackingList.AllUnplaced())
    EditOptimizeExecute(w);
  else
    w.RefreshScene(true, true);
}

void EnsureContainer(TWindowServices &w) {
  if (w.Document().Containers.Count() == 0)
    AddContainer(w.Document().Containers, Libraries().ContainerTypes, QString());
}

const std::vector<TCommand> &DocumentCommands() {
  using W = TWindowServices;
  using namespace CommandEnabled;
  static const std::vector<TCommand> rows = {
      {"FileNew", "New", 1001, "Ctrl+N", 1000, 0,
       [](W &w, bool) {
         if (MaySkipUnsavedChanges(w))
           FileNewExecute(w);
       },
       nullptr},
      {"FileOpen", "Open", 1002, "Ctrl+O", 1000, kRecentAfter, [](W &w, bool) { FileOpenExecute(w); },
       nullptr},
      {"FileSave", "Save", 1003, "Ctrl+S", 1000, 0, [](W &w, bool) { FileSaveExecute(w); }, HasPackages},
      {"FileSaveAs", "Save as", 1004, "F12", 1000, 0, [](W &w, bool) { FileSaveAsExecute(w); }, HasPackages},
      {"FileExportWebPage", "Export as Web Page…", 1007, "", 1000, 0,
       [](W &w, bool) { FileExportWebPageExecute(w); }, HasPackages},
      {"FileSendMail", "Send Mail", 1005, "Ctrl+M", 1000, kSeparatorAfter,
       [](W &w, bool) { FileSendMailExecute(w); }, HasPackages},
  };
  return rows;
}
