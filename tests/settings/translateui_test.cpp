/*
 * Builds small trees of Qt widgets, marks them with text numbers in a dynamic "tag" property, and
 * checks what TranslateForm and RetranslateAllWindows write into them. The fixture writes a
 * language file and makes it current before each of its tests; numbers the file lacks are answered
 * with built-in English. A test creates and tags its widgets first, then translates once, then
 * compares texts, hints and titles. The last two tests need no language: they check the icon made
 * from two images and the interface font taken from the system.
 */
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/ui/buttonglyph.h"
#include "settings/ui/interfacefont.h"
#include "settings/ui/translateui.h"
#include "testsupport.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {
// Registered during static initialization, so before the tests run; googletest owns the
// environment, and the pointer itself is not needed.
[[maybe_unused]] auto *const kApp = ::testing::AddGlobalTestEnvironment(new TQtApp<QApplication>);

// Hands back the same pointer, so a widget can be created and tagged in one expression.
template <class W> W *Tagged(W *widget, int tag) {
  widget->setProperty("tag", tag);
  return widget;
}

// Texts 500.. come from a language file, so the rules can be shown with chosen texts.
class TranslateUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    QString longHint;
    // Five characters a round reach exactly 150 after 30 rounds.
    while (longHint.size() < 150)
      longHint += QStringLiteral("pack ");
    // A hint has the number of its text plus 1000: 1503 belongs to 503, and 1504 to 504.
    WriteTestFile(m_dir, QStringLiteral("t.lng"),
                  "[Customizer]\n500=Open...\n501=Wait... more\n502=Recent %n% files\n503=Plain\n1503=" +
                      longHint.left(150).toUtf8() + "\n504=&Label\n1504=-\n");
    // The folder comes first, because the language file is looked up in it by name.
    SetLanguageFolder(m_dir.path());
    SetLanguage(LanguageFile, QStringLiteral("t.lng"));
  }
  // Language and folder are shared by the whole process, so both are put back for the tests that
  // follow.
  void TearDown() override {
    SetLanguage(LanguageEnglish);
    SetLanguageFolder(QString());
  }
  // As a member it outlives TearDown, so the folder setting is cleared before the directory is
  // deleted.
  QTemporaryDir m_dir;
};

TEST_F(TranslateUiTest, LabelsAndButtons) {
  QWidget form;
  auto *edit = Tagged(new QLineEdit(&form), 5002);
  auto *check = new QCheckBox(&form);
  auto *bound = Tagged(new QLabel(QStringLiteral("x"), &form), 504);
  // The three labels share text 504, "&Label". Only the one whose buddy is an editor keeps the "&"
  // and gains a colon; a check box as buddy counts like no buddy at all.
  bound->setBuddy(edit);
  auto *free = Tagged(new QLabel(QStringLiteral("x"), &form), 504);
  auto *toCheck = Tagged(new QLabel(QStringLiteral("x"), &form), 504);
  toCheck->setBuddy(check);
  // The dots at the end of "Open..." are dropped on a button, while those inside "Wait... more"
  // stay.
  auto *open = Tagged(new QToolButton(&form), 500);
  open->setText(QStringLiteral("x"));
  auto *wait = Tagged(new QToolButton(&form), 501);
  wait->setText(QStringLiteral("x"));
  // A button without a text of its own stays without one, although its tag has a text.
  auto *iconOnly = Tagged(new QToolButton(&form), 500);
  auto *ok = Tagged(new QPushButton(QStringLiteral("x"), &form), 3000);
  auto *glyph = Tagged(new QPushButton(&form), 3110);
  auto *wrapped = Tagged(new QLabel(&form), 503);
  auto *untagged = new QLabel(QStringLiteral("as designed"), &form);

  TranslateForm(&form);
  EXPECT_EQ(bound->text(), QStringLiteral("&Label:"));
  EXPECT_EQ(free->text(), QStringLiteral("Label"));
  EXPECT_EQ(toCheck->text(), QStringLiteral("Label"));
  EXPECT_EQ(bound->toolTip(), QString()); // "-": no hint
  EXPECT_EQ(open->text(), QStringLiteral("Open"));
  EXPECT_EQ(wait->text(), QStringLiteral("Wait... more"));
  EXPECT_EQ(iconOnly->text(), QString());
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_EQ(glyph->text(), QString());
  EXPECT_EQ(glyph->toolTip(), QStringLiteral("Add packages")); // English hint behind the file
  EXPECT_EQ(edit->toolTip(), QStringLiteral("Quantity"));      // editors: HintText(tag)
  // Two line breaks make three lines of the 150-character hint.
  EXPECT_EQ(wrapped->toolTip().count(QLatin1Char('\n')), 2);
  EXPECT_EQ(untagged->text(), QStringLiteral("as designed"));
}

TEST_F(TranslateUiTest, ChecksRadiosGroupsTabsHeadersAndTitles) {
  QDialog form;
  Tagged(&form, 5900);
  auto *tabs = new QTabWidget(&form);
  // Created without a parent, as addTab hands the page to the tab widget. The page's tag supplies
  // the text of its tab.
  auto *page = Tagged(new QWidget, 5910);
  tabs->addTab(page, QStringLiteral("x"));
  auto *group = Tagged(new QGroupBox(page), 5921);
  auto *radio = Tagged(new QRadioButton(group), 8000);
  auto *withHint = Tagged(new QCheckBox(page), 5913);
  auto *emptyHint = Tagged(new QCheckBox(page), 5031);
  // Set before translating, to show that a tag without a usable hint does not clear the tool tip
  // already there.
  emptyHint->setToolTip(QStringLiteral("kept"));
  auto *header = Tagged(new QLabel(page), 5000);
  header->setProperty("sectionHeader", true);
  auto *view = new QTreeView(page);
  QStandardItemModel model(0, 3);
  model.setHeaderData(0, Qt::Horizontal, QStringLiteral("swatch"));
  view->setModel(&model);
  // One number for each column in order; 0 leaves a header alone, so "swatch" has to survive in
  // column 0.
  view->setProperty("headerTags", QVariantList{0, 5011, 5003});
  auto *table = new QTreeView(page);
  QStandardItemModel tableModel(0, 2);
  table->setModel(&tableModel);
  // The list comes as QList<int> here and as QVariantList above, and both forms must be
  // understood. The third number has no column in this two-column model.
  table->setProperty("headerTags", QVariant::fromValue(QList<int>{5002, 5007, 5008})); // one too many

  TranslateForm(&form);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Preferences"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Basic Setup"));
  EXPECT_EQ(group->title(), QStringLiteral("Length Units"));
  EXPECT_EQ(radio->text(), QStringLiteral("Millimeters"));
  EXPECT_EQ(withHint->text(), QStringLiteral("Learn Package Types"));
  EXPECT_FALSE(withHint->toolTip().isEmpty());
  EXPECT_EQ(emptyHint->toolTip(), QStringLiteral("kept"));
  EXPECT_EQ(header->text(), QStringLiteral("Packing List"));
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("swatch"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("cannot be tilted"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
  EXPECT_EQ(tableModel.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Weight"));
}

TEST_F(TranslateUiTest, MenusAndActions) {
  QWidget window;
  auto *menu = Tagged(new QMenu(QStringLiteral("x"), &window), 1000);
  // With no name to fill in, the placeholder %n% of text 502 is shown as "(...)".
  auto *recent = Tagged(new QAction(QStringLiteral("x"), &window), 502);
  auto *newAction = Tagged(new QAction(QStringLiteral("x"), &window), 1001);
  auto *blank = Tagged(new QAction(&window), 1002);
  menu->addAction(recent);
  window.addAction(newAction);

  TranslateForm(&window);
  EXPECT_EQ(menu->title(), QStringLiteral("&File"));
  EXPECT_EQ(recent->text(), QStringLiteral("Recent (...) files"));
  EXPECT_EQ(newAction->text(), QStringLiteral("&New"));
  // The hint of action 1001 is text 2001, and it goes to the tool tip and the status tip alike.
  EXPECT_EQ(newAction->toolTip(), QStringLiteral("Create a new container load"));
  EXPECT_EQ(newAction->statusTip(), QStringLiteral("Create a new container load"));
  EXPECT_EQ(blank->text(), QString());
}

TEST_F(TranslateUiTest, RetranslateAllWindowsAfterALanguageSwitch) {
  QWidget main;
  Tagged(&main, 1010);
  auto *label = Tagged(new QLabel(&main), 5911);
  // A child of main, yet a window with its own title. None of the three windows is ever shown, so
  // hidden ones must be reached too.
  QDialog dialog(&main);
  Tagged(&dialog, 5900);
  QWidget other;
  Tagged(&other, 5920);
  // The switch has to come before the call, which reads the texts of the language then in use.
  SetLanguage(LanguageGerman);
  RetranslateAllWindows();
  EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Quolt!-Assistent"));
  EXPECT_EQ(label->text(), QStringLiteral("Sprache"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Einstellungen"));
  EXPECT_EQ(other.windowTitle(), QStringLiteral("Einheiten"));
}

TEST(ButtonGlyph, NormalAndDisabledImages) {
  QImage normal(16, 16, QImage::Format_ARGB32);
  normal.fill(Qt::red);
  QImage disabled(16, 16, QImage::Format_ARGB32);
  disabled.fill(Qt::gray);
  // Without an image for the disabled state QIcon would have one derived from the normal image;
  // the exact grey below shows that the given one is used.
  const QIcon icon = BuildButtonGlyph(normal, disabled);
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(8, 8), QColor(Qt::gray));
  // The normal image decides: if it is null, the icon is null even with a disabled image at hand.
  EXPECT_TRUE(BuildButtonGlyph(QImage(), disabled).isNull());
}

TEST(InterfaceFontUi, TakesTheSystemFont) {
  // A fixed starting font, so that the system's name has to come from the next call wherever the
  // two differ.
  SetInterfaceFont(QStringLiteral("Tahoma"), 8);
  TakeSystemInterfaceFont();
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  EXPECT_EQ(InterfaceFontName(), system.family());
  QWidget dialog;
  ApplyInterfaceFont(&dialog);
  EXPECT_EQ(dialog.font().family(), InterfaceFont().family());
  EXPECT_EQ(dialog.font().pointSize(), InterfaceFontPointSize());
}
} // namespace
