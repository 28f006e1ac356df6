#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TWindowServices;

// File > New, Open, Save, Save as, Export as Web Page, Send Mail.
void FileNewExecute(TWindowServices &w);
void FileOpenExecute(TWindowServices &w);
// False when cancelled or failed.
bool FileSaveExecute(TWindowServices &w);
bool FileSaveAsExecute(TWindowServices &w);
// The plan as one page that opens in any browser.
void FileExportWebPageExecute(TWindowServices &w);
void FileSendMailExecute(TWindowServices &w);

// Asks to save unsaved changes; false when the user cancels.
bool MaySkipUnsavedChanges(TWindowServices &w);
// Reads one file into the document according to its kind; throws EQuoltError.
void OpenByKind(TWindowServices &w, const QString &fileName);
// Writes the document according to the name's kind; throws EQuoltError.
void SaveByKind(TWindowServices &w, const QString &fileName);
// Appends the items of a spreadsheet through the import wizard; throws
// EQuoltError when it cannot be read (the items before stay).
// beforeAppend runs just before the first item is appended (never when
// the import is cancelled).
void ImportSpreadsheet(TWindowServices &w, const QString &fileName,
                       const std::function<void()> &beforeAppend = {});
// Clears the document and reads one file into it, reporting any error.
// False when the user cancelled a spreadsheet's import: the plan is then
// left as it was.
bool OpenIntoNewDocument(TWindowServices &w, const QString &fileName);
// Shows a plan just opened, optimizing it when nothing of it is placed.
void AfterOpening(TWindowServices &w);
// The save dialog with filters, the overwrite question, then SaveByKind;
// false when cancelled or failed.
bool SaveWithDialog(TWindowServices &w, const QString &caption, const QString &suggested,
                    const QStringList &filters);
// Files named on the command line, before the window is shown.
void OpenStartupFiles(TWindowServices &w, const QStringList &arguments);
// Files dropped on the window.
void OpenDroppedFiles(TWindowServices &w, const QStringList &files);
// Runs the optimizer when nothing of the document is placed.
void OptimizeIfAllUnplaced(TWindowServices &w);
// A plan always has a container to show and to add packages to.
void EnsureContainer(TWindowServices &w);
