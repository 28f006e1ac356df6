/*
 * Renders a document's load to images from a scene, a view controller and an off-screen renderer
 * made once and reused for each picture. Load, Container and Step first bring the scene into the
 * state they need (camera, shown containers, package materials) and then share Render. Step keeps
 * its state between calls, so that ascending steps of one container only reveal the packages newly
 * reached; EndSteps puts the packages back.
 */
#include "view3d/loadpictures.h"
#include "model/document.h"
#include "model/loadingsteps.h"
#include "view3d/loadscene.h"
#include "view3d/offscreen.h"
#include "view3d/packagelabels.h"
#include "view3d/renderer.h"
#include <QPainter>
#include <algorithm>

TLoadPictures::TLoadPictures(TDocument &document) : m_document(document) {
  m_scene = std::make_unique<TLoadScene>(&document);
  m_controller = std::make_unique<TViewController>(*m_scene);
  m_renderer = std::make_unique<TOffscreenRenderer>();
  m_scene->ShowSelection = false;
  m_scene->LayOutContainers();
  m_scene->RefreshScene(true, true);
  // Comes after the refresh, which takes the selection cube out of the tree.
  m_scene->SetCurrentContainer(0);
}

// The document outlives this object and holds the scene objects, so they are removed while m_scene
// can still tell its own from another scene's. EndSteps goes first because it writes to nodes the
// loops destroy, and packages go before bundles because Owns climbs through the bundle's frame to
// the root.
TLoadPictures::~TLoadPictures() {
  EndSteps();
  for (TPackingListItem *item : m_document.PackingList.List())
    for (TPackage *p : item->Items())
      if (m_scene->Owns(TLoadScene::PackageObject(*p)))
        TLoadScene::DestroySceneObject(*p);
  for (int i = 0; i < m_document.Containers.Count(); ++i)
    if (m_scene->OwnBundle(*m_document.Containers[i]))
      m_document.Containers[i]->SceneObjects.reset();
}

QImage TLoadPictures::Render(QSize size, QString *error) {
  TFrameInput frame;
  frame.Root = &m_scene->Root();
  frame.Camera = &m_scene->Camera();
  frame.Materials = &m_scene->Materials();
  frame.FieldOfView = m_controller->FieldOfView;
  frame.Background = Qt::white;
  QImage image = m_renderer->Render(frame, size, error);
  if (ItemNumbers && !image.isNull()) {
    QPainter painter(&image);
    // The labels are worked out for the frame's own field of view and pixel size, so they fall on
    // the packages just drawn.
    DrawPackageLabels(painter, PackageLabels(*m_scene, frame.FieldOfView, size.width(), size.height()));
  }
  return image;
}

// A negative index shows every container again. SetContainerVisible also stores the choice in the
// document's containers.
void TLoadPictures::ShowOnly(int container) {
  for (int i = 0; i < m_document.Containers.Count(); ++i)
    m_scene->SetContainerVisible(*m_document.Containers[i], container < 0 || i == container);
}

void TLoadPictures::EndSteps() {
  for (auto &[node, material] : m_highlighted)
    node->Material = material;
  m_highlighted.clear();
  for (TSceneNode *node : m_hidden)
    node->Visible = true;
  m_hidden.clear();
  m_stepContainer = -1;
  m_stepsShown = 0;
}

QImage TLoadPictures::Load(TStandardView view, QSize size, QString *error) {
  EndSteps();
  m_scene->SetCurrentContainer(0);
  m_controller->SetOrthographic(view == TStandardView::Top);
  if (!m_controller->StartFlight(view)) {
    if (error)
      *error = QStringLiteral("The load has no container to show.");
    return {};
  }
  m_controller->FinishFlight();
  return Render(size, error);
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
  EndSteps();
  ShowOnly(index);
  const float w = c.Width / 1000, h = c.Height / 1000, l = c.Length / 1000;
  const QVector3D centre = s->CentreMarker->AbsolutePosition();
  TCameraNode &camera = m_scene->Camera();
  if (view == TStandardView::Top) {
    // A container 2.4 m wide, 2.6 m high and 12 m long puts the camera 0.8 * 12 + 2.6 = 12.2 m
    // above its centre.
    camera.Position = centre + QVector3D(0, 0.8f * std::max(l, 1.33f * w) + h, 0); // walls whole
    camera.SetFrame({0, -1, 0}, {1, 0, 0});
    camera.PointTo(centre, {1, 0, 0});
    camera.FocusDistance = (camera.AbsolutePosition() - centre).length();
  } else {
    camera.Position = centre + QVector3D(-1.1f * w - 0.3f * l, 1.2f * h + 0.25f * l, 0.75f * l);
    camera.PointTo(centre, {0, 1, 0});
  }
  camera.Orthographic = view == TStandardView::Top;
  QImage image = Render(size, error);
  ShowOnly(-1);
  return image;
}

QImage TLoadPictures::Step(const std::vector<TLoadingStep> &steps, std::size_t index, QSize size,
                           QString *error) {
  if (index >= steps.size() || steps[index].Container < 0 ||
      steps[index].Container >= m_document.Containers.Count()) {
    if (error)
      *error = QStringLiteral("There is no loading step %1.").arg(index + 1);
    return {};
  }
  const TLoadingStep &step = steps[index];
  const TContainer &c = *m_document.Containers[step.Container];
  const TContainerScene *s = TLoadScene::ContainerScene(c);
  if (!s) {
    if (error)
      *error = QStringLiteral("The container has no scene objects.");
    return {};
  }
  // Start afresh on another container or when going back; else only the
  // steps since the last picture appear.
  if (step.Container != m_stepContainer || index < m_stepsShown) {
    // m_stepsShown is one past the last step drawn, so asking for the same step again also starts
    // afresh.
    EndSteps();
    ShowOnly(step.Container);
    // Only nodes visible now are hidden and remembered, so EndSteps does not show one that was
    // hidden before.
    for (const TPackingListItem *item : m_document.PackingList.List())
      for (const TPackage *p : item->Items())
        if (TSceneNode *node = TLoadScene::PackageObject(*p); node && node->Visible && p->Container == &c) {
          node->Visible = false;
          m_hidden.push_back(node);
        }
    m_stepContainer = step.Container;
    m_stepsShown = 0;
    // Skips to the container's first step. If its steps are 5 to 9 and index is 7, the loop below
    // reveals 5, 6 and 7 and leaves m_stepsShown at 8.
    while (m_stepsShown < steps.size() && steps[m_stepsShown].Container != step.Container)
      ++m_stepsShown;
  }
  // The last step's materials go back before new ones are saved; otherwise PackagePick could be
  // kept as a package's own material.
  for (auto &[node, material] : m_highlighted)
    node->Material = material;
  m_highlighted.clear();
  for (; m_stepsShown <= index; ++m_stepsShown)
    for (const TPackage *p : steps[m_stepsShown].Packages)
      if (TSceneNode *node = TLoadScene::PackageObject(*p))
        node->Visible = true;
  QVector3D low(c.Width, c.Height, c.Length), high(0, 0, 0); // the step's packages, mm
  for (const TPackage *p : step.Packages) {
    if (TSceneNode *node = TLoadScene::PackageObject(*p)) {
      m_highlighted.emplace_back(node, node->Material);
      node->Material = QStringLiteral("PackagePick");
    }
    low = QVector3D(std::min(low.x(), p->X), std::min(low.y(), p->Y), std::min(low.z(), p->Z));
    high = QVector3D(std::max(high.x(), p->X + p->ExtentX()), std::max(high.y(), p->Y + p->ExtentY()),
                     std::max(high.z(), p->Z + p->ExtentZ()));
  }
  // Without packages low would stay above high, so the view takes the middle of the floor instead.
  if (step.Packages.empty())
    low = high = QVector3D(c.Width / 2, 0, c.Length / 2);
  // From a little above and to the left of the door side, in front of the
  // step, looking at it: close enough that the step and about a metre of its
  // neighbours fill the picture (among a hundred cartons late in the load a
  // view of the whole cross-section leaves the step a speck), never farther
  // than the cross-section needs.
  const float w = c.Width / 1000, h = c.Height / 1000;
  // Package coordinates count from a corner of the container, which lies half of each dimension
  // away from the centre marker.
  const QVector3D origin = s->CentreMarker->AbsolutePosition() - QVector3D(w / 2, h / 2, c.Length / 2000);
  const QVector3D centre = origin + (low + high) / 2000;
  const float reach = (high - low).length() / 1000;
  // For a container 2.4 m wide and 2.6 m high the limit is 1.9 * 2.6 = 4.94 m. A step with a 1 m
  // diagonal is seen from 3.2 m; the limit takes over at a diagonal of 2.45 m.
  const float distance = std::min(1.9f * std::max(h, w * 0.55f), 1.2f * reach + 2.0f);
  TCameraNode &camera = m_scene->Camera();
  camera.Orthographic = false; // the crew's view from the door
  QVector3D eye = centre + QVector3D(-0.2f, 0.55f, 1.0f).normalized() * distance;
  eye.setX(std::clamp(eye.x(), origin.x() + 0.05f * w, origin.x() + 0.95f * w)); // not through a side wall
  camera.Position = eye;
  camera.PointTo(centre, {0, 1, 0});
  QImage image = Render(size, error);
  if (!image.isNull())
    image = image.convertToFormat(QImage::Format_RGB16); // thousands of them: half the memory
  return image;
}
