/*
 * Keeps a scene graph of a document's containers and packages in step with the model, turning its
 * millimetres into metres. The document owns a bundle for a container and a node for a package;
 * both are merely attached to this scene's tree, so whose they are is told by their parents.
 * RefreshScene makes missing bundles, drops stale nodes, places and clips packages, finds
 * collisions and then chooses materials, an order that matters because the materials depend on the
 * clipping and the collisions. LayOutContainers sets where the containers stand, and PickPackage
 * searches the same tree with a ray.
 */
#include "view3d/loadscene.h"
#include "model/containerstats.h"
#include "model/document.h"
#include "view3d/collisions.h"
#include "view3d/colourscales.h"
#include "view3d/viewmath.h"
#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {
// The drawn box is this much smaller than the package on every axis (mm), so
// that touching packages show a gap.
constexpr float Shrink = 0.3f;
// A box passing a face by no more than this (m) is not cut.
constexpr float ClipTolerance = 0.0003f;
// A drawn box with a side at most this long (m) has no volume left.
constexpr float NoVolumeSide = 1e-6f;
// Share of the pallet base height taken by the deck board; the runners take the rest.
constexpr float DeckShare = 0.3f;
// Width of a runner as a share of the pallet's width (or depth).
constexpr float RunnerShare = 0.16f;

// A package's object remembers the scene that made it, so a scene that is
// gone (or another scene on the same document) is never called.
template <class TBase> class TPackageShape : public TBase {
public:
  explicit TPackageShape(std::weak_ptr<TLoadScene *> scene) : Scene(std::move(scene)) {}
  // The weak pointer leads to a slot that holds the scene's address. The scene's destructor sets
  // the slot to null, so both the slot and its content are tested before the call.
  void SelectionChanged(TPackage *package) override {
    if (auto s = Scene.lock(); s && *s && package)
      (*s)->ApplyPackageMaterial(*package, false);
  }
  std::weak_ptr<TLoadScene *> Scene;
};
using TPackageBox = TPackageShape<TBoxNode>;
using TPackageCylinder = TPackageShape<TCylinderNode>;

// Extents of the package in mm; zero for an invalid direction.
void PackageExtents(const TPackage &p, float &ex, float &ey, float &ez) {
  // Zero extents end as a box without volume, which FinishPackageObject gives the Invisible
  // material.
  if (!p.Item || !p.Item->Extents(p.Direction, ex, ey, ez))
    ex = ey = ez = 0;
}

// Base height that counts for the drawing: pallets only.
float DrawnBaseHeight(const TPackage &p) {
  return p.Item && p.Item->Shape == ShapePallet ? std::max(0.0f, p.Item->BaseHeight) : 0.0f;
}

bool SafeCollides(const TPackage &a, const TPackage &b) {
  try {
    return a.Collides(b, false);
  } catch (...) {
    return false; // an invalid direction collides with nothing
  }
}

// Tag 1 tells a pallet's deck and runners from the Outside parts that clipping adds to the same
// node.
int BaseParts(const TSceneNode &node) {
  return static_cast<int>(std::count_if(node.Children().begin(), node.Children().end(),
                                        [](const TSceneNode *c) { return c->Tag == 1; }));
}

// The material names of the colour modes are composed strings; neighbouring
// packages mostly ask for the same one, so the last answer is kept (a refresh
// of 100,000 packages would otherwise compose 100,000 strings).
template <QString (*Name)(int)> QString LastName(int key) {
  thread_local int lastKey = 0;
  thread_local QString last;
  // The null test serves the first call: lastKey starts at 0, which is also a key that can be
  // asked for. Each Name has its own pair of kept values.
  if (last.isNull() || key != lastKey) {
    last = Name(key);
    lastKey = key;
  }
  return last;
}

std::unique_ptr<TBoxNode> NewBox(const QString &name, void *tag, const QString &material) {
  auto b = std::make_unique<TBoxNode>(name);
  b->TagObject = tag;
  b->Material = material;
  return b;
}
} // namespace

TLoadScene::TLoadScene(TDocument *document)
    : m_document(document), m_root(std::make_unique<TSceneNode>(QStringLiteral("GLScene2"))),
      m_self(std::make_shared<TLoadScene *>(this)) {
  auto lines = std::make_unique<TLinesNode>(QStringLiteral("GLLines1"));
  lines->Visible = false;
  lines->Color = QVector4D(0, 0, 0, 1);
  lines->StipplePattern = 0x0F0F;
  lines->Nodes.assign(5, QVector3D());
  lines->NodeSize = 0.02f;
  // The parent owns what AddChild is given; the member is a plain pointer that is good as long as
  // m_root lives.
  m_lines = m_root->AddChild(std::move(lines));

  m_containerDummy = m_root->AddChild(std::make_unique<TSceneNode>(QStringLiteral("ContainerDummy")));

  const auto addLight = [this](const char *name, QVector4D ambient, QVector4D diffuse, QVector4D specular,
                               QVector3D position, QVector3D direction) {
    auto l = std::make_unique<TLightNode>(QString::fromLatin1(name));
    l->Ambient = ambient;
    l->Diffuse = diffuse;
    l->Specular = specular;
    l->Position = position;
    l->SetDirection(direction);
    m_containerDummy->AddChild(std::move(l));
  };
  const QVector4D black(0, 0, 0, 1);
  addLight("BottomLight", black, {0.2f, 0.2f, 0.2f, 1}, black, {0, 10000, 0}, {0, -1, 0});
  addLight("GLLightSource4", {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, black, {7000, -10000, 2000},
           {-7, 10, -2});
  addLight("GLLightSource3", {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.3f, 0.3f, 0.3f, 1},
           {-2000, -10000, -7000}, {4, 10, 7});

  m_focusCenter = m_containerDummy->AddChild(std::make_unique<TSceneNode>(QStringLiteral("FocusCenter")));

  m_selectionCube = std::make_unique<TSceneNode>(QStringLiteral("SelectionCube"));
  m_selectionCube->Visible = false;
  // The up vector, not the letter, decides which way an outline runs: those named X lie along z
  // and those named Z along x. Four for each of three axes make the twelve edges of a box.
  const struct {
    char axis;
    QVector3D up;
  } outlines[] = {{'X', {0, 0, 1}}, {'Y', {0, 1, 0}}, {'Z', {1, 0, 0}}};
  for (const auto &o : outlines)
    for (int i = 1; i <= 4; ++i) {
      auto c = std::make_unique<TCylinderNode>(QStringLiteral("SelectionOutline%1%2").arg(o.axis).arg(i));
      c->Height = 1;
      c->TopRadius = c->BottomRadius = 0.01f;
      c->Material = QStringLiteral("SelectionOutline");
      c->SetUp(o.up);
      m_selectionCube->AddChild(std::move(c));
    }
  // Attached rather than added, so m_selectionCube keeps the ownership while the cube moves from
  // one container's frame to another or out of the tree.
  m_containerDummy->Attach(m_selectionCube.get());

  auto camera = std::make_unique<TCameraNode>(QStringLiteral("GLCamera2"));
  camera->DepthOfView = 100000;
  camera->FocalLength = 63.2360076904297f;
  camera->NearPlaneBias = 0.1f;
  camera->Position = QVector3D(0, 7000, 0);
  camera->SetFrame({0, -1, 0}, {1, 0, 0});
  m_camera = m_root->AddChild(std::move(camera));
}

TLoadScene::~TLoadScene() {
  // Objects owned by the document outlive us detached; they no longer call back.
  *m_self = nullptr;
}

// Null when the container has no scene objects or objects of another type. The bundle returned may
// belong to another scene; OwnBundle tells them apart.
TContainerScene *TLoadScene::ContainerScene(const TContainer &container) {
  return dynamic_cast<TContainerScene *>(container.SceneObjects.get());
}

// Puts the containers side by side towards negative x, the first one centred on 0. Missing bundles
// are made first, because placing a container without one sets no more than its scene edges.
void TLoadScene::LayOutContainers() {
  if (!m_document)
    return;
  const TContainers &containers = m_document->Containers;
  CreateMissingContainerObjects();
  float a = 0;
  for (int i = 0; i < containers.Count(); ++i) {
    TContainer &c = *containers[i];
    PlaceContainerObjects(c, a / 1000);
    a -= 1.2f * c.Width;
  }
  // Halfway between the first and the last centre. Two containers 2400 wide stand at 0 and -2.88 m
  // and leave a at -5760, so x is (-5760 + 2880) / 2000 = -1.44.
  const float x = containers.Count() > 0 ? (a + 1.2f * containers[0]->Width) / 2000 : 0.0f;
  m_focusCenter->Position = QVector3D(x, 0, 0);
  NotifyChanged();
}

void TLoadScene::CreateMissingContainerObjects() {
  if (!m_document)
    return;
  // A bundle made by another scene counts as missing too. They are collected first so that
  // CreateContainerObjects can deal with them in one pass over the packages.
  std::vector<TContainer *> missing;
  for (int i = 0; i < m_document->Containers.Count(); ++i)
    if (!OwnBundle(*m_document->Containers[i]))
      missing.push_back(m_document->Containers[i]);
  CreateContainerObjects(missing);
}

void TLoadScene::CreateContainerObjects(std::span<TContainer *const> containers) {
  if (containers.empty())
    return;
  // Objects of another scene are dropped: this scene draws the containers
  // now. One pass over the packages, however many containers are new.
  const std::unordered_set<const TContainer *> fresh(containers.begin(), containers.end());
  // Must come before the bundles are replaced, since these nodes hang in frames that the old
  // bundles own.
  for (TPackingListItem *item :
       m_document ? m_document->PackingList.List() : std::vector<TPackingListItem *>{})
    for (TPackage *p : item->Items())
      if (p->Container && fresh.count(p->Container))
        DestroySceneObject(*p);
  for (TContainer *c : containers)
    CreateContainerBundle(*c);
}

// Only makes the nodes; their sizes and positions come from PlaceContainerObjects. The bundle owns
// the floor, the walls and the frame, and the frame owns its children. Storing the new bundle
// frees the one the container had.
void TLoadScene::CreateContainerBundle(TContainer &container) {
  auto s = std::make_unique<TContainerScene>();
  const QString material = QStringLiteral("Container");
  s->Floor = NewBox(QStringLiteral("Floor"), &container, material);
  s->RightWall = NewBox(QStringLiteral("RightWall"), &container, material);
  s->LeftWall = NewBox(QStringLiteral("LeftWall"), &container, material);
  s->EndWall = NewBox(QStringLiteral("EndWall"), &container, material);
  for (TBoxNode *b : {s->Floor.get(), s->RightWall.get(), s->LeftWall.get(), s->EndWall.get()})
    m_containerDummy->Attach(b);
  s->FrameObject = std::make_unique<TSceneNode>(QStringLiteral("FrameObject"));
  m_containerDummy->Attach(s->FrameObject.get());
  s->CentreMarker = s->FrameObject->AddChild(std::make_unique<TSceneNode>(QStringLiteral("CentreMarker")));
  s->PackageFrame = s->FrameObject->AddChild(std::make_unique<TSceneNode>(QStringLiteral("PackageFrame")));
  s->HeightField =
      s->FrameObject->AddChild(std::make_unique<THeightFieldNode>(QStringLiteral("HeightField")));
  s->HeightField->Visible = false;
  auto marker = std::make_unique<TCylinderNode>(QStringLiteral("GravityMarker"));
  marker->Material = QStringLiteral("SelectionOutline");
  marker->Visible = false;
  s->GravityMarker = s->FrameObject->AddChild(std::move(marker));
  container.SceneObjects = std::move(s);
}

// x is the container's middle across the scene, in metres. Along z the container is centred on 0,
// with the end wall on the negative side and no wall on the positive one, and the floor's top lies
// at y = 0.
void TLoadScene::PlaceContainerObjects(TContainer &container, float x) {
  const float w = container.Width / 1000, h = container.Height / 1000, l = container.Length / 1000;
  container.SceneLeft = x - w / 2;
  container.SceneRight = x + w / 2;
  TContainerScene *s = ContainerScene(container);
  if (!s)
    return;
  s->Floor->Size = QVector3D(w + 0.04f, 0.05f, l + 0.04f);
  s->Floor->Position = QVector3D(x, -0.025f, 0);
  s->RightWall->Size = QVector3D(0.02f, h, l);
  // Walls stand outside the inner space: with w = 2.4 the right wall's middle is 1.21 m from x
  // and, being 0.02 thick, its inner face 1.2 m.
  s->RightWall->Position = QVector3D(x + (w + 0.02f) / 2, h / 2, 0);
  s->LeftWall->Size = QVector3D(0.02f, h, l);
  s->LeftWall->Position = QVector3D(x - (w + 0.02f) / 2, h / 2, 0);
  s->EndWall->Size = QVector3D(w + 0.04f, h, 0.02f);
  s->EndWall->Position = QVector3D(x, h / 2, -(l + 0.02f) / 2);
  // The frame's origin is the inner corner at the left, the floor and the end wall, so package
  // coordinates only need turning into metres.
  s->FrameObject->Position = QVector3D(x - w / 2, 0, -l / 2);
  s->CentreMarker->Position = QVector3D(w / 2, h / 2, l / 2);
  THeightFieldNode &f = *s->HeightField;
  f.SetFrame({0, -1, 0}, {0, 0, 1});    // height points down; sample Y runs along the length
  f.Position = QVector3D(0, 0.002f, 0); // a hair above the floor, which would hide it
  f.XMin = 0;
  f.XMax = w;
  f.YMin = 0;
  f.YMax = l;
  f.XStep = f.YStep = 0.05f;
  // LoadHeight has to be set before the containers are placed, or no sampler is installed. The
  // sampler keeps the addresses of this scene and of the container, so both must still exist
  // whenever the field is resampled.
  if (LoadHeight)
    f.Sampler = [this, &container](float sx, float sy) { return LoadHeight(container, sx, sy); };
  NotifyChanged();
}

void TLoadScene::SetContainerVisible(TContainer &container, bool visible) {
  // Stored even when there is no bundle yet; RefreshScene reads it when it sets the walls again.
  container.WallsVisible = visible;
  if (TContainerScene *s = ContainerScene(container)) {
    for (TSceneNode *n :
         {static_cast<TSceneNode *>(s->Floor.get()), static_cast<TSceneNode *>(s->RightWall.get()),
          static_cast<TSceneNode *>(s->LeftWall.get()), static_cast<TSceneNode *>(s->EndWall.get()),
          s->PackageFrame})
      n->Visible = visible;
  }
  NotifyChanged();
}

void TLoadScene::ClearXRay(TContainer &container) {
  TContainerScene *s = ContainerScene(container);
  if (!s)
    return;
  // Each cube leaves the list before it is deleted, so the list holds no pointer to a deleted
  // node.
  while (!s->XRayCubes.empty()) {
    TBoxNode *b = s->XRayCubes.back();
    s->XRayCubes.pop_back();
    s->PackageFrame->DeleteChild(s->PackageFrame->IndexOfChild(b));
  }
}

// With rebuild every package object is made anew. With updateAll the existing ones are placed
// again too and all collisions are searched afresh. With neither, only packages lacking an object
// of this scene are made and placed, and they are coloured by the collision lists as they stand.
void TLoadScene::RefreshScene(bool rebuild, bool updateAll) {
  CurrentPackage = nullptr;
  // The cube stays out of the tree until SetCurrentContainer is called again.
  m_selectionCube->Reparent(nullptr);
  if (!m_document)
    return;
  // The range has to be known before any package is coloured, as ColourMaterialName sorts weights
  // into bands between these two.
  if (Mode == TViewMode::ByWeight)
    LoadedWeightRange(m_document->PackingList, &LightestPackage, &HeaviestPackage);
  TContainers &containers = m_document->Containers;
  TPackingList &list = m_document->PackingList;
  CreateMissingContainerObjects();

  if (rebuild || Mode == TViewMode::WeightDistribution) {
    for (int i = 0; i < containers.Count(); ++i)
      ClearXRay(*containers[i]);
    // Last first: the objects were made in list order, so each one leaves
    // the end of its frame's child list.
    const std::vector<TPackingListItem *> &items = list.List();
    for (auto item = items.rbegin(); item != items.rend(); ++item)
      for (auto p = (*item)->Items().rbegin(); p != (*item)->Items().rend(); ++p)
        DestroySceneObject(**p);
  }
  // Bundles need no null test from here on, because CreateMissingContainerObjects has just made
  // those that were lacking.
  for (int i = 0; i < containers.Count(); ++i) {
    TContainerScene *s = ContainerScene(*containers[i]);
    THeightFieldNode *f = s->HeightField;
    f->Visible = Mode == TViewMode::WeightDistribution;
    if (f->Visible)
      f->Resample();
    PlaceGravityMarker(*containers[i], *s->GravityMarker);
  }
  if (Mode == TViewMode::XRay) {
    for (int i = 0; i < containers.Count(); ++i) {
      TContainerScene *s = ContainerScene(*containers[i]);
      if (BuildXRay)
        BuildXRay(*containers[i]);
      // WallsVisible is left alone, so a refresh in another mode can bring the walls back as they
      // were.
      s->RightWall->Visible = s->LeftWall->Visible = s->EndWall->Visible = false;
    }
    NotifyChanged();
    return;
  }
  for (int i = 0; i < containers.Count(); ++i) {
    // Walls follow the container's own visibility (a side view hides the others).
    TContainerScene *s = ContainerScene(*containers[i]);
    s->RightWall->Visible = s->LeftWall->Visible = s->EndWall->Visible = containers[i]->WallsVisible;
  }
  // The package objects were destroyed above in this mode, and none are made while it lasts.
  if (Mode == TViewMode::WeightDistribution) {
    NotifyChanged();
    return;
  }

  // Geometry first; the collisions of all packages are then found in one
  // sweep, which ends in the same lists as checking every package in turn.
  std::vector<TPackage *> touched;
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items()) {
      // An object left in another container's frame (or with none) is stale.
      if (TSceneNode *n = PackageObject(*p); n && (!p->Container || !OwnBundle(*p->Container) ||
                                                   n->Parent() != OwnBundle(*p->Container)->PackageFrame))
        DestroySceneObject(*p);
      if (!Owns(PackageObject(*p))) {
        // Makes nothing for a package without a container or an item, hence the second look at
        // PackageObject before the package is taken up.
        CreateSceneObject(*p);
        if (PackageObject(*p))
          touched.push_back(p);
      } else if (updateAll) {
        touched.push_back(p);
      }
    }
  for (TPackage *p : touched) {
    // The matching EndUpdate follows in the last loop, so nothing in between may destroy the
    // object of a touched package.
    PackageObject(*p)->BeginUpdate();
    PlacePackageObject(*p);
  }
  if (updateAll)
    UpdateAllCollisions();
  for (TPackage *p : touched) {
    FinishPackageObject(*p);
    PackageObject(*p)->EndUpdate();
  }
  NotifyChanged();
}

void TLoadScene::PlaceGravityMarker(const TContainer &container, TCylinderNode &marker) const {
  // A post standing where the load's centre of gravity lies over the floor.
  // Only the weight view shows it: the statistics walk the whole packing
  // list, once per container, which other views need not pay for.
  marker.Visible = false;
  if (Mode != TViewMode::WeightDistribution)
    return;
  const TContainerStats stats = ComputeContainerStats(m_document->PackingList, &container);
  marker.Visible = stats.HasCentreOfGravity;
  if (!marker.Visible)
    return;
  const float h = std::max(0.0f, container.Height) / 1000;
  marker.Height = h;
  marker.TopRadius = marker.BottomRadius = 0.04f;
  // The statistics give the centre as an offset from the middle of the floor: in a container 2400
  // wide, 100 across puts the post 1.3 m from the frame's origin. Half the height as y makes it
  // stand on the floor.
  marker.Position = QVector3D(static_cast<float>(container.Width / 2 + stats.CentreAcross) / 1000, h / 2,
                              static_cast<float>(container.Length / 2 + stats.CentreAlong) / 1000);
}

TSceneNode *TLoadScene::PackageObject(const TPackage &package) {
  // A refresh asks this a dozen times per package: the objects this scene
  // makes are recognised by their exact type before the general cast.
  TSceneObject *object = package.SceneObject.get();
  if (!object)
    return nullptr;
  if (typeid(*object) == typeid(TPackageBox))
    return static_cast<TPackageBox *>(object);
  if (typeid(*object) == typeid(TPackageCylinder))
    return static_cast<TPackageCylinder *>(object);
  // Any other object counts if it is a scene node; otherwise the package is treated as having
  // none.
  return dynamic_cast<TSceneNode *>(object);
}

void TLoadScene::CreateSceneObject(TPackage &package) {
  DestroySceneObject(package);
  if (!package.Container || !package.Item)
    return;
  // May take the container over from another scene, which drops the objects of the other packages
  // in it. The frame is therefore looked up only afterwards.
  if (!OwnBundle(*package.Container)) {
    TContainer *const one[] = {package.Container};
    CreateContainerObjects(one);
  }
  TSceneNode *frame = ContainerScene(*package.Container)->PackageFrame;
  std::unique_ptr<TSceneNode> node;
  if (package.Item->Shape == ShapeCylinder) {
    node = std::make_unique<TPackageCylinder>(m_self);
  } else {
    node = std::make_unique<TPackageBox>(m_self);
    // The order of the four parts matters: PlacePackageObject takes child 0 for the deck and
    // children 1 to 3 for the runners.
    if (package.Item->Shape == ShapePallet)
      for (int i = 0; i < 4; ++i) {
        auto part = NewBox(i == 0 ? QStringLiteral("Deck") : QStringLiteral("Runner"), nullptr,
                           QStringLiteral("Palette"));
        part->Tag = 1;
        node->AddChild(std::move(part));
      }
  }
  node->TagObject = &package;
  // Puts the node into the tree without giving it away; the package becomes its owner in the next
  // step.
  frame->Attach(node.get());
  package.SceneObject = std::move(node);
}

// Frees the node, so plain pointers obtained from PackageObject are dead afterwards. TLoadPictures
// gives up those it keeps before it calls this.
void TLoadScene::DestroySceneObject(TPackage &package) {
  if (TSceneNode *n = PackageObject(package))
    n->TagObject = nullptr;
  package.SceneObject.reset();
}

// Sets size and position from the model and then cuts the result at the container's faces. The
// package must have an object, an item and a container; none of them is tested here.
void TLoadScene::PlacePackageObject(TPackage &package) {
  TSceneNode *node = PackageObject(package);
  // Removes what an earlier clipping added, from the end so that the indexes still to come stay
  // right. The pallet parts remain as children 0 to 3.
  for (int i = node->ChildCount() - 1; i >= 0; --i)
    if (node->Child(i)->Tag != 1)
      node->DeleteChild(i);
  float ex, ey, ez;
  PackageExtents(package, ex, ey, ez);
  const float b = DrawnBaseHeight(package);
  const TPackingListItem &item = *package.Item;

  if (node->Kind() == TSceneNode::TKind::Box) {
    auto *box = static_cast<TBoxNode *>(node);
    // A pallet's base is taken off the box, which stands for the goods alone: 1500 high with a
    // base of 150 leaves 1349.7.
    const float gx = std::max(0.0f, ex - Shrink), gy = std::max(0.0f, ey - b - Shrink),
                gz = std::max(0.0f, ez - Shrink);
    box->Size = QVector3D(gx, gy, gz) / 1000;
    if (BaseParts(*box) == 4) {
      const bool hasBase = b > 0;
      const float bottom = -gy / 2000;
      for (int i = 0; i < 4; ++i) {
        auto *part = static_cast<TBoxNode *>(box->Child(i));
        part->Visible = hasBase;
        if (!hasBase)
          continue;
        if (i == 0) {
          part->Size = QVector3D(gx, DeckShare * b, gz) / 1000;
          part->Position = QVector3D(0, bottom - DeckShare * b / 2000, 0);
          continue;
        }
        // Offsets count from the middle of the goods box. A base of 150 has a deck of 45 and
        // runners of 105, so the runners' middle lies 45 + 52.5 = 97.5 mm below the box.
        const float y = bottom - DeckShare * b / 1000 - (1 - DeckShare) * b / 2000; // under the deck
        const float side = i == 1 ? 0.0f : (i == 2 ? -1.0f : 1.0f);
        // In direction 0 the runners stretch along z and are spread over x; in the others it is
        // the reverse. With a depth of 1200 a runner is about 192 wide and the outer two sit about
        // 504 from the middle, nearly flush with the box.
        if (package.Direction != 0) {
          part->Size = QVector3D(gx, (1 - DeckShare) * b, RunnerShare * gz) / 1000;
          part->Position = QVector3D(0, y, side * (gz / 2000 - RunnerShare * ez / 2000));
        } else {
          part->Size = QVector3D(RunnerShare * gx, (1 - DeckShare) * b, gz) / 1000;
          part->Position = QVector3D(side * (gx / 2000 - RunnerShare * ex / 2000), y, 0);
        }
      }
    }
  } else if (node->Kind() == TSceneNode::TKind::Cylinder) {
    auto *cyl = static_cast<TCylinderNode *>(node);
    // Uses the item's own width as the diameter and its own height, not the turned extents,
    // because the up vector below does the turning.
    cyl->TopRadius = cyl->BottomRadius = std::max(0.0f, item.Width - Shrink) / 2000;
    cyl->Stacks = 1;
    cyl->Height = std::max(0.0f, item.Height - Shrink) / 1000;
    switch (package.Direction) {
    case 2:
    case 5: cyl->SetUp({0, 0, 1}); break;
    case 3:
    case 4: cyl->SetUp({1, 0, 0}); break;
    default: cyl->SetUp({0, 1, 0}); break;
    }
  }
  // The box's middle is half a base higher than the package's. For the pallet of 1500 with a base
  // of 150 it is 825 mm above Y, so the goods begin just over 150 and end just under 1500.
  node->Position = QVector3D(ex / 2000 + package.X / 1000, ey / 2000 + b / 2000 + package.Y / 1000,
                             ez / 2000 + package.Z / 1000);
  const TContainer &c = *package.Container;
  // The faces are given in the container's frame, so the low ones are at 0. Each cut works on the
  // box the cuts before it have left.
  ClipToContainer(package, 0, -1, 0);
  ClipToContainer(package, 0, +1, c.Width / 1000);
  ClipToContainer(package, 2, -1, 0);
  ClipToContainer(package, 2, +1, c.Length / 1000);
  ClipToContainer(package, 1, -1, 0);
  ClipToContainer(package, 1, +1, c.Height / 1000);
}

// Cuts the package's box at one face of the container and adds the piece beyond it as a child
// named Outside. The sign tells the high face (+1) from the low one (-1), and face is its place
// along the axis in metres.
void TLoadScene::ClipToContainer(TPackage &package, int axis, int sign, float face) {
  TSceneNode *node = PackageObject(package);
  if (!node || axis < 0 || axis > 2 || sign == 0)
    return;
  sign = sign > 0 ? 1 : -1;
  float e[3];
  PackageExtents(package, e[0], e[1], e[2]);
  const float corner[3] = {package.X, package.Y, package.Z};
  // How far the package passes the face, from its own extent; the drawn box
  // may already be cut elsewhere or sit above a pallet base.
  const float lo = corner[axis] / 1000, hi = (corner[axis] + e[axis]) / 1000;
  float over = sign > 0 ? hi - face : face - lo;
  // Written as a negation, the test also returns when a coordinate is not a number.
  if (!(over > ClipTolerance))
    return;
  if (node->Kind() == TSceneNode::TKind::Cylinder) {
    // A cylinder is not cut. The small box at its middle merely marks it, and ApplyPackageMaterial
    // takes any child of a cylinder as a sign that it sticks out.
    auto marker = NewBox(QStringLiteral("Outside"), nullptr, QString());
    marker->Size = QVector3D(0.1f, 0.1f, 0.1f);
    node->AddChild(std::move(marker));
    return;
  }
  if (node->Kind() != TSceneNode::TKind::Box)
    return;
  auto *box = static_cast<TBoxNode *>(node);
  const float s = box->Size[axis];
  // A package wholly beyond the face passes it by more than its size; the limit leaves a box of
  // size 0 instead of a negative one. A package at X = 2000, 600 wide, in a container of 2400 is
  // 0.2 over: the box shrinks from 0.5997 to 0.3997 and its middle moves from 2.3 to 2.2.
  over = std::min(over, s);
  box->Size[axis] = s - over;
  box->Position[axis] -= sign * over / 2;
  // Children are placed relative to the box's middle, which has just moved, so they shift the
  // other way to stay where they were.
  for (TSceneNode *child : box->Children())
    child->Position[axis] += sign * over / 2;
  auto part = NewBox(QStringLiteral("Outside"), nullptr, QString());
  part->Size = box->Size;
  part->Size[axis] = over;
  part->Position[axis] = sign * (over / 2 + (s - over) / 2);
  box->AddChild(std::move(part));
}

void TLoadScene::FinishPackageObject(TPackage &package) {
  // Has to come first, because it sets the node's material and would overwrite Invisible.
  ApplyPackageMaterial(package, false);
  TSceneNode *node = PackageObject(package);
  // A box with (almost) nothing left inside the container is not drawn; the
  // threshold of 0.0001 m³ also hides boxes smaller than about 46 mm a side.
  if (node && node->Kind() == TSceneNode::TKind::Box) {
    // Only the box's own material is replaced. Its Outside parts keep theirs, so a package wholly
    // outside the container still shows.
    const QVector3D size = static_cast<TBoxNode *>(node)->Size;
    if (size.x() * size.y() * size.z() <= 0.0001f)
      node->Material = QStringLiteral("Invisible");
  }
}

// Climbs to the top of the tree the node hangs in. A null node gives false, and so does a detached
// one, which is its own top.
bool TLoadScene::Owns(const TSceneNode *node) const {
  const TSceneNode *n = node;
  while (n && n->Parent())
    n = n->Parent();
  return node && n == m_root.get();
}

TContainerScene *TLoadScene::OwnBundle(const TContainer &container) const {
  TContainerScene *s = ContainerScene(container);
  return s && s->FrameObject->Parent() == m_containerDummy ? s : nullptr;
}

// One flat side is enough: a box cut away along one axis is 0 there and may keep its full size
// along the other two.
bool TLoadScene::HasNoVolume(const TBoxNode &box) {
  return box.Size.x() <= NoVolumeSide || box.Size.y() <= NoVolumeSide || box.Size.z() <= NoVolumeSide;
}

// With markCollisions false it only places and colours the package again. UpdateCollisions uses
// that form for the neighbours, which keeps the two methods from calling each other without end.
void TLoadScene::UpdateSceneObject(TPackage &package, bool markCollisions) {
  TSceneNode *node = PackageObject(package);
  if (!node || !package.Container)
    return;
  node->BeginUpdate();
  PlacePackageObject(package);
  if (markCollisions)
    UpdateCollisions(package);
  FinishPackageObject(package);
  node->EndUpdate();
  NotifyChanged();
}

// The two modes named here are those in which RefreshScene returns before it makes package
// objects, so a new mode of that kind has to be added in both places.
bool ShowsPackages(TViewMode mode) {
  return mode != TViewMode::XRay && mode != TViewMode::WeightDistribution;
}

QString TLoadScene::ColourMaterialName(const TPackage &package) const {
  const TPackingListItem *item = package.Item;
  switch (Mode) {
  case TViewMode::ByStop: return LastName<StopMaterialName>(item ? item->Stop : 1);
  case TViewMode::ByDangerousGoods:
    return LastName<DangerousGoodsMaterialName>(item ? DangerousGoodsClass(*item) : 0);
  case TViewMode::ByWeight:
    // The limits are those of the last refresh in this mode; a changed weight does not move them
    // until RefreshScene runs again.
    return LastName<WeightMaterialName>(WeightBand(package.Weight(), LightestPackage, HeaviestPackage));
  default: return LastName<PackageMaterialName>(item ? item->ColorIndex : 0);
  }
}

// The highlight goes before the selection, the selection before a broken rule and that before the
// mode's colour. A collision overrides whichever of them was chosen for the node. ShowSelection
// turned off makes a selected package look like the rest.
void TLoadScene::ApplyPackageMaterial(TPackage &package, bool highlighted) {
  TSceneNode *node = PackageObject(package);
  if (!node)
    return;
  const bool selected = package.Selected && ShowSelection;
  QString name = highlighted           ? QStringLiteral("PackagePick")
                 : selected            ? QStringLiteral("PackageSelected")
                 : BreaksRule(package) ? QStringLiteral("RuleBroken")
                                       : ColourMaterialName(package);
  // A box shows its overhang in separate parts and takes the collision material for collisions
  // alone, whereas an uncut cylinder has to show both on itself.
  if ((node->Kind() == TSceneNode::TKind::Cylinder && node->ChildCount() > 0) ||
      !package.Collisions.IsEmpty())
    name = selected ? QStringLiteral("CollisionSelected") : QStringLiteral("Collision");
  node->Material = name;
  for (TSceneNode *child : node->Children())
    child->Material = child->Tag == 1 ? QStringLiteral("Palette")
                      : highlighted   ? QStringLiteral("PackagePick")
                      : selected      ? QStringLiteral("CollisionSelected")
                                      : QStringLiteral("Collision");
  NotifyChanged();
}

// Colours both the packages marked now and those marked before. If the set goes from A and B to B
// and C, A has to lose the mark and C to gain it; packages in neither set are left alone.
void TLoadScene::SetRuleBreakers(std::unordered_set<const TPackage *> packages) {
  if (packages == m_ruleBreakers)
    return;
  std::swap(m_ruleBreakers, packages); // packages now holds the ones marked before
  if (!m_document)
    return;
  for (TPackingListItem *item : m_document->PackingList.List())
    for (TPackage *p : item->Items())
      if (PackageObject(*p) && (BreaksRule(*p) || packages.count(p)))
        ApplyPackageMaterial(*p, false);
}

// Brings the lists of one package and its neighbours up to date: first it drops pairs that no
// longer collide, then it tests the package against the whole packing list. Neighbours whose look
// changes are redrawn here, while p itself is finished by UpdateSceneObject afterwards.
void TLoadScene::UpdateCollisions(TPackage &p) {
  // Runs backwards because entries are removed from the list on the way.
  for (int i = p.Collisions.Count() - 1; i >= 0; --i) {
    TPackage *q = p.Collisions[i];
    if (SafeCollides(p, *q))
      continue;
    q->Collisions.Remove(&p);
    if (q->Collisions.IsEmpty())
      UpdateSceneObject(*q, false);
    p.Collisions.Remove(q);
  }
  // A package that is not loaded can only lose collisions, which has happened above.
  if (!p.Item || !p.Item->Owner || !p.IsLoaded())
    return;
  for (TPackingListItem *item : p.Item->Owner->List())
    for (TPackage *q : item->Items()) {
      if (q == &p || !SafeCollides(p, *q))
        continue;
      if (p.Collisions.IndexOf(q) < 0)
        p.Collisions.Add(q);
      if (q->Collisions.IndexOf(&p) < 0) {
        q->Collisions.Add(&p);
        // Only the first collision changes how q looks, so later ones need no redraw.
        if (q->Collisions.Count() == 1)
          UpdateSceneObject(*q, false);
      }
    }
}

// Changes the lists only; the materials follow when the caller finishes the packages.
void TLoadScene::UpdateAllCollisions() {
  if (!m_document)
    return;
  TPackingList &list = m_document->PackingList;
  // Clearing has a pass of its own, since clearing a package after pairs had been entered would
  // lose them again.
  for (TPackingListItem *item : list.List())
    for (TPackage *p : item->Items())
      if (PackageObject(*p))
        p->ClearCollisions();
  for (const auto &[a, b] : FindCollidingPairs(list))
    if (PackageObject(*a) || PackageObject(*b))
      a->AddCollision(b);
}

void TLoadScene::SetCurrentContainer(int index) {
  // An index out of range is remembered as well, but the cube then stays where it was.
  m_currentContainer = index;
  if (!m_document || index < 0 || index >= m_document->Containers.Count())
    return;
  if (TContainerScene *s = ContainerScene(*m_document->Containers[index]))
    s->FrameObject->Attach(m_selectionCube.get());
}

// Returns the package whose node or part the ray meets nearest to start, or null if it meets none.
// Containers that are hidden are passed over together with their packages.
TPackage *TLoadScene::PickPackage(const QVector3D &start, const QVector3D &direction) const {
  if (!m_document)
    return nullptr;
  float best = std::numeric_limits<float>::infinity();
  TPackage *result = nullptr;
  const auto test = [&](const TSceneNode &node, TPackage *package) {
    // A box flattened by clipping is skipped; its Outside part is tested on its own and stands for
    // the package.
    if (node.Kind() == TSceneNode::TKind::Box && HasNoVolume(static_cast<const TBoxNode &>(node)))
      return;
    QVector3D hit;
    if (!RayCastNode(node, start, direction, &hit))
      return;
    const float d = (hit - start).length();
    if (d < best) {
      best = d;
      result = package;
    }
  };
  const TContainers &containers = m_document->Containers;
  for (int i = 0; i < containers.Count(); ++i) {
    const TContainerScene *s = ContainerScene(*containers[i]);
    if (!s || !s->PackageFrame->ShownInTree())
      continue;
    for (const TSceneNode *object : s->PackageFrame->Children()) {
      if (!object->Visible)
        continue;
      // The cast is unchecked, so whatever hangs in a package frame must carry a package or null
      // as its TagObject.
      auto *package = static_cast<TPackage *>(object->TagObject);
      test(*object, package);
      // Parts are tested on behalf of their package, so a hit on a pallet runner or on a piece
      // outside the container picks the whole package.
      for (const TSceneNode *part : object->Children())
        if (part->Visible)
          test(*part, package);
    }
  }
  return result;
}
