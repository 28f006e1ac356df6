// The preferences: units with their examples, the language list, the boxes
// and the minutes between recovery copies.
#include "dialogs/preferencesform.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Most slots set the global settings, prepare a form, act on widgets found by object name and read
// the globals back straight after, with no closing or confirming step between. The object names
// are therefore part of what is tested: renaming a widget in the form makes findChild return null
// here.
class PreferencesTest : public QObject {
  Q_OBJECT
private slots:
  void unitsTakeEffectAtOnce() {
    // Set before Prepare, and different from what is clicked below, so that the clicks have to
    // move LengthUnit from 0 to 6 and WeightUnit from 1 to 3.
    LengthUnit = 0, VolumeUnit = 2, WeightUnit = 1;
    TPreferencesForm form;
    form.Prepare();
    // An example label is named after its button, so UnitMM leads to UnitMMExample. The feet entry
    // is spelled out instead of computed: 1000 mm are about 3.28 ft, shown as 3 1/4.
    const struct {
      const char *name;
      QString example;
    } cases[] = {{"UnitMM", FormatLength(0, true, 1000)},    {"UnitINfrac", FormatLength(4, true, 1000)},
                 {"UnitFTfrac", QStringLiteral("3 1/4 ft")}, {"UnitFTINfrac", FormatLength(8, true, 1000)},
                 {"UnitM3", FormatVolume(2, true, 1e9)},     {"UnitCuIN", FormatVolume(3, true, 1e9)},
                 {"UnitLB", FormatWeight(3, true, 1)}};
    for (const auto &c : cases)
      QCOMPARE(form.findChild<QLabel *>(QLatin1String(c.name) + QStringLiteral("Example"))->text(),
               c.example);
    // click() acts like a press by the user and emits clicked as well as toggled, which setChecked
    // would not.
    form.findChild<QRadioButton *>(QStringLiteral("UnitFTfrac"))->click();
    QCOMPARE(LengthUnit, 6);
    form.findChild<QRadioButton *>(QStringLiteral("UnitLB"))->click();
    QCOMPARE(WeightUnit, 3);
    // A second form can know the choice only through the global, so this shows that the click
    // reached more than the first form's own button.
    TPreferencesForm again;
    again.Prepare();
    QVERIFY(again.findChild<QRadioButton *>(QStringLiteral("UnitFTfrac"))->isChecked());
    // A stored volume unit without a button: none is selected.
    VolumeUnit = 0;
    // The same form is prepared twice, so a button selected while VolumeUnit was 2 has to be
    // cleared as well.
    again.Prepare();
    for (const char *name : {"UnitM3", "UnitCuft", "UnitCuIN"})
      QVERIFY(!again.findChild<QRadioButton *>(QLatin1String(name))->isChecked());
    // The globals outlive the forms, so the starting values are put back for the slots that
    // follow.
    LengthUnit = 0, VolumeUnit = 2, WeightUnit = 1;
  }

  void boxesTakeEffectAtOnce() {
    // Both start as true because a click toggles: ending at false proves that the form loaded the
    // values and wrote them back.
    ShowWizard = true;
    LearnMode = true;
    TPreferencesForm form;
    form.Prepare();
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxLearnMode"))->click();
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxShowWizard"))->click();
    QVERIFY(!LearnMode && !ShowWizard);
  }

  void recoveryMinutesTakeEffectAtOnce() {
    RecoveryMinutes = 5;
    TPreferencesForm form;
    form.Prepare();
    auto *spin = form.findChild<QSpinBox *>(QStringLiteral("SpinRecoveryMinutes"));
    QCOMPARE(spin->value(), 5);
    spin->setValue(0); // off
    QCOMPARE(RecoveryMinutes, 0);
    spin->setValue(MaxRecoveryMinutes + 1); // held at the bound the settings accept
    QCOMPARE(RecoveryMinutes, MaxRecoveryMinutes);
    RecoveryMinutes = DefaultRecoveryMinutes;
  }

  // QUOLT_SCREENSHOT_DIR=folder saves pictures of both pages, to look at.
  void screenshot() {
    const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("set QUOLT_SCREENSHOT_DIR to take pictures");
    TPreferencesForm form;
    form.show();
    // Runs the event loop for a moment, so that layout and painting are done before the picture is
    // taken.
    QTest::qWait(20);
    form.grab().save(folder + QStringLiteral("/preferences-basic.png"));
    form.findChild<QWidget *>(QStringLiteral("PageList"))->setFocus();
    static_cast<QListWidget *>(form.findChild<QWidget *>(QStringLiteral("PageList")))->setCurrentRow(1);
    QTest::qWait(20);
    form.grab().save(folder + QStringLiteral("/preferences-units.png"));
  }

  void languageFilesAreOffered() {
    QTemporaryDir dir;
    SetLanguageFolder(dir.path());
    for (const auto &[file, name] :
         {std::pair{"fr.lng", "Français"}, std::pair{"pt.lng", "Português (Brasil)"},
          std::pair{"af.lng", "Afrikaans"}}) {
      QFile f(dir.filePath(QLatin1String(file)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Key 1 carries the name the list shows in front of the file name, as in "Français
      // (fr.lng)".
      f.write(QByteArray("[Customizer]\n1=") + name + "\n1001=Nouveau\n");
    }
    TPreferencesForm form;
    QList<QPair<int, QString>> switched;
    // Records the calls instead of changing the language of the running test.
    form.SwitchLanguage = [&](int index, const QString &file) { switched << qMakePair(index, file); };
    form.Prepare();
    auto *list = form.findChild<QComboBox *>(QStringLiteral("LangList"));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
      entries << list->itemText(i);
    // Sorted as a reader looks for a name: the built-in lower-case names among the others.
    QCOMPARE(entries, (QStringList{"Afrikaans (af.lng)", "deutsch", "english", "Français (fr.lng)",
                                   "Português (Brasil) (pt.lng)"}));
    // Entries are looked up by text because sorting separates position from language index:
    // "english" stands at position 2 but is reported as index 1 with no file, while a language
    // file is reported as index 2 with its name.
    form.ChooseLanguageEntry(entries.indexOf(QStringLiteral("Português (Brasil) (pt.lng)")));
    form.ChooseLanguageEntry(entries.indexOf(QStringLiteral("english")));
    QCOMPARE(switched, (QList<QPair<int, QString>>{{2, QStringLiteral("pt.lng")}, {1, QString()}}));
  }
};

// Widgets need the QApplication this macro creates. The moc file is included below because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
