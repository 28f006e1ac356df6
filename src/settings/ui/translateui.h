#pragma once

class QObject;
class QWidget;

// Translation of widgets by their dynamic property "tag" (int): Text(tag) is the
// caption, HintText(tag + 1000) the hint. Objects without a tag above 0 are left alone.
//
// Kinds: QAction (text if not empty, tooltip and status tip = hint; "%...%" segments
// become "(...)" when it is a menu entry), QMenu (title), QPushButton (text if not
// empty, hint), QToolButton (text without a trailing "...", hint), QRadioButton,
// QGroupBox, QCheckBox (hint only when Text(tag + 1000) is a real text), QLabel (with a
// buddy: text + ":"; otherwise, or with a check box buddy, the first "&" removed),
// tab pages (on the page widget), windows (title), QLineEdit / QComboBox / other
// editors (tooltip = HintText(tag)), section headers (property "sectionHeader" = true:
// their "text" property, tooltip = HintText(tag)).
// Item views: property "headerTags" (list of ints, one per column, 0 = keep) sets the
// horizontal header texts with every "&" removed; it needs no tag of its own.
void TranslateComponent(QObject *object);

// Translates every object below root (children first), then root itself.
void TranslateTree(QObject *root);

// Translates a window; dialogs call it when they are shown.
void TranslateForm(QWidget *form);

// After SetLanguage: translates every window of the application.
void RetranslateAllWindows();
