#pragma once
#include "model/sceneobject.h"
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <functional>
#include <memory>
#include <vector>

// The scene graph: plain geometry, no OpenGL, so it is testable without a
// context. Units are metres; Y is up.
//
// Ownership: a node adopted with AddChild(unique_ptr) belongs to its parent
// and dies with it. A node attached with Attach(raw) belongs to someone else
// (a package or a container bundle); when the parent dies first such a child
// is only detached. Either way a dying node leaves its parent's child list.
class TSceneNode : public TSceneObject {
public:
  enum class TKind { Group, Box, Cylinder, Lines, HeightField, Light, Camera };

  explicit TSceneNode(const QString &name = {});
  ~TSceneNode() override;
  TSceneNode(const TSceneNode &) = delete;
  TSceneNode &operator=(const TSceneNode &) = delete;

  virtual TKind Kind() const { return TKind::Group; }

  QString Name;
  // Points back at the model object this node draws (package or container).
  void *TagObject = nullptr;
  // Small integer tag: 1 marks a pallet base part, 0 a cut-off part.
  int Tag = 0;
  // Name of the material in the library; empty draws nothing.
  QString Material;
  bool Visible = true;

  // Tree.
  TSceneNode *Parent() const { return m_parent; }
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  TSceneNode *Child(int i) const { return m_children[static_cast<std::size_t>(i)]; }
  const std::vector<TSceneNode *> &Children() const { return m_children; }
  // Takes ownership and appends; returns the raw node.
  template <class T> T *AddChild(std::unique_ptr<T> node) {
    T *raw = node.release();
    AppendChild(raw, true);
    return raw;
  }
  // Appends a node owned elsewhere (moves it from its former parent).
  void Attach(TSceneNode *node) { AppendChild(node, false); }
  // Moves this node (keeping its ownership mode) under newParent, or out of
  // the tree when newParent is null. Moving a parent-owned node out of the
  // tree hands it to the caller through the returned pointer.
  std::unique_ptr<TSceneNode> Reparent(TSceneNode *newParent);
  // Destroys every child owned by this node and detaches the others.
  void DeleteChildren();
  // Destroys child i (if owned) or detaches it.
  void DeleteChild(int i);
  int IndexOfChild(const TSceneNode *node) const;
  TSceneNode *FindChild(const QString &name, bool recursive = true) const;

  // Placement relative to the parent.
  QVector3D Position;
  void SetPosition(float x, float y, float z) { Position = QVector3D(x, y, z); }
  QVector3D Direction() const { return m_direction; }
  QVector3D Up() const { return m_up; }
  // Both keep the frame orthonormal: the other vector is re-derived.
  void SetDirection(const QVector3D &d);
  void SetUp(const QVector3D &u);
  // Direction as given; up as close to upHint as the direction allows.
  void SetFrame(const QVector3D &direction, const QVector3D &upHint);
  // Turns about the node's own up axis by degrees.
  void Turn(float degrees);

  // Local frame: columns are the right, up and direction axes and the position.
  QMatrix4x4 LocalMatrix() const;
  QMatrix4x4 AbsoluteMatrix() const;
  QVector3D AbsolutePosition() const;
  QVector3D LocalToAbsolute(const QVector3D &p) const;
  QVector3D AbsoluteToLocal(const QVector3D &p) const;
  // Visible and every ancestor visible.
  bool ShownInTree() const;

  // Nested update brackets: the owner redraws only when the outermost closes.
  void BeginUpdate() { ++m_updateDepth; }
  void EndUpdate() {
    if (m_updateDepth > 0)
      --m_updateDepth;
  }
  bool Updating() const { return m_updateDepth > 0; }

private:
  void AppendChild(TSceneNode *node, bool owned);
  void DetachFromParent();
  TSceneNode *m_parent = nullptr;
  bool m_ownedByParent = false;
  std::vector<TSceneNode *> m_children;
  QVector3D m_direction{0, 0, 1};
  QVector3D m_up{0, 1, 0};
  int m_updateDepth = 0;
};

// A box of Size (X, Y, Z) centred on its position.
class TBoxNode : public TSceneNode {
public:
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::Box; }
  QVector3D Size{1, 1, 1};
};

// A cylinder along its up axis, centred on its position.
class TCylinderNode : public TSceneNode {
public:
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::Cylinder; }
  float TopRadius = 0.5f;
  float BottomRadius = 0.5f;
  float Height = 1;
  int Stacks = 1;
};

// A line loop through its nodes; nodes may be shown as small cubes.
class TLinesNode : public TSceneNode {
public:
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::Lines; }
  std::vector<QVector3D> Nodes;
  QVector4D Color{0, 0, 0, 1};
  quint16 StipplePattern = 0xFFFF; // bit i set: pixel i of each 16 is drawn
  float NodeSize = 0;              // edge of the node cubes in metres; 0 shows none
  float LineWidth = 1;
};

// A surface over a sampled rectangle: sample (x, y) lies on the node's right
// (x) and up (y) axes, its height runs along the node's direction.
class THeightFieldNode : public TSceneNode {
public:
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::HeightField; }
  struct TSample {
    float Height = 0;
    QVector4D Color{1, 1, 1, 1};
  };
  using TSampler = std::function<TSample(float x, float y)>;
  float XMin = 0, XMax = 0, XStep = 0.05f;
  float YMin = 0, YMax = 0, YStep = 0.05f;
  TSampler Sampler;
  // Sampled grid, row by row along Y; filled by Resample.
  int Columns = 0, Rows = 0;
  std::vector<TSample> Samples;
  // Calls Sampler once per grid point; at most a million points.
  void Resample();
};

// A light; Parallel lights shine from Direction (towards the light, like an
// OpenGL directional light position), omni lights from their position.
class TLightNode : public TSceneNode {
public:
  enum class TStyle { Parallel, Omni };
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::Light; }
  TStyle Style = TStyle::Parallel;
  QVector4D Ambient{0, 0, 0, 1};
  QVector4D Diffuse{1, 1, 1, 1};
  QVector4D Specular{0, 0, 0, 1};
  bool Shining = true;
};

// A perspective camera looking along Direction.
class TCameraNode : public TSceneNode {
public:
  using TSceneNode::TSceneNode;
  TKind Kind() const override { return TKind::Camera; }
  float DepthOfView = 100000;
  float FocalLength = 50;
  float NearPlaneBias = 1;
  // Parallel projection (true plans and elevations). Its scale is the one the
  // perspective view has at FocusDistance metres along the line of sight, so
  // switching keeps the framing; the view controller keeps it up to date.
  bool Orthographic = false;
  float FocusDistance = 10;
  // Turns the camera to look at target (absolute), with up as reference up.
  void PointTo(const QVector3D &target, const QVector3D &up);
  QMatrix4x4 ViewMatrix() const;
};
