#pragma once
#include "settings/languagefile.h"
#include <QList>
#include <QLocale>
#include <QString>

// Text lookup by id. A control's "tag" is the id of its caption, tag + 1000 the id of
// its hint. Languages: 0 built-in German, 1 built-in English, 2 a language file
// ("*.lng" in the program's folder).

enum TLanguageIndex { LanguageGerman = 0, LanguageEnglish = 1, LanguageFile = 2 };

// The translated text; a missing id gives "<id>". A text "-" is the empty text.
// With a language file, ids the file lacks come from the English table.
QString Text(int id);

// A container type group as shown: the factory group "Containers" in the
// current language, any other name as it is (libraries keep the name itself).
QString GroupCaption(const QString &group);

// Like Text, but a missing id gives " " (one blank).
QString HintText(int id);

// Switches the language. Index 2 reads fileName (a bare file name, looked up in the
// language folder; ids the file lacks stay English). A file that cannot be read
// (see ReadLanguageFile) is reported through the warning handler and changes
// nothing: false is returned and the language in use stays.
// The new table is built completely before it replaces the old one.
// Open windows are not retranslated here (see RetranslateAllWindows).
bool SetLanguage(int index, const QString &fileName = QString());

// Chooses the language at start-up, before any window exists: the stored settings
// "Language"/"LanguageFile" if present, else German for a German system locale,
// else English. A stored language file that cannot be read gives the built-in
// language of the system locale.
void LanguageStartup();

// The built-in language for a system locale: German for German, else English.
int LanguageIndexForLocale(const QLocale &locale);

int LanguageIndex();
QString CurrentLanguageFile();

// Settings names of the built-in languages: "deutsch" (0), "english" (1); "" otherwise.
QString BuiltInLanguageName(int index);

// Where language files are looked up: the program's folder unless set (tests).
QString LanguageFolder();
void SetLanguageFolder(const QString &folder);

// Receives the complaints about malformed language files; the default writes qWarning.
void SetLanguageWarningHandler(TLanguageWarning handler);

// One language file of the language folder: its own name (id 1) and its file name.
struct TLanguageFileInfo {
  QString languageName;
  QString fileName;
};
QList<TLanguageFileInfo> AvailableLanguageFiles();
