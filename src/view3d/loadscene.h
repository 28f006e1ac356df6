#pragma once
#include "view3d/materials.h"
#include "view3d/scenenode.h"
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>

struct TDocument;
class TContainer;
class TPackage;

// The 3D objects of one container, owned by TContainer::SceneObjects. The
// floor and walls hang under the scene's ContainerDummy, the FrameObject too;
// all die with this bundle.
class TContainerScene : public TSceneObject {
public:
  std::unique_ptr<TBoxNode> Floor, RightWall, LeftWall, EndWall;
  std::unique_ptr<TSceneNode> FrameObject;
  TSceneNode *CentreMarker = nullptr;      // owned by FrameObject
  TSceneNode *PackageFrame = nullptr;      // owned by FrameObject
  THeightFieldNode *HeightField = nullptr; // owned by FrameObject
  TCylinderNode *GravityMarker = nullptr;  // owned by FrameObject; the weight view shows it
  std::vector<TBoxNode *> XRayCubes;       // owned by PackageFrame
};

// Which objects the view shows.
// ByStop, ByDangerousGoods, ByWeight: the packages as in Normal, coloured by
// their item's delivery stop, dangerous goods class or package weight.
enum class TViewMode { Normal, XRay, WeightDistribution, ByStop, ByDangerousGoods, ByWeight };
// Whether the mode draws the packages themselves (not x-ray or weight blocks).
bool ShowsPackages(TViewMode mode);

// The load view's scene: fixed content, one bundle per container and one
// object per placed package, kept in step with the document. No OpenGL here.
class TLoadScene {
public:
  explicit TLoadScene(TDocument *document);
  // Frees every package object and container bundle it made.
  ~TLoadScene();
  TLoadScene(const TLoadScene &) = delete;
  TLoadScene &operator=(const TLoadScene &) = delete;

  TDocument *Document() const { return m_document; }
  const TMaterialLibrary &Materials() const { return LoadViewMaterials(); }

  // Fixed content.
  TSceneNode &Root() const { return *m_root; }
  TSceneNode &ContainerDummy() const { return *m_containerDummy; }
  TSceneNode &FocusCenter() const { return *m_focusCenter; }
  TSceneNode &SelectionCube() const { return *m_selectionCube; }
  TLinesNode &Lines() const { return *m_lines; } // GLLines1, the rubber band
  TCameraNode &Camera() const { return *m_camera; }

  TViewMode Mode = TViewMode::Normal;
  // The package weights the ByWeight colours span (kg); RefreshScene sets them.
  double LightestPackage = 0, HeaviestPackage = 0;
  // The analysis views plug in here (both may be empty).
  std::function<void(TContainer &)> BuildXRay;
  std::function<THeightFieldNode::TSample(TContainer &, float x, float y)> LoadHeight;
  // Called whenever a change needs a redraw (may be empty).
  std::function<void()> Changed;

  // False for the pictures of reports: they show the plan, not the window's selection.
  bool ShowSelection = true;
  // The package under the mouse, or null.
  TPackage *CurrentPackage = nullptr;

  // Creates missing container bundles and places the containers in a row
  // along -X (each 1.2 widths beyond the one before), centres FocusCenter.
  void LayOutContainers();
  static TContainerScene *ContainerScene(const TContainer &container);
  // Makes this scene's bundles (floor, walls, frames) of the containers, and
  // drops the package objects another scene left in them.
  void CreateContainerObjects(std::span<TContainer *const> containers);
  // The same for every container of the document without a bundle of ours.
  void CreateMissingContainerObjects();
  void PlaceContainerObjects(TContainer &container, float centreX);
  void SetContainerVisible(TContainer &container, bool visible);
  void ClearXRay(TContainer &container);

  // rebuild drops every package object first; updateAll re-sizes, re-places
  // and re-checks the collisions of every existing one.
  void RefreshScene(bool rebuild, bool updateAll);

  static TSceneNode *PackageObject(const TPackage &package);
  void CreateSceneObject(TPackage &package);
  static void DestroySceneObject(TPackage &package);
  void UpdateSceneObject(TPackage &package, bool markCollisions);
  // Cuts the package's box at one inner face of its container: axis 0..2,
  // sign -1 at the face at 0, +1 at the far face; face in metres.
  static void ClipToContainer(TPackage &package, int axis, int sign, float face);
  void ApplyPackageMaterial(TPackage &package, bool highlighted);
  // Packages that break a loading rule show in their own colour ("RuleBroken",
  // apart from the red of collisions). Only compared, never followed: a
  // package gone since is harmless until the next check replaces the set.
  void SetRuleBreakers(std::unordered_set<const TPackage *> packages);
  bool BreaksRule(const TPackage &package) const { return m_ruleBreakers.count(&package) > 0; }
  // Brings package's collision list (and its partners') up to date.
  void UpdateCollisions(TPackage &package);
  // The same for every package with an object at once (a sweep, not all pairs).
  void UpdateAllCollisions();

  int CurrentContainer() const { return m_currentContainer; }
  // Stores the index and hangs SelectionCube under that container's frame.
  void SetCurrentContainer(int index);

  // The package whose object (or a part of it) the world ray hits nearest to
  // start; null for none.
  TPackage *PickPackage(const QVector3D &start, const QVector3D &direction) const;

  // Whether node hangs in this scene's tree (not in a scene that is gone).
  bool Owns(const TSceneNode *node) const;
  // The container's bundle when this scene made it, else null.
  TContainerScene *OwnBundle(const TContainer &container) const;

  // Whether a drawn box has no volume left (then it is "Invisible").
  static bool HasNoVolume(const TBoxNode &box);

private:
  void CreateContainerBundle(TContainer &container);
  void NotifyChanged() {
    if (Changed)
      Changed();
  }
  void PlacePackageObject(TPackage &package);
  void PlaceGravityMarker(const TContainer &container, TCylinderNode &marker) const;
  void FinishPackageObject(TPackage &package);
  // The package's colour in the current mode (no selection or warnings).
  QString ColourMaterialName(const TPackage &package) const;

  TDocument *m_document;
  std::unordered_set<const TPackage *> m_ruleBreakers;
  std::unique_ptr<TSceneNode> m_root;
  TSceneNode *m_containerDummy = nullptr;
  TSceneNode *m_focusCenter = nullptr;
  std::unique_ptr<TSceneNode> m_selectionCube; // hangs wherever SetCurrentContainer puts it
  TLinesNode *m_lines = nullptr;
  TCameraNode *m_camera = nullptr;
  int m_currentContainer = 0;
  // Package objects reach the scene through this; cleared when the scene dies.
  std::shared_ptr<TLoadScene *> m_self;
};
