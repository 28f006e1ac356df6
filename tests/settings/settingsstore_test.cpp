/*
 * Checks that settings survive a save and a load, that defaults follow the locale handed to
 * LoadSettings, and that unusable stored values give way to those defaults. The settings and the
 * language are global variables, so a test changes them, calls SaveSettings, alters them again and
 * then loads to prove that the values come from the store. The fixture gives each test an empty
 * store and an empty language folder of its own. LanguageStartup brings the language back in a
 * separate step.
 */
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include "testsupport.h"

namespace {
const QLocale kMetric(QLocale::German, QLocale::Germany);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetLanguageFolder(m_languages.path());
    SetLanguage(LanguageEnglish);
  }
  // The language is global, so it goes back to a built-in one before the temporary folder
  // disappears with the fixture.
  void TearDown() override {
    SetLanguage(LanguageEnglish);
    SetLanguageFolder(QString());
  }
  TTempSettings m_settings;
  QTemporaryDir m_languages;
};

TEST_F(SettingsStoreTest, DefaultsFollowTheMeasurementSystem) {
  // The store is empty here, so each value comes from the locale. Nothing is saved before the
  // second load, which therefore starts from the same empty store.
  LoadSettings(kMetric);
  EXPECT_EQ(LengthUnit, 1);
  EXPECT_EQ(VolumeUnit, 2);
  EXPECT_EQ(WeightUnit, 1);
  EXPECT_TRUE(ShowWizard);
  EXPECT_TRUE(LearnMode);
  LoadSettings(kUs);
  EXPECT_EQ(LengthUnit, 3);
  EXPECT_EQ(VolumeUnit, 4);
  EXPECT_EQ(WeightUnit, 3);
  EXPECT_TRUE(IsImperialLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)));
  EXPECT_FALSE(IsImperialLocale(QLocale(QLocale::French, QLocale::France)));
}

TEST_F(SettingsStoreTest, StoredValuesOverrideTheSystem) {
  {
    QSettings s(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
    // 0 is a valid unit code and differs from the US default of 3, so it shows that a stored zero
    // is not taken for a missing value.
    s.setValue(QStringLiteral("LengthUnit"), 0);
    s.setValue(QStringLiteral("WeightUnit"), QStringLiteral("not a number"));
    s.setValue(QStringLiteral("ThoroughSeconds"), 0.2); // below the least time: the default
    s.setValue(QStringLiteral("UndoSteps"), 0);
    s.setValue(QStringLiteral("UndoMegabytes"), 1000000);
    s.setValue(QStringLiteral("RecoveryMinutes"), MaxRecoveryMinutes + 1);
    QStringList many;
    for (int i = 0; i < 20; ++i)
      many << QStringLiteral("/plans/%1.quolt").arg(i);
    s.setValue(QStringLiteral("RecentFiles"), many);
  }
  // The block above has ended, and with it the QSettings object, whose destructor writes out its
  // pending changes.
  LoadSettings(kUs);
  EXPECT_EQ(ThoroughSeconds, DefaultThoroughSeconds);
  EXPECT_EQ(UndoSteps, DefaultUndoSteps);
  EXPECT_EQ(UndoMegabytes, DefaultUndoMegabytes);
  EXPECT_EQ(RecoveryMinutes, DefaultRecoveryMinutes);
  EXPECT_EQ(RecentFiles.size(), MaxRecentFiles);
  EXPECT_EQ(LengthUnit, 0);
  EXPECT_EQ(WeightUnit, 3);
}

// A unit code out of range or no number gives the default, so that numbers
// never vanish from the window.
TEST_F(SettingsStoreTest, UnitsOutOfRangeFallBackToTheDefaults) {
  const QVariant bad[] = {99, -1, QStringLiteral("text"), LengthUnitCount};
  for (const QVariant &value : bad)
    for (const char *key : {"LengthUnit", "WeightUnit", "VolumeUnit"}) {
      SCOPED_TRACE(testing::Message() << key << " = " << value.toString().toStdString());
      // A fresh folder for each pair of value and key, so that a bad value from an earlier round
      // cannot influence this one.
      TTempSettings temp;
      QSettings(QStringLiteral("Vesk"), QStringLiteral("Quolt")).setValue(QLatin1String(key), value);
      LoadSettings(kUs);
      EXPECT_EQ(LengthUnit, 3);
      EXPECT_EQ(VolumeUnit, 4);
      EXPECT_EQ(WeightUnit, 3);
      EXPECT_FALSE(FormatLengthCurrent(true, 1000).isEmpty());
      EXPECT_FALSE(FormatVolumeCurrent(true, 1e9).isEmpty());
      EXPECT_FALSE(FormatWeightCurrent(true, 1).isEmpty());
    }
}

TEST_F(SettingsStoreTest, RoundTripIncludingLearnMode) {
  LoadSettings(kMetric);
  // These codes differ from the US defaults 3, 4 and 3 used by the load below, so a value that was
  // not saved would show up.
  LengthUnit = 6;
  VolumeUnit = 3;
  WeightUnit = 0;
  ShowWizard = false;
  LearnMode = false;
  ThoroughSeconds = 25;
  UndoSteps = 7;
  RecoveryMinutes = 0; // off is a value of its own, not the default
  RecentFiles.clear();
  // Remembering the first file again moves it to the front instead of listing it twice, and its
  // folder becomes LastFolder.
  for (const char *name : {"/a/one.quolt", "/b/two.quolt", "/a/one.quolt"})
    RememberRecentFile(QLatin1String(name));
  EXPECT_EQ(RecentFiles, QStringList({"/a/one.quolt", "/b/two.quolt"})); // newest first, once
  EXPECT_EQ(LastFolder, QStringLiteral("/a"));
  WindowGeometry = QByteArray("\x01\x02", 2);
  SetLanguage(LanguageGerman);
  SaveSettings();
  RecentFiles.clear();

  // Switched away from German, so that only LanguageStartup can bring it back from the store.
  SetLanguage(LanguageEnglish);
  LoadSettings(kUs);
  LanguageStartup();
  EXPECT_EQ(LengthUnit, 6);
  EXPECT_EQ(VolumeUnit, 3);
  EXPECT_EQ(WeightUnit, 0);
  EXPECT_FALSE(ShowWizard);
  EXPECT_FALSE(LearnMode); // an unticked "Learn Package Types" stays unticked
  EXPECT_EQ(ThoroughSeconds, 25);
  EXPECT_EQ(UndoSteps, 7);
  EXPECT_EQ(RecoveryMinutes, 0);
  EXPECT_EQ(RecentFiles, QStringList({"/a/one.quolt", "/b/two.quolt"}));
  EXPECT_EQ(LastFolder, QStringLiteral("/a"));
  EXPECT_EQ(WindowGeometry, QByteArray("\x01\x02", 2));
  EXPECT_EQ(LanguageIndex(), LanguageGerman);
  QSettings s(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
  EXPECT_EQ(s.value(QStringLiteral("Language")).toString(), QStringLiteral("deutsch"));
}

TEST_F(SettingsStoreTest, LanguageFileIsStoredByItsOwnName) {
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the "a"
  // of "ais" would be read as part of the byte A7.
  WriteTestFile(m_languages, QStringLiteral("fr.lng"),
                "[Customizer]\n1=Fran\xC3\xA7"
                "ais\n3000=D'accord\n");
  SetLanguage(LanguageFile, QStringLiteral("fr.lng"));
  SaveSettings();
  {
    QSettings s(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
    // Entry 1 of the language file holds the language's own name, and that name is stored, next to
    // the file name under a separate key.
    EXPECT_EQ(s.value(QStringLiteral("Language")).toString(), QString::fromUtf8("Français"));
    EXPECT_EQ(s.value(QStringLiteral("LanguageFile")).toString(), QStringLiteral("fr.lng"));
  }
  SetLanguage(LanguageEnglish);
  LanguageStartup();
  EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("fr.lng"));
  EXPECT_EQ(Text(3000), QStringLiteral("D'accord"));

  // Back to a built-in language: the file name is no longer kept.
  SetLanguage(LanguageEnglish);
  // Saving has to remove the old key, not just leave it unwritten, since the store still holds
  // fr.lng from the first save.
  SaveSettings();
  QSettings s(QStringLiteral("Vesk"), QStringLiteral("Quolt"));
  EXPECT_EQ(s.value(QStringLiteral("Language")).toString(), QStringLiteral("english"));
  EXPECT_FALSE(s.contains(QStringLiteral("LanguageFile")));
}

TEST(InterfaceFont, KeepsNameAndSize) {
  SetInterfaceFont(QStringLiteral("DejaVu Sans"), 10);
  EXPECT_EQ(InterfaceFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(InterfaceFontPointSize(), 10);
}
} // namespace
