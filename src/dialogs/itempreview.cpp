#include "dialogs/itempreview.h"
#include "view3d/materials.h"
#include "view3d/offscreen.h"
#include "view3d/scenenode.h"
#include "view3d/sceneviewer.h"
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

TItemPreview::TItemPreview(QWidget *parent)
    : QObject(parent), m_root(std::make_unique<TSceneNode>("GLScene1")) {
  auto camera = std::make_unique<TCameraNode>(QStringLiteral("GLCamera1"));
  camera->Position = QVector3D(1, 1.1f, 3.2f);
  camera->SetFrame({-0.281805f, -0.332824f, -0.899897f}, {-0.0994619f, 0.942989f, -0.317615f});
  camera->DepthOfView = 100;
  camera->FocalLength = 50;
  m_camera = m_root->AddChild(std::move(camera));
  auto light1 = std::make_unique<TLightNode>(QStringLiteral("GLLightSource1"));
  light1->Style = TLightNode::TStyle::Omni;
  light1->Position = QVector3D(-7, 10, 10);
  light1->Diffuse = QVector4D(0.8f, 0.8f, 0.8f, 1);
  light1->Specular = QVector4D(0.3f, 0.3f, 0.3f, 1);
  m_root->AddChild(std::move(light1));
  auto light2 = std::make_unique<TLightNode>(QStringLiteral("GLLightSource2"));
  light2->Position = QVector3D(10, 10, 0);
  light2->Diffuse = QVector4D(0.45f, 0.45f, 0.45f, 1);
  light2->SetDirection({1, 1, 0}); // towards the light, which shines along (-1, -1, 0)
  m_root->AddChild(std::move(light2));
  m_turntable = m_root->AddChild(std::make_unique<TSceneNode>(QStringLiteral("GLDummyCube1")));
  m_cube = m_turntable->AddChild(std::make_unique<TBoxNode>(QStringLiteral("GLCube1")));
  auto cylinder = std::make_unique<TCylinderNode>(QStringLiteral("GLCylinder1"));
  cylinder->Stacks = 1;
  m_cylinder = m_turntable->AddChild(std::move(cylinder));
  m_pallet = m_turntable->AddChild(std::make_unique<TSceneNode>(QStringLiteral("Palette")));
  const char *names[4] = {"Base", "LeftBar", "MiddleBar", "RightBar"};
  for (int i = 0; i < 4; ++i) {
    m_parts[i] = m_pallet->AddChild(std::make_unique<TBoxNode>(QLatin1String(names[i])));
    m_parts[i]->Material = QStringLiteral("Palette");
  }
  if (OpenGLAvailable(nullptr)) {
    m_viewer = new TSceneViewer(parent);
    m_viewer->setObjectName(QStringLiteral("ItemPreview"));
    m_viewer->setFixedSize(168, 161);
    m_viewer->SetScene(m_root.get(), m_camera, &LoadViewMaterials());
    m_viewer->SetFieldOfView(116);
    m_viewer->Background = parent->palette().color(QPalette::Button);
    m_viewer->installEventFilter(this);
    m_viewer->hide();
  }
  m_timer = new QTimer(this);
  m_timer->setInterval(50);
  connect(m_timer, &QTimer::timeout, this, [this] {
    m_turntable->Turn(-1);
    if (m_viewer)
      m_viewer->update();
  });
}

TItemPreview::~TItemPreview() {
  if (m_viewer)
    m_viewer->SetScene(nullptr, nullptr, nullptr);
}

void TItemPreview::Show(int shape, float width, float height, float depth, float base, int colorIndex) {
  const QString material = PackageMaterialName(colorIndex);
  m_cube->Material = m_cylinder->Material = material;
  const float m = std::max({width, height, depth});
  m_cube->Visible = shape != 2;
  m_cylinder->Visible = shape == 2;
  if (!(m > 0)) {
    m_cube->Size = QVector3D(0, 0, 0);
    m_cylinder->Height = m_cylinder->TopRadius = m_cylinder->BottomRadius = 0;
    m_pallet->Visible = false;
    SetVisible(false);
    return;
  }
  const float floor = m / 100;
  const float sx = std::max(floor, width) / m, sy = std::max(floor, height - base) / m,
              sz = std::max(floor, depth) / m;
  const float y = base / m / 2;
  m_cube->Size = QVector3D(sx, sy, sz);
  m_cube->Position = QVector3D(0, y, 0);
  m_cylinder->TopRadius = m_cylinder->BottomRadius = sx / 2;
  m_cylinder->Height = sy;
  m_cylinder->Position = QVector3D(0, y, 0);
  // The pallet hangs just under the goods: deck 30 %, runners 70 % of the base.
  const float by = std::max(floor, base) / m;
  m_pallet->Visible = shape == 1 && base > 0;
  m_pallet->Position = QVector3D(0, -(height - base) / m / 2 + y - 0.001f, 0);
  m_parts[0]->Size = QVector3D(sx, 0.3f * by, sz);
  m_parts[0]->Position = QVector3D(0, -0.15f * by, 0);
  const float bars[3] = {-0.42f, 0, 0.42f};
  for (int i = 1; i < 4; ++i) {
    m_parts[i]->Size = QVector3D(0.16f * sx, 0.7f * by, sz);
    m_parts[i]->Position = QVector3D(bars[i - 1] * sx, -0.65f * by, 0);
  }
  SetVisible(true);
}

void TItemPreview::SetVisible(bool visible) {
  m_wanted = visible;
  if (!m_viewer)
    return;
  m_viewer->setVisible(visible);
  if (visible) {
    m_timer->start();
    m_viewer->update();
  } else {
    m_timer->stop();
  }
}

bool TItemPreview::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_viewer) {
    if (event->type() == QEvent::MouseButtonPress) {
      m_timer->stop();
      m_lastX = static_cast<QMouseEvent *>(event)->pos().x();
    } else if (event->type() == QEvent::MouseMove &&
               (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
      const int x = static_cast<QMouseEvent *>(event)->pos().x();
      m_turntable->Turn(static_cast<float>(m_lastX - x));
      m_lastX = x;
      m_viewer->update();
    } else if (event->type() == QEvent::MouseButtonRelease && m_wanted) {
      m_timer->start();
    }
  }
  return QObject::eventFilter(watched, event);
}
