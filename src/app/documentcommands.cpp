// The file commands of the main window: New, Open, Save, Save as, Send Mail,
// Exit, files from the command line and files dropped on the window.
#include "app/mainwindow.h"
#include "app/sendmail.h"
#include "import/filekinds.h"
#include "import/spreadsheetfiles.h"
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

bool TForm1::MaySkipUnsavedChanges() {
  if (!m_doc.Modified || !AskSaveChanges)
    return true;
  switch (AskSaveChanges()) {
  case TSaveAnswer::Save: return FileSaveExecute() && !m_doc.Modified;
  case TSaveAnswer::Discard: return true;
  case TSaveAnswer::Cancel: break;
  }
  return false;
}

void TForm1::FileNewExecute() {
  StopLoadAnimation();
  m_offerThorough = false;
  if (m_loadView)
    m_loadView->ClearSelectionOutline();
  m_doc.Clear();
  RefreshPanels();
  RefreshScene(true, true);
  ResetHistory();
}

void TForm1::OpenByKind(const QString &fileName) {
  if (!QFileInfo::exists(fileName))
    throw EQuoltError(QStringLiteral("The file \"%1\" does not exist.").arg(fileName));
  try {
    if (IsSpreadsheetKind(fileName))
      ImportSpreadsheet(fileName);
    else
      ReadDocumentByKind(fileName, m_doc, Libraries(), ShowWarning,
                         {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
  } catch (...) {
    // What was read is only part of the file: it must never be saved over
    // the file by a default answer, so the plan becomes untitled.
    m_doc.DocumentFileName.clear();
    throw;
  }
  m_doc.DocumentFileName = fileName;
}

void TForm1::SaveByKind(const QString &fileName) {
  // An export (a spreadsheet) does not save the plan itself.
  if (WriteDocumentByKind(m_doc, fileName, LengthUnit, WeightUnit, ShowWarning))
    SetModified(false);
}

bool TForm1::OpenIntoNewDocument(const QString &fileName) {
  const auto clear = [this] {
    FileNewExecute();
    m_doc.Containers.Clear();
  };
  bool cleared = false;
  try {
    if (IsSpreadsheetKind(fileName) && QFileInfo::exists(fileName)) {
      // The plan is replaced only once the import window appends its rows:
      // Cancel there leaves the plan open as it was.
      ImportSpreadsheet(fileName, [&] {
        clear();
        cleared = true;
      });
      if (!cleared)
        return false;
      m_doc.DocumentFileName = fileName;
    } else {
      clear();
      cleared = true;
      OpenByKind(fileName);
    }
  } catch (const EQuoltError &e) {
    if (!cleared)
      clear();                      // the workbook could not be read at all: a new plan, as before
    m_doc.DocumentFileName.clear(); // only part was read: never saved over the file
    ReportError(e.Message());       // what was read before the error stays
  }
  m_doc.Modified = false;
  return true;
}

void TForm1::AfterOpening() {
  EnsureContainer();
  RefreshPanels();
  LayOutContainers();
  OptimizeIfAllUnplaced();
  SetCurrentContainer(CurrentContainer < m_doc.Containers.Count() ? CurrentContainer : 0);
}

void TForm1::FileOpenExecute() {
  if (!MaySkipUnsavedChanges())
    return;
  QString fileName;
  if (ChooseOpenFile) {
    fileName = ChooseOpenFile();
  } else {
    QFileDialog dialog(this, StripAllAmpersands(Text(1002)), LastFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenFilters());
    dialog.setDefaultSuffix(QStringLiteral("quolt"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      fileName = dialog.selectedFiles().constFirst();
  }
  if (fileName.isEmpty() || !OpenIntoNewDocument(fileName))
    return;
  AfterOpening();
  RememberFile(fileName);
  ResetHistory();
}

bool TForm1::FileSaveExecute() {
  // Only a name ending exactly in our extension is saved over; anything else
  // (also "PLAN.QUOLT") goes through Save as.
  const TFileKind *kind = FileKindOf(m_doc.DocumentFileName);
  if (kind && kind->Role == TFileRole::Plan &&
      QFileInfo(m_doc.DocumentFileName).suffix() == QLatin1String(kind->Extension)) {
    TBusyCursor busy;
    try {
      SaveByKind(m_doc.DocumentFileName);
      return true;
    } catch (const EQuoltError &e) {
      ReportError(e.Message());
      return false;
    }
  }
  return FileSaveAsExecute();
}

bool TForm1::FileSaveAsExecute() {
  QString suggested = m_doc.DocumentFileName.isEmpty() ? LastFolder : m_doc.DocumentFileName;
  // A file of another kind is only read: offer our own kind beside it, never
  // its own name.
  if (IsForeignKind(suggested)) {
    const QFileInfo foreign(suggested);
    suggested = foreign.dir().filePath(foreign.completeBaseName() + QStringLiteral(".quolt"));
  }
  return SaveWithDialog(Text(1004), suggested, SaveFilters());
}

void TForm1::FileExportWebPageExecute() {
  const QFileInfo plan(m_doc.DocumentFileName.isEmpty() ? QDir(LastFolder).filePath(QStringLiteral("load"))
                                                        : m_doc.DocumentFileName);
  const TFileKind *page = FileKindOf(QStringLiteral("page.html"));
  SaveWithDialog(
      Text(1007), plan.dir().filePath(plan.completeBaseName() + QStringLiteral(".html")),
      {QStringLiteral("%1 (*.%2)").arg(QLatin1String(page->Filter), QLatin1String(page->Extension))});
}

bool TForm1::SaveWithDialog(const QString &caption, const QString &suggested, const QStringList &filters) {
  QString fileName;
  if (ChooseSaveFile) {
    fileName = ChooseSaveFile(suggested);
  } else {
    QFileDialog dialog(this, StripAllAmpersands(caption), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    const auto suffixOf = [](const QString &filter) {
      return filter.section(QStringLiteral("(*."), 1)
          .section(QLatin1Char(')'), 0, 0)
          .section(QLatin1Char(' '), 0, 0);
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    // A name typed without extension gets the one of the chosen kind.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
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
        ConfirmOverwrite
            ? ConfirmOverwrite(fileName)
            : QMessageBox::question(this, QStringLiteral("Quolt!"),
                                    QStringLiteral("\"%1\" already exists. Do you want to replace it?")
                                        .arg(QFileInfo(fileName).fileName())) == QMessageBox::Yes;
    if (!overwrite)
      return false;
  }
  TBusyCursor busy;
  try {
    SaveByKind(fileName);
  } catch (const EQuoltError &e) {
    ReportError(e.Message());
    return false;
  }
  if (!IsForeignKind(fileName))
    RememberFile(fileName);
  return true;
}

void TForm1::FileSendMailExecute() {
  const QString remembered = m_doc.DocumentFileName;
  QString base = QFileInfo(remembered).completeBaseName();
  if (base.isEmpty())
    base = QStringLiteral("load");
  const QString folder = QDir::tempPath();
  const QString path = QDir(folder).filePath(base + QStringLiteral(".quolt"));
  try {
    WriteFileSafely(path, DocumentToXml(m_doc));
  } catch (const EQuoltError &e) {
    ReportError(e.Message());
    return;
  }
  if (!SendDocumentByMail(path))
    ReportError(QStringLiteral("No mail program was found (Quolt! hands the plan to xdg-email). The plan was "
                               "written to \"%1\"; attach it to a mail by hand.")
                    .arg(path));
  m_doc.DocumentFileName = remembered;
}

void TForm1::FileExitExecute() {
  StopLoadAnimation();
  close();
}

void TForm1::HelpHomepageExecute() {
  const QUrl homepage(QStringLiteral("https://quolt.example.org/"));
  if (!(OpenUrl ? OpenUrl(homepage) : QDesktopServices::openUrl(homepage)))
    ReportError(QStringLiteral("No web browser was found to open %1.").arg(homepage.toString()));
}

void TForm1::OpenStartupFiles(const QStringList &arguments) {
  bool failed = false;
  for (const QString &argument : arguments) {
    const QFileInfo info(argument);
    if (!info.exists())
      continue; // a name of no file is skipped silently; devices and folders are refused by the reader
    m_hadStartupFiles = true;
    RememberFile(info.absoluteFilePath());
    try {
      ReadDocumentByKind(info.absoluteFilePath(), m_doc, Libraries(), ShowWarning,
                         {.LengthUnit = LengthUnit, .WeightUnit = WeightUnit});
    } catch (const EQuoltError &e) {
      failed = true;
      ReportError(e.Message());
    }
    if (failed)
      m_doc.DocumentFileName.clear(); // see OpenByKind
    OptimizeIfAllUnplaced();
  }
  ResetHistory();
}

void TForm1::OpenDroppedFiles(const QStringList &files) {
  if (files.isEmpty() || !MaySkipUnsavedChanges())
    return;
  bool opened = false;
  for (const QString &file : files) {
    if (!OpenIntoNewDocument(file))
      continue;
    opened = true;
    if (QFileInfo(file).isFile())
      RememberFile(file);
  }
  if (!opened)
    return; // every import cancelled: the plan stays as it was
  EnsureContainer();
  RefreshPanels();
  LayOutContainers();
  RefreshScene(true, true);
  OptimizeIfAllUnplaced();
  ResetHistory();
}

void TForm1::OptimizeIfAllUnplaced() {
  if (m_doc.PackingList.PackageCount() > 0 && m_doc.PackingList.AllUnplaced())
    EditOptimizeExecute();
  else
    RefreshScene(true, true);
}
