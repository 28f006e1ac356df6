/*
 * Gives widgets and actions their captions and hints in the current language, by the text id in
 * their "tag" property. TranslateTree walks the QObject tree from the bottom up and hands each
 * object to TranslateComponent, which sets item view headers first and then takes the action or
 * the widget branch. Texts are built from the id and not from the caption on show, so the same
 * walk serves a form's first display and a later language switch.
 */
#include "settings/ui/translateui.h"
#include "settings/textutil.h"
#include "settings/translation.h"
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>
#include <algorithm>

namespace {
// An unset or non-numeric property gives 0, which TranslateComponent treats as untagged.
int TagOf(const QObject *object) {
  bool ok = false;
  const int tag = object->property("tag").toInt(&ok);
  return ok ? tag : 0;
}

// A hint of blanks only would pop up an empty tooltip.
QString Tip(const QString &hint) {
  return hint.trimmed().isEmpty() ? QString() : hint;
}

QString WrappedHint(int tag) {
  return Tip(WrapHint(HintText(tag + 1000)));
}

bool IsMenuEntry(const QAction *action) {
  const auto objects = action->associatedObjects();
  return std::any_of(objects.begin(), objects.end(), [](QObject *o) { return qobject_cast<QMenu *>(o); });
}

void TranslateAction(QAction *action, int tag) {
  if (action->menu())
    return; // a submenu's own action: its QMenu carries the tag
  // An empty text stays empty, so that an action showing only an icon gets no caption.
  if (!action->text().isEmpty()) {
    const QString text = Text(tag);
    // In a menu "Sort %x% now" becomes "Sort (...) now"; elsewhere the percent signs stay in the
    // text.
    action->setText(IsMenuEntry(action) ? ReplacePercent(text, QStringLiteral("(...)")) : text);
  }
  action->setToolTip(WrappedHint(tag));
  // The status tip takes the hint without line breaks, since a status bar shows a single line.
  action->setStatusTip(Tip(HintText(tag + 1000)));
}

void TranslateHeaders(QAbstractItemView *view) {
  const QVariant tags = view->property("headerTags");
  QAbstractItemModel *model = view->model();
  if (!tags.isValid() || !model)
    return;
  const QVariantList list = tags.toList();
  // Stops at the shorter of tag list and model, so either may have more columns than the other.
  for (int column = 0; column < list.size() && column < model->columnCount(); ++column) {
    const int tag = list.at(column).toInt();
    if (tag > 0)
      model->setHeaderData(column, Qt::Horizontal, StripAllAmpersands(Text(tag)));
  }
}

void TranslateLabel(QLabel *label, int tag) {
  // With a buddy, QLabel turns "&" into the buddy's shortcut, so it is kept; without one the "&"
  // would show as a character.
  const QWidget *buddy = label->buddy();
  if (buddy && !qobject_cast<const QCheckBox *>(buddy))
    label->setText(Text(tag) + QLatin1Char(':'));
  else
    label->setText(StripFirstAmpersand(Text(tag)));
  label->setToolTip(WrappedHint(tag));
}

// A widget that is the page of a QTabWidget gets the tab's title.
bool TranslateTabPage(QWidget *widget, int tag) {
  // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
  // grandparent.
  QWidget *stack = widget->parentWidget();
  auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
  const int index = tabs ? tabs->indexOf(widget) : -1;
  if (index < 0)
    return false;
  tabs->setTabText(index, Text(tag));
  return true;
}

void TranslateWidget(QWidget *widget, int tag) {
  // A QMenu counts as a window too; it is let through so that its title, not a window title, is
  // set below.
  if (widget->isWindow() && !qobject_cast<QMenu *>(widget)) {
    widget->setWindowTitle(Text(tag));
    return;
  }
  if (TranslateTabPage(widget, tag))
    return;
  // Tab pages and section headers can be of many widget classes, so both are caught before the
  // class tests. The tag itself is the hint id here, without the 1000.
  if (widget->property("sectionHeader").toBool()) {
    widget->setProperty("text", Text(tag));
    widget->setToolTip(Tip(HintText(tag)));
    return;
  }
  if (auto *menu = qobject_cast<QMenu *>(widget)) {
    menu->setTitle(ReplacePercent(Text(tag), QStringLiteral("(...)")));
  } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
    check->setText(Text(tag));
    // Text marks a missing id as "<id>": with tag 300 and no text 1300, "<1300>" comes back and
    // the check box keeps the tooltip it has.
    const QString hint = Text(tag + 1000);
    if (!hint.isEmpty() && !hint.startsWith(QLatin1Char('<')))
      check->setToolTip(WrappedHint(tag));
  } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
    radio->setText(Text(tag));
  } else if (auto *tool = qobject_cast<QToolButton *>(widget)) {
    if (!tool->text().isEmpty())
      tool->setText(StripEllipsis(Text(tag)));
    tool->setToolTip(WrappedHint(tag));
  } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
    if (!button->text().isEmpty())
      button->setText(Text(tag));
    button->setToolTip(WrappedHint(tag));
  } else if (auto *label = qobject_cast<QLabel *>(widget)) {
    TranslateLabel(label, tag);
  } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
    group->setTitle(Text(tag));
  } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
             qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
             qobject_cast<QAbstractSpinBox *>(widget)) {
    // These editors have no caption to translate, so the tag is directly the id of the hint.
    widget->setToolTip(Tip(HintText(tag)));
  }
}
} // namespace

void TranslateComponent(QObject *object) {
  if (!object)
    return;
  // Comes before the tag test, because a view with only "headerTags" has tag 0 and would be
  // skipped.
  if (auto *view = qobject_cast<QAbstractItemView *>(object))
    TranslateHeaders(view);
  const int tag = TagOf(object);
  if (tag <= 0)
    return;
  if (auto *action = qobject_cast<QAction *>(object))
    TranslateAction(action, tag);
  else if (auto *widget = qobject_cast<QWidget *>(object))
    TranslateWidget(widget, tag);
}

void TranslateTree(QObject *root) {
  if (!root)
    return;
  // A copy: translating never adds children, but a list taken now stays valid.
  const QObjectList children = root->children();
  for (QObject *child : children)
    TranslateTree(child);
  TranslateComponent(root);
}

void TranslateForm(QWidget *form) {
  TranslateTree(form);
}

void RetranslateAllWindows() {
  // Windows with a parent (dialogs, menus) are reached through their parent's tree.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *window : windows) {
    if (!window->parentWidget())
      TranslateTree(window);
  }
}
