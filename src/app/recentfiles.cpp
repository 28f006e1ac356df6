// File > Recent: the plans opened or saved lately, newest first.
#include "app/documentcommands.h"
#include "app/mainwindow.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TForm1::RememberFile(const QString &fileName) {
  RememberRecentFile(QFileInfo(fileName).absoluteFilePath());
  RebuildRecentMenu();
}

void TForm1::RebuildRecentMenu() {
  // The entries stay (one may be the action being triggered): only their
  // texts change. They carry no objectName: their text is a file's, not translated.
  while (m_recentMenu->actions().size() < MaxRecentFiles) {
    QAction *action = m_recentMenu->addAction(QString());
    connect(action, &QAction::triggered, this, [this, action] { OpenRecentFile(action->data().toString()); });
  }
  const QList<QAction *> entries = m_recentMenu->actions();
  for (int i = 0; i < entries.size(); ++i) {
    const QString file = RecentFiles.value(i);
    QString name = QFileInfo(file).fileName();
    entries[i]->setText(
        QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(QLatin1Char('&'), QStringLiteral("&&"))));
    entries[i]->setData(file);
    entries[i]->setToolTip(QDir::toNativeSeparators(file));
    entries[i]->setStatusTip(entries[i]->toolTip());
    entries[i]->setVisible(!file.isEmpty());
  }
  m_recentMenu->setEnabled(!RecentFiles.isEmpty());
}

void TForm1::OpenRecentFile(const QString &fileName) {
  if (!QFileInfo(fileName).isFile()) {
    ForgetRecentFile(fileName);
    RebuildRecentMenu();
    ReportError(Text(7020).replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName)));
    return;
  }
  if (!MaySkipUnsavedChanges(*this))
    return;
  if (!OpenIntoNewDocument(*this, fileName))
    return;
  AfterOpening(*this);
  RememberFile(fileName);
  ResetHistory();
}
