#include "view3d/loadpictures.h"
#include "model/document.h"
#include "view3d/loadscene.h"
#include "view3d/offscreen.h"
#include "view3d/renderer.h"

TLoadPictures::TLoadPictures(TDocument &document) : m_document(document) {
  m_scene = std::make_unique<TLoadScene>(&document);
  m_controller = std::make_unique<TViewController>(*m_scene);
  m_scene->LayOutContainers();
  m_scene->RefreshScene(true, true);
  m_scene->SetCurrentContainer(0);
}

TLoadPictures::~TLoadPictures() {
  for (TPackingListItem *item : m_document.PackingList.List())
    for (TPackage *p : item->Items())
      if (m_scene->Owns(TLoadScene::PackageObject(*p)))
        TLoadScene::DestroySceneObject(*p);
  for (int i = 0; i < m_document.Containers.Count(); ++i)
    if (m_scene->OwnBundle(*m_document.Containers[i]))
      m_document.Containers[i]->SceneObjects.reset();
}

namespace {
QImage RenderOnWhite(const TLoadScene &scene, float fieldOfView, QSize size, QString *error) {
  TFrameInput frame;
  frame.Root = &scene.Root();
  frame.Camera = &scene.Camera();
  frame.Materials = &scene.Materials();
  frame.FieldOfView = fieldOfView;
  frame.Background = Qt::white;
  return RenderFrameImage(frame, size, error);
}
} // namespace

QImage TLoadPictures::Load(TStandardView view, QSize size, QString *error) {
  m_scene->SetCurrentContainer(0);
  if (!m_controller->StartFlight(view)) {
    if (error)
      *error = QStringLiteral("The load has no container to show.");
    return {};
  }
  m_controller->FinishFlight();
  return RenderOnWhite(*m_scene, m_controller->FieldOfView, size, error);
}

QImage TLoadPictures::Container(int index, TStandardView view, QSize size, QString *error) {
  if (index < 0 || index >= m_document.Containers.Count()) {
    if (error)
      *error = QStringLiteral("There is no container %1.").arg(index + 1);
    return {};
  }
  const TContainer &c = *m_document.Containers[index];
  const TContainerScene *s = TLoadScene::ContainerScene(c);
  if (!s) {
    if (error)
      *error = QStringLiteral("The container has no scene objects.");
    return {};
  }
  for (int i = 0; i < m_document.Containers.Count(); ++i)
    m_scene->SetContainerVisible(*m_document.Containers[i], i == index);
  const float w = c.Width / 1000, h = c.Height / 1000, l = c.Length / 1000;
  const QVector3D centre = s->CentreMarker->AbsolutePosition();
  TCameraNode &camera = m_scene->Camera();
  if (view == TStandardView::Top) {
    camera.Position = centre + QVector3D(0, 0.8f * std::max(l, 1.33f * w) + h, 0); // walls whole
    camera.SetFrame({0, -1, 0}, {1, 0, 0});
    camera.PointTo(centre, {1, 0, 0});
  } else {
    camera.Position = centre + QVector3D(-1.1f * w - 0.3f * l, 1.2f * h + 0.25f * l, 0.75f * l);
    camera.PointTo(centre, {0, 1, 0});
  }
  QImage image = RenderOnWhite(*m_scene, m_controller->FieldOfView, size, error);
  for (int i = 0; i < m_document.Containers.Count(); ++i)
    m_scene->SetContainerVisible(*m_document.Containers[i], true);
  return image;
}
