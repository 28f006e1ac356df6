/*
 * Holds the language in use and finds texts by id. Lookups go through one shared
 * TTranslationState: Text and HintText call Lookup, which searches the loaded file's table or a
 * built-in one and reports separately whether the id exists. SetLanguage changes index, file and
 * table together. LanguageStartup makes the first choice from the stored settings or the system
 * locale; until a language is set, texts are English.
 */
#include "settings/translation.h"
#include "settings/settingsstore.h"
#include "settings/texttables.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <algorithm>

namespace {
struct TTranslationState {
  int index = LanguageEnglish;
  QString file;
  TLanguageTable fileTable;
  QString folder;
  TLanguageWarning warn;
};

TTranslationState &State() {
  static TTranslationState state;
  return state;
}

// The first entry with the id wins. A text "-" counts as found but empty, so Text returns an empty
// string for it and not "<id>".
QString FromTable(std::span<const TTextEntry> table, int id, bool *found) {
  const auto it = std::find_if(table.begin(), table.end(), [id](const TTextEntry &e) { return e.id == id; });
  *found = it != table.end();
  if (!*found)
    return QString();
  return qstrcmp(it->text, "-") == 0 ? QString() : QString::fromUtf8(it->text);
}

// The text of id and whether any table holds it.
QString Lookup(int id, bool *found) {
  const TTranslationState &s = State();
  if (s.index == LanguageFile) {
    const auto it =
        std::find_if(s.fileTable.begin(), s.fileTable.end(), [id](const auto &e) { return e.first == id; });
    if (it != s.fileTable.end()) {
      *found = true;
      return it->second == QLatin1String("-") ? QString() : it->second;
    }
    // Only English fills the gaps of a language file, even if German was in use before.
    return FromTable(EnglishTextTable(), id, found);
  }
  return FromTable(s.index == LanguageGerman ? GermanTextTable() : EnglishTextTable(), id, found);
}

// The handler is looked up at each message, so one set later takes effect at once.
// ReadLanguageFile gets this function as its callback.
void Warn(const QString &message) {
  if (State().warn)
    State().warn(message);
  else
    qWarning("%s", qUtf8Printable(message));
}
} // namespace

QString Text(int id) {
  bool found = false;
  const QString text = Lookup(id, &found);
  return found ? text : QStringLiteral("<%1>").arg(id);
}

QString GroupCaption(const QString &group) {
  return group == QLatin1String("Containers") ? Text(5316) : group;
}

QString HintText(int id) {
  bool found = false;
  const QString text = Lookup(id, &found);
  return found ? text : QStringLiteral(" ");
}

bool SetLanguage(int index, const QString &fileName) {
  TTranslationState &s = State();
  if (index != LanguageFile) {
    s.fileTable.clear();
    s.file.clear();
    // An index that is neither LanguageGerman nor LanguageFile ends up as English, so the state
    // holds only the three known values.
    s.index = index == LanguageGerman ? LanguageGerman : LanguageEnglish;
    return true;
  }
  // Only a bare name: the file must come from the language folder.
  const QString name = QFileInfo(fileName).fileName();
  // With an empty name the table stays empty and the call still succeeds: the index becomes
  // LanguageFile and the texts come from English.
  TLanguageTable table;
  if (!name.isEmpty()) {
    auto read = ReadLanguageFile(QDir(LanguageFolder()).filePath(name), Warn);
    if (!read)
      return false;
    table = std::move(*read);
  }
  s.fileTable = std::move(table);
  s.file = name;
  s.index = LanguageFile;
  return true;
}

int LanguageIndexForLocale(const QLocale &locale) {
  return locale.language() == QLocale::German ? LanguageGerman : LanguageEnglish;
}

void LanguageStartup() {
  QSettings settings{QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication)};
  // A stored name that is neither built-in nor "<extern>" is taken for a language file's own name,
  // and the file is then opened by the stored LanguageFile.
  if (settings.contains(QStringLiteral("Language"))) {
    const QString language = settings.value(QStringLiteral("Language")).toString();
    if (language == BuiltInLanguageName(LanguageGerman))
      SetLanguage(LanguageGerman);
    else if (language == BuiltInLanguageName(LanguageEnglish))
      SetLanguage(LanguageEnglish);
    else if (language == QLatin1String("<extern>"))
      SetLanguage(LanguageFile);
    // A stored file that cannot be read gives the built-in language, which
    // the settings then keep: the next start does not try it again.
    else if (!SetLanguage(LanguageFile, settings.value(QStringLiteral("LanguageFile")).toString()))
      SetLanguage(LanguageIndexForLocale(QLocale::system()));
    return;
  }
  SetLanguage(LanguageIndexForLocale(QLocale::system()));
}

int LanguageIndex() {
  return State().index;
}
QString CurrentLanguageFile() {
  return State().file;
}

// SaveSettings stores these strings and LanguageStartup compares against them; a changed spelling
// would send existing settings into the language file branch.
QString BuiltInLanguageName(int index) {
  switch (index) {
  case LanguageGerman: return QStringLiteral("deutsch");
  case LanguageEnglish: return QStringLiteral("english");
  default: return QString();
  }
}

QString LanguageFolder() {
  const QString &folder = State().folder;
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void SetLanguageFolder(const QString &folder) {
  State().folder = folder;
}

void SetLanguageWarningHandler(TLanguageWarning handler) {
  State().warn = std::move(handler);
}

QList<TLanguageFileInfo> AvailableLanguageFiles() {
  QList<TLanguageFileInfo> files;
  const QDir dir(LanguageFolder());
  for (const QString &name : dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
    const auto table = ReadLanguageFile(dir.filePath(name), Warn);
    QString own;
    // A file that cannot be read is still listed, with an empty language name.
    if (table) {
      const auto it = std::find_if(table->begin(), table->end(), [](const auto &e) { return e.first == 1; });
      if (it != table->end())
        own = it->second;
    }
    files.append({own, name});
  }
  return files;
}
