// What the main window shows over its 3D view: the legend, the view buttons'
// state and the animation bar; the view settings it starts with.
#include "app/animationbar.h"
#include "app/mainwindow.h"
#include "app/viewcommands.h"
#include "settings/settingsstore.h"
#include "view3d/loadview.h"
#include "view3d/viewlegend.h"
#include <QAction>
#include <QLabel>
#include <QPixmap>

void TForm1::CreateViewOverlays() {
  m_animationBar = new TAnimationBar(*m_loadView, m_viewArea);
  connect(m_loadView, &TLoadView::ViewChanged, this, &TForm1::SyncViewButtons);
  connect(m_loadView, &TLoadView::LayoutChanged, this, &TForm1::SyncViewButtons);
}

void TForm1::ApplyViewSettings() {
  // Setting a check runs its command, which stores the same value again.
  const bool orthographic = Orthographic, numbers = ShowItemNumbers, legend = ShowLegend;
  Action("ViewOrthographic")->setChecked(orthographic);
  Action("ViewItemNumbers")->setChecked(numbers);
  Action("ViewLegend")->setChecked(legend);
  SetOrthographic(*this, orthographic);
  SetShowItemNumbers(*this, numbers);
}

void TForm1::SyncViewButtons() {
  static const struct {
    const char *action;
    TStandardView view;
  } buttons[] = {{"ViewTop", TStandardView::Top},
                 {"ViewLeft", TStandardView::Left},
                 {"ViewFront", TStandardView::Front},
                 {"ViewRight", TStandardView::Right},
                 {"ViewN", TStandardView::Angle}};
  const bool standard = m_loadView && !m_loadView->Controller().Orbited();
  const TStandardView shown = m_loadView ? m_loadView->Controller().LastView() : TStandardView::Top;
  for (const auto &b : buttons)
    if (QAction *a = Action(b.action); a->isChecked() != (standard && shown == b.view))
      a->setChecked(standard && shown == b.view);
  if (m_animationBar)
    m_animationBar->Sync();
}

void TForm1::UpdateLegend() {
  TLegend legend;
  if (m_loadView && ViewMode == 0 && ShowLegend)
    legend = ViewLegendContent(m_loadView->Mode(), m_doc, m_loadView->CurrentContainer());
  if (!m_legend) {
    m_legend = new QLabel(m_viewArea);
    m_legend->setObjectName(QStringLiteral("ViewLegend"));
    m_legend->move(8, 8);
  }
  // Runs whenever the window is idle: draw only what changed.
  const bool shown = !legend.Rows.empty();
  if (legend == m_legendShown && m_legend->isVisible() == shown)
    return;
  m_legendShown = legend;
  m_legend->setPixmap(QPixmap::fromImage(LegendImage(legend.Title, legend.Rows)));
  m_legend->adjustSize();
  m_legend->setVisible(shown);
  m_legend->raise();
}
