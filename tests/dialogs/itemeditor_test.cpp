// The item editor, the package type picker and the dangerous goods
// information, driven through their objectNames with key clicks.
#include "dialogs/additemform.h"
#include "dialogs/dangerousgoodsinfoform.h"
#include "dialogs/selectpackagetypeform.h"
#include "model/containerops.h"
#include "model/dangerousgoods.h"
#include "model/document.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Exercises the dialogs without a user: each slot builds its own forms, sets controls or Fields,
// and checks that the two agree. Input runs from an edit or box through the form's handlers into
// Fields, then with StoreInto or accept into an item or library; LoadItem followed by FillControls
// runs the other way. Choices that would need a user go through function members such as
// ChooseLengthUnit or PickPackageType, which the slots replace with lambdas. The slots share
// m_container, the loaded Libraries() and global settings, so initTestCase has to run first, and
// LengthUnit and LearnMode are set back where a slot changes them.
class ItemEditorTest : public QObject {
  Q_OBJECT
  TDocument m_doc;
  // Set once by initTestCase from m_doc's container list; the capacity texts name it as "Container
  // #1".
  TContainer *m_container = nullptr;

  // Both the widget class and the objectName must match, at any depth below w. A miss ends the
  // whole run through qFatal, which is why callers use the result without a null check.
  template <class T> static T *Find(QWidget &w, const char *name) {
    T *child = w.findChild<T *>(QLatin1String(name));
    if (!child)
      qFatal("no %s", name);
    return child;
  }
  // Key clicks insert at the cursor, so the old text has to go first. The form's handlers see
  // every intermediate text: typing "1200" passes through "1", "12" and "120", and the checks
  // afterwards judge the state left by the last key. With an empty text just the clearing happens.
  static void Type(QWidget &w, const char *edit, const QString &text) {
    auto *e = Find<QLineEdit>(w, edit);
    e->clear();
    QTest::keyClicks(e, text);
  }
  // A fresh editor for a new item in the 20' container, shown.
  void Open(TAddItemForm &form) {
    // Fields must be ready before show, because slots read the controls straight after it without
    // calling FillControls. Showing is needed too: isVisible() is false for every child of a
    // window that is not shown, which would make the visibility checks meaningless.
    form.Fields.Prepare(m_container, 0);
    form.show();
  }
  static bool OkEnabled(TAddItemForm &f) { return Find<QPushButton>(f, "OKbutton")->isEnabled(); }
  static QString Capacity(TAddItemForm &f) { return Find<QLabel>(f, "Label12")->text(); }
  // Reads a dynamic property of the edit instead of a colour. An edit on which it was never set
  // gives an invalid QVariant, which counts as false, so not red.
  static bool CountRed(TAddItemForm &f) {
    return Find<QLineEdit>(f, "EditCount")->property("tooMany").toBool();
  }

private slots:
  void initTestCase() {
    // The slots type bare numbers and expect the same numbers in Fields, "600" as 600.0f and
    // "12.5" as 12.5f, which holds just for these two units.
    LengthUnit = 0;
    WeightUnit = 1;
    TDocument scratch;
    // Loading gets a throwaway document so that m_doc holds nothing but the container added next.
    // The order matters, as AddContainer looks its type up by name among the loaded container
    // types.
    LoadLibraries(QString(), QStringLiteral(QUOLT_BUILD_DATA), scratch, Libraries());
    m_container =
        AddContainer(m_doc.Containers, Libraries().ContainerTypes, QStringLiteral("20' Standard Container"));
  }

  void anEmptyItemCannotBeConfirmed() {
    TAddItemForm f;
    Open(f);
    QVERIFY(!OkEnabled(f));
    // The count starts blank, not as "0". With no sizes there is nothing to count, so the capacity
    // line stays empty and its link stays hidden.
    QVERIFY(Find<QLineEdit>(f, "EditCount")->text().isEmpty());
    QVERIFY(Capacity(f).isEmpty());
    QVERIFY(!Find<QWidget>(f, "LinkContainerType")->isVisible());
  }

  // The three results are judged apart. The capacity line depends on the sizes, OK on a valid
  // count and valid sizes, and red on the count exceeding the capacity. So 30 against 25 is red
  // yet may be confirmed, and an item that does not fit turns even 10 red without blocking OK. "x"
  // blocks OK but is not red, as there is no number to compare.
  void capacityLineAndTheQuantity() {
    struct Case {
      const char *count, *w, *d, *h;
      bool ok;
      QString capacity;
      bool red;
    } cases[] = {
        {"10", "1200", "1000", "800", true, "25 items fit into Container #1", false},
        {"30", "1200", "1000", "800", true, "25 items fit into Container #1", true},
        {"10", "100", "100", "100", true, "", false}, // tiny: not counted
        {"10", "3000", "3000", "3000", true, "Does not fit into Container #1", true},
        {"10", "1200", "0", "800", false, "", false},
        {"100001", "1200", "1000", "800", false, "25 items fit into Container #1", true}, // above the cap
        {"x", "1200", "1000", "800", false, "25 items fit into Container #1", false},
    };
    for (const Case &c : cases) {
      // A new form per row, so that no text, red mark or capacity line carries over from the row
      // before.
      TAddItemForm f;
      Open(f);
      Type(f, "EditCount", QString::fromLatin1(c.count));
      Type(f, "EditWidth", QString::fromLatin1(c.w));
      Type(f, "EditDepth", QString::fromLatin1(c.d));
      Type(f, "EditHeight", QString::fromLatin1(c.h));
      const QByteArray what = QByteArray(c.count) + " " + c.w + " " + c.d + " " + c.h;
      QVERIFY2(OkEnabled(f) == c.ok, what);
      QVERIFY2(Capacity(f) == c.capacity, qPrintable(Capacity(f) + " / " + what));
      QVERIFY2(CountRed(f) == c.red, what);
      // The link shows exactly when the line has text, which includes "Does not fit".
      QCOMPARE(Find<QWidget>(f, "LinkContainerType")->isVisible(), !c.capacity.isEmpty());
    }
  }

  void shapesAndRestrictions() {
    TAddItemForm f;
    Open(f);
    auto *shape = Find<QComboBox>(f, "ComboBox1");
    QCOMPARE(shape->count(), 3);
    QCOMPARE(shape->itemText(1), QStringLiteral("Barrel"));
    Type(f, "EditWidth", "600");
    shape->setCurrentIndex(1); // the second entry is the drum, not the pallet
    QCOMPARE(f.Fields.Shape, std::uint8_t(ShapeCylinder));
    // The depth was not typed: a drum takes it from the width, here 600, and so its own edit is
    // hidden.
    QCOMPARE(f.Fields.Depth, 600.0f);
    QVERIFY(!Find<QLineEdit>(f, "EditDepth")->isVisible());
    shape->setCurrentIndex(2);
    QCOMPARE(f.Fields.Shape, std::uint8_t(ShapePallet));
    QVERIFY(Find<QLineEdit>(f, "EditDepth")->isVisible());
    auto *noTilt = Find<QCheckBox>(f, "CheckNoTilt");
    // A pallet forces the flag, so the box is ticked and locked, and the flag must reach Fields
    // without a click.
    QVERIFY(noTilt->isChecked() && !noTilt->isEnabled());
    QVERIFY(f.Fields.Flags & NoTilt);
    // The base height follows the total height while typing: 1000 gives a base of 150, 600 one of
    // 120. Going back to the first shape below must reset it to 0, or a plain box would keep a
    // pallet's base.
    for (const auto &[height, base] : {std::pair{"1000", 150.0f}, std::pair{"600", 120.0f}}) {
      Type(f, "EditHeight", QString::fromLatin1(height));
      QCOMPARE(f.Fields.BaseHeight, base);
    }
    shape->setCurrentIndex(0);
    QCOMPARE(f.Fields.BaseHeight, 0.0f);

    // "cannot be turned" implies "cannot be tilted"; clearing tilt clears both.
    noTilt = Find<QCheckBox>(f, "CheckNoTilt");
    auto *noTurn = Find<QCheckBox>(f, "CheckNoTurn");
    // Tilt is cleared first because the pallet had ticked it; otherwise the check after ticking
    // noTurn could pass without noTurn having done anything.
    noTilt->setChecked(false);
    noTurn->setChecked(true);
    QVERIFY(noTilt->isChecked());
    QCOMPARE(f.Fields.Flags & (NoTilt | NoTurn), NoTilt | NoTurn);
    noTilt->setChecked(false);
    QVERIFY(!noTurn->isChecked());
    QCOMPARE(f.Fields.Flags & (NoTilt | NoTurn), 0);
  }

  void dangerousGoods() {
    TAddItemForm f;
    Open(f);
    auto *panel = Find<QFrame>(f, "DangerousGoodsPanel");
    // 33 is the height of the folded panel and 128 that of the open one; the checkbox switches
    // between them.
    QCOMPARE(panel->height(), 33);
    Find<QCheckBox>(f, "CheckHazardous")->setChecked(true);
    QCOMPARE(panel->height(), 128);
    QVERIFY(!Find<QPushButton>(f, "TntButton1")->isVisible());
    // A known number fills in both the name and the class, and brings up the information button,
    // which was hidden while no number was entered.
    Type(f, "EditUNnumber", "1203");
    QCOMPARE(Find<QLabel>(f, "LabelUNname")->text(), QStringLiteral("MOTOR SPIRIT or GASOLINE or PETROL"));
    QCOMPARE(f.Fields.IMDGClass, QStringLiteral("3"));
    QCOMPARE(f.Fields.UNNumber, QStringLiteral("1203"));
    QVERIFY(Find<QPushButton>(f, "TntButton1")->isVisible());
    int shown = 0;
    // Stands in for opening the information dialog, so the click below returns at once. A failing
    // QCOMPARE leaves just the lambda, before the increment, so shown stays 0 and the check after
    // the click fails as well.
    f.ShowGoodsInfo = [&](TDangerousGoodsType &good) {
      QCOMPARE(good.UNNumber, QStringLiteral("1203"));
      ++shown;
    };
    Find<QPushButton>(f, "TntButton1")->click();
    QCOMPARE(shown, 1);
    Type(f, "EditUNnumber", "9998"); // unknown: the name goes, the classes stay
    QVERIFY(Find<QLabel>(f, "LabelUNname")->text().isEmpty());
    QCOMPARE(f.Fields.IMDGClass, QStringLiteral("3"));
    // Unticking does more than fold the panel: class and number are emptied, so a hidden value
    // cannot end up in the item.
    Find<QCheckBox>(f, "CheckHazardous")->setChecked(false);
    QCOMPARE(panel->height(), 33);
    QVERIFY(f.Fields.IMDGClass.isEmpty() && f.Fields.UNNumber.isEmpty());

    // Showing an item keeps classes the lists cannot show.
    TPackingListItem item(nullptr);
    item.IMDGClass = QStringLiteral("1.1D");
    item.UNNumber = QStringLiteral("0004");
    TAddItemForm g;
    g.Fields.Prepare(m_container, 0);
    g.Fields.LoadItem(item, true);
    // Filling the lists on show must not write their own selection back into Fields, or "1.1D"
    // would be lost by merely opening the item.
    g.show();
    QCOMPARE(g.Fields.IMDGClass, QStringLiteral("1.1D"));
    QVERIFY(Find<QCheckBox>(g, "CheckHazardous")->isChecked());
  }

  void unitsRoundingAndWeight() {
    TAddItemForm f;
    TPackingListItem item(nullptr);
    // The width is fractional on purpose: loading rounds 1219.2 to 1219, in Fields as well as in
    // the edit.
    item.Width = 1219.2f, item.Height = 800, item.Depth = 1000, item.Weight = 12.5f;
    item.ColorIndex = 7; // from a file: shown as 2, stored as it was
    f.Fields.Prepare(m_container, 0);
    f.Fields.LoadItem(item, true);
    f.show();
    QCOMPARE(Find<QLineEdit>(f, "EditWidth")->text(), QStringLiteral("1219"));
    QCOMPARE(Find<QComboBox>(f, "Color")->currentIndex(), 2);
    QCOMPARE(f.Fields.ColorIndex, 7);
    // A unit switch shows the values anew and changes none of them.
    f.ChooseLengthUnit = [](const QPoint &) { return 3; }; // inches
    // The lambda's answer goes into the global LengthUnit and the controls are refilled. Refilling
    // changes the edits' texts, and these must not be parsed back: 48 inches are 1219.2, so a
    // rounded text could shift the stored 1219.
    f.SwitchLengthUnit();
    QCOMPARE(LengthUnit, 3);
    QCOMPARE(Find<QLineEdit>(f, "EditWidth")->text(), FormatLength(3, false, 1219));
    QCOMPARE(Find<QLabel>(f, "LabelWidthUnit")->text(), QStringLiteral("in"));
    QCOMPARE(f.Fields.Width, 1219.0f);
    // Back to the unit that the other slots count on. Assigning the global does not touch the
    // controls, hence the explicit refill.
    LengthUnit = 0;
    f.FillControls();
    // Negative, unreadable and zero weights all end as 0, which stands for no weight.
    for (const char *weight : {"-5", "abc", "0"}) {
      Type(f, "EditWeight", QString::fromLatin1(weight));
      QCOMPARE(f.Fields.Weight, 0.0f);
    }
    Type(f, "EditWeight", "12.5");
    QCOMPARE(f.Fields.Weight, 12.5f);
  }

  void otherContainerType() {
    TAddItemForm f;
    Open(f);
    Type(f, "EditCount", "10");
    Type(f, "EditWidth", "1200");
    Type(f, "EditDepth", "1000");
    Type(f, "EditHeight", "800");
    const TContainerType *forty =
        Libraries().ContainerTypes.FindByDescription(QStringLiteral("40' Standard Container"));
    // Replaces the choice at a screen position by a fixed answer. ChosenType is compared by
    // address, so it has to be the library's own object and not an equal one.
    f.ChooseContainerType = [&](const QPoint &) { return forty; };
    f.OtherContainerTypes();
    QCOMPARE(f.Fields.ChosenType, forty);
    // Just the end of the line is compared, since the number before it depends on how many items
    // the longer container takes.
    QVERIFY2(Capacity(f).endsWith(QStringLiteral("40' Standard Container")), qPrintable(Capacity(f)));
  }

  // The capacity line and its link have their room from the start: typing the
  // sizes, a long container name or a drum (no length) moves no field and
  // leaves the dialog's size alone.
  void fieldsKeepTheirPlace() {
    TAddItemForm f;
    Open(f);
    // Text changes and hiding rows merely post layout requests. Delivering them and activating the
    // layout makes the geometry current; without this the old positions would be compared with
    // themselves and the check would prove nothing.
    const auto settle = [&f] {
      QCoreApplication::sendPostedEvents();
      f.layout()->activate();
    };
    // The first entry is the dialog's size placed at the origin, so a window moved on the screen
    // does not count as a change. EditDepth is left out because the drum hides it.
    const auto places = [&] {
      QList<QRect> r{QRect(QPoint(), f.size())};
      for (const char *name :
           {"EditDescription", "EditWidth", "EditHeight", "EditWeight", "CheckNoTilt", "OKbutton"})
        r << Find<QWidget>(f, name)->geometry();
      return r;
    };
    settle();
    const QList<QRect> before = places();
    Type(f, "EditCount", "10");
    Type(f, "EditWidth", "1200");
    Type(f, "EditDepth", "1000");
    Type(f, "EditHeight", "800");
    QVERIFY(!Capacity(f).isEmpty());
    QVERIFY(Find<QWidget>(f, "LinkContainerType")->isVisible());
    settle();
    QCOMPARE(places(), before);
    // Lives on the stack and in no library. The form gets its address, so it must exist for as
    // long as the form uses the chosen type.
    const TContainerType longName(
        QStringLiteral("Containers"),
        QStringLiteral("Extra long container type with a name far wider than the dialog"), 2330, 2356, 5918,
        21687);
    f.ChooseContainerType = [&](const QPoint &) { return &longName; };
    f.OtherContainerTypes();
    QVERIFY(Capacity(f).endsWith(longName.Description));
    settle();
    QCOMPARE(places(), before);
    if (const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !folder.isEmpty())
      f.grab().save(folder + QStringLiteral("/itemeditor-long-name.png"));
    Find<QComboBox>(f, "ComboBox1")->setCurrentIndex(1); // a drum: the length row is hidden
    QVERIFY(!Find<QLineEdit>(f, "EditDepth")->isVisible());
    settle();
    // The hidden row must keep its space, or the fields below it would move up.
    QCOMPARE(places(), before);
  }

  void learningPackageTypes() {
    // The same input runs with learning off and then on: "Crate B" must leave the count as it was,
    // "Crate A" must raise it by one. The count is read anew in each pass, because the library is
    // shared and may have grown.
    for (bool learn : {false, true}) {
      LearnMode = learn;
      const int before = Libraries().PackageTypes.Count();
      TAddItemForm f;
      Open(f);
      Type(f, "EditCount", "2");
      Type(f, "EditDescription", learn ? "Crate A" : "Crate B");
      Type(f, "EditWidth", "500");
      Type(f, "EditDepth", "400");
      Type(f, "EditHeight", "300");
      // Accepting is what triggers the learning; until then the library is untouched.
      f.accept();
      QCOMPARE(Libraries().PackageTypes.Count(), before + (learn ? 1 : 0));
    }
    // Learning the same description again updates that type.
    TAddItemForm f;
    Open(f);
    Type(f, "EditCount", "2");
    Type(f, "EditDescription", "Crate A");
    Type(f, "EditWidth", "700");
    Type(f, "EditDepth", "400");
    Type(f, "EditHeight", "300");
    f.accept();
    // LearnMode is still true here from the last pass of the loop. The type's width was 500 and
    // must now be 700.
    QCOMPARE(Libraries().PackageTypes.FindByDescription(QStringLiteral("Crate A"))->Width, 700.0f);
    LearnMode = false;
  }

  void packageTypePicker() {
    QTemporaryDir dir;
    TPackingList library;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
      // The constructor enters the item into the list it is given, so no separate add is needed;
      // deleting an item takes it out again.
      auto *t = new TPackingListItem(&library);
      t->Description = QString::fromLatin1(name);
      t->Width = 100;
    }
    TSelectPackageTypeForm picker(library);
    // Fills the grid from the library and selects the first row, if there is one.
    picker.Reload();
    auto *grid = Find<QTreeWidget>(picker, "VirtualStringTree1");
    auto *ok = Find<QPushButton>(picker, "okbutton");
    auto *remove = Find<QPushButton>(picker, "RemoveButton");
    QVERIFY(ok->isEnabled() && remove->isEnabled());                        // the first row starts selected
    QCOMPARE(grid->topLevelItem(0)->text(5), FormatWeightCurrent(true, 0)); // no weight shows 0
    grid->clearSelection();
    // OK needs exactly one selected row, Remove at least one. With none both are off; with rows 0
    // and 2 just Remove is on.
    QVERIFY(!ok->isEnabled() && !remove->isEnabled());
    grid->topLevelItem(0)->setSelected(true);
    grid->topLevelItem(2)->setSelected(true);
    QVERIFY(!ok->isEnabled() && remove->isEnabled());
    // Works on the library at once, not when the dialog is confirmed. Rows 0 and 2 go, Beta stays,
    // and nothing is selected afterwards.
    remove->click();
    QCOMPARE(library.Count(), 1);
    QCOMPARE(library[0]->Description, QStringLiteral("Beta"));
    QCOMPARE(grid->topLevelItemCount(), 1);
    QVERIFY(!ok->isEnabled() && !remove->isEnabled()); // re-evaluated right away
    picker.reject();
    QCOMPARE(library.Count(), 1); // Cancel keeps the deletion
    // Reloading selects Beta again, which gives accept something to choose.
    picker.Reload();
    picker.accept();
    QCOMPARE(picker.ChosenPackageType, library[0]);
    // OK with nothing chosen acts as Cancel.
    delete library[0];
    // The library is empty now, so there is no row to select. Accept must then also drop the
    // earlier choice, Beta, which has just been deleted and would be a dangling pointer.
    picker.Reload();
    picker.accept();
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(!picker.ChosenPackageType);
  }

  // QUOLT_SCREENSHOT_DIR=folder saves a picture of a filled editor, to look at.
  void screenshot() {
    const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("set QUOLT_SCREENSHOT_DIR to take a picture");
    // Has to come before the form is built, so that its texts are in the chosen language.
    if (qEnvironmentVariableIsSet("QUOLT_LANGUAGE"))
      SetLanguage(qEnvironmentVariableIntValue("QUOLT_LANGUAGE"));
    TAddItemForm f;
    Open(f);
    Type(f, "EditCount", "30");
    // Set directly, since simulated key clicks are meant for plain ASCII and the text has umlauts.
    Find<QLineEdit>(f, "EditDescription")->setText(QStringLiteral("Kisten für Ölpumpen"));
    Type(f, "EditWidth", "1200");
    Type(f, "EditDepth", "1000");
    Type(f, "EditHeight", "800");
    Type(f, "EditWeight", "150");
    Find<QComboBox>(f, "ComboBox1")->setCurrentIndex(2);
    Find<QCheckBox>(f, "CheckHazardous")->setChecked(true);
    Type(f, "EditUNnumber", "1203");
    Find<QCheckBox>(f, "CheckTopMost")->setChecked(true);
    Type(f, "EditMaxLoadOnTop", "250");
    // Runs the event loop for a while, so that pending updates and painting are done before the
    // picture is taken.
    QTest::qWait(600);
    f.grab().save(folder + QStringLiteral("/itemeditor-%1.png").arg(LanguageIndex()));
  }

  // "Must be topmost" is shown and settable; "max. load on top" reads empty
  // as no limit, 0 as not stackable, a weight in the current unit, and an
  // unreadable text keeps OK off.
  void topmostAndLoadLimit() {
    TAddItemForm f;
    Open(f);
    Type(f, "EditCount", "3");
    Type(f, "EditWidth", "1200");
    Type(f, "EditDepth", "1000");
    Type(f, "EditHeight", "800");
    auto *topMost = Find<QCheckBox>(f, "CheckTopMost");
    QVERIFY(topMost->isVisible());
    QVERIFY(topMost->isEnabled());
    topMost->setChecked(true);
    QVERIFY(f.Fields.Flags & TopMost);
    // Ticking "topmost" does not touch the load limit, which stays unset until something is typed.
    QCOMPARE(f.Fields.MaxLoadOnTop, NoLoadLimit);
    Type(f, "EditMaxLoadOnTop", "0");
    QCOMPARE(f.Fields.MaxLoadOnTop, 0.0f);
    // A unit typed with the number wins over the current one: "1 t" is stored as 1000.
    Type(f, "EditMaxLoadOnTop", "1 t");
    QCOMPARE(f.Fields.MaxLoadOnTop, 1000.0f);
    auto *ok = Find<QPushButton>(f, "OKbutton");
    QVERIFY(ok->isEnabled());
    Type(f, "EditMaxLoadOnTop", "lots");
    QVERIFY(!ok->isEnabled()); // never taken as "no limit"
    Type(f, "EditMaxLoadOnTop", "");
    QVERIFY(ok->isEnabled());
    QCOMPARE(f.Fields.MaxLoadOnTop, NoLoadLimit);
    // Stored into the item and shown again.
    TPackingListItem item(nullptr);
    // Writing to Fields bypasses the controls, so the edit still reads empty until FillControls
    // runs below.
    f.Fields.MaxLoadOnTop = 50;
    f.Fields.StoreInto(item);
    QCOMPARE(item.MaxLoadOnTop, 50.0f);
    QVERIFY(item.HasFlag(TopMost));
    f.Fields.LoadItem(item, true);
    f.FillControls();
    QCOMPARE(Find<QLineEdit>(f, "EditMaxLoadOnTop")->text(), FormatWeightCurrent(false, 50));
  }

  // The stop is bounded by its box, goes into the item and back, stays when a
  // package type is picked and never goes into a learned package type.
  void stop() {
    TAddItemForm f;
    Open(f);
    auto *stop = Find<QSpinBox>(f, "SpinStop");
    QCOMPARE(stop->value(), 1);
    QCOMPARE(stop->maximum(), kStopCap);
    stop->setValue(3);
    QCOMPARE(f.Fields.Stop, 3);
    TPackingListItem type(nullptr);
    type.Description = QStringLiteral("carton");
    type.Width = type.Height = type.Depth = 400;
    // 5 differs both from the 3 set above and from the default 1, so a stop taken over from the
    // package type would show.
    type.Stop = 5;
    f.PickPackageType = [&] { return &type; };
    f.SelectPackageType();
    QCOMPARE(f.Fields.Stop, 3);
    QCOMPARE(stop->value(), 3);
    TPackingListItem item(nullptr);
    f.Fields.StoreInto(item);
    QCOMPARE(item.Stop, 3);
    item.Stop = 7;
    f.Fields.LoadItem(item, true);
    f.FillControls();
    QCOMPARE(stop->value(), 7);
    TPackingList library;
    // Fields.Stop is 7 at this point, yet the learned type must have the default 1. A library of
    // its own keeps "carton" out of the shared one.
    LearnPackageType(f.Fields, library);
    QCOMPARE(library.Count(), 1);
    QCOMPARE(library[0]->Stop, 1);
  }

  void dangerousGoodsInformation() {
    TDangerousGoodsType *good = Libraries().DangerousGoodsTypes.FindByUNNumber(QStringLiteral("1203"));
    QVERIFY(good);
    TDangerousGoodsInfoForm info;
    for (int twice = 0; twice < 2; ++twice) // rows are cleared each time
      info.ShowGood(*good, Libraries().Segregation);
    auto *list = Find<QTreeWidget>(info, "TntListView1");
    // Still 20 after two calls; rows that were not cleared would add up to 40.
    QCOMPARE(list->topLevelItemCount(), 20);
    QStringList classes;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      classes << list->topLevelItem(i)->text(0);
    QStringList sorted = classes;
    // The expected order is by plain character codes, not by the rules of a locale.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toLatin1() < b.toLatin1(); });
    QCOMPARE(classes, sorted);
    // The rows tell how the good's own class, 3 for this number, goes with each other class: 5.1
    // must be kept apart, 8 may stand next to it.
    QCOMPARE(list->topLevelItem(classes.indexOf("5.1"))->text(1),
             QStringLiteral("NO - SEPERATE FROM THIS CLASS  (2)"));
    QCOMPARE(list->topLevelItem(classes.indexOf("8"))->text(1), QStringLiteral("OK"));
    QCOMPARE(Find<QLabel>(info, "LabelUNname")->text(), good->Name);
    // A title and a Close button in the current language.
    for (int language : {LanguageGerman, LanguageEnglish}) {
      SetLanguage(language);
      TDangerousGoodsInfoForm shown;
      QCOMPARE(shown.windowTitle(), Text(5033));
      QVERIFY(!shown.windowTitle().contains(QStringLiteral("Form")));
      auto *close = Find<QPushButton>(shown, "CloseButton");
      QCOMPARE(close->text(), Text(3002));
      shown.ShowGood(*good, Libraries().Segregation);
      shown.show();
      if (const QString folder = qEnvironmentVariable("QUOLT_SCREENSHOT_DIR"); !folder.isEmpty())
        shown.grab().save(folder + QStringLiteral("/goodsinfo-%1.png").arg(language));
      close->click();
      QVERIFY(!shown.isVisible());
    }
    QCOMPARE(Text(5033), QStringLiteral("Dangerous Goods Information"));
  }
};

// Creates the application object and runs the slots, initTestCase first. As the Q_OBJECT class is
// declared in a .cpp, its moc output has to be included after it, or the program would not link.
QTEST_MAIN(ItemEditorTest)
#include "itemeditor_test.moc"
