/*
 * Keeps the scene tree's parent and child links consistent and turns each node's placement into
 * matrices. Linking goes through AppendChild and unlinking through DetachFromParent, so a node
 * stands in at most one child list. Orientation is held as two perpendicular unit vectors that the
 * setters re-derive together; LocalMatrix relies on this, and AbsoluteMatrix multiplies the local
 * frames up the parent chain. No matrix is cached, so a direct write to Position shows in the next
 * query.
 */
#include "view3d/scenenode.h"
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr float Tiny = 1e-6f;

// A unit vector perpendicular to v (v not null).
QVector3D AnyPerpendicular(const QVector3D &v) {
  // For a unit v the 0.9 test picks an axis well away from v, so the cross product cannot vanish:
  // (0, 0, 1) takes the X axis and gives (0, 1, 0).
  const QVector3D axis = std::fabs(v.x()) < 0.9f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
  return QVector3D::crossProduct(v, axis).normalized();
}

// The part of candidate perpendicular to unit axis, normalised; fallback when
// candidate is (nearly) parallel to it.
QVector3D Orthogonalised(const QVector3D &candidate, const QVector3D &axis, const QVector3D &fallback) {
  QVector3D v = candidate - QVector3D::dotProduct(candidate, axis) * axis;
  if (v.length() > 1e-4f)
    return v.normalized();
  v = fallback - QVector3D::dotProduct(fallback, axis) * axis;
  if (v.length() > 1e-4f)
    return v.normalized();
  return AnyPerpendicular(axis);
}
} // namespace

TSceneNode::TSceneNode(const QString &name) : Name(name) {}

// Children go first, while m_children still exists: an owned child's destructor erases itself from
// this list.
TSceneNode::~TSceneNode() {
  DeleteChildren();
  DetachFromParent();
}

void TSceneNode::AppendChild(TSceneNode *node, bool owned) {
  if (!node || node == this)
    return;
  // Must run before m_parent changes, as it searches the old parent's list. A node that is already
  // a child here moves to the end.
  node->DetachFromParent();
  node->m_parent = this;
  node->m_ownedByParent = owned;
  m_children.push_back(node);
}

void TSceneNode::DetachFromParent() {
  if (!m_parent)
    return;
  // From the back: children are mostly dropped last first (a list being
  // cleared, a scene being rebuilt), which keeps dropping many linear.
  auto &siblings = m_parent->m_children;
  // A reverse iterator's base() lies one past the element it refers to, so stepping on once before
  // base() gives the element itself to erase.
  if (const auto it = std::find(siblings.rbegin(), siblings.rend(), this); it != siblings.rend())
    siblings.erase(std::next(it).base());
  m_parent = nullptr;
}

// A null result does not tell the cases apart: it follows a move under a new parent, a refused
// cycle, and the release of a node owned elsewhere.
std::unique_ptr<TSceneNode> TSceneNode::Reparent(TSceneNode *newParent) {
  const bool owned = m_ownedByParent;
  if (newParent) {
    // A node must not become its own ancestor.
    for (TSceneNode *p = newParent; p; p = p->m_parent)
      if (p == this)
        return nullptr;
    newParent->AppendChild(this, owned);
    return nullptr;
  }
  DetachFromParent();
  m_ownedByParent = false;
  return owned ? std::unique_ptr<TSceneNode>(this) : nullptr;
}

void TSceneNode::DeleteChild(int i) {
  if (i < 0 || i >= ChildCount())
    return;
  TSceneNode *c = m_children[static_cast<std::size_t>(i)];
  if (c->m_ownedByParent)
    delete c; // its destructor leaves our list
  else
    c->DetachFromParent();
}

void TSceneNode::DeleteChildren() {
  // DeleteChild shortens the list by one whether it deletes or detaches, so the loop ends.
  while (!m_children.empty())
    DeleteChild(ChildCount() - 1);
}

int TSceneNode::IndexOfChild(const TSceneNode *node) const {
  for (std::size_t i = 0; i < m_children.size(); ++i)
    if (m_children[i] == node)
      return static_cast<int>(i);
  return -1;
}

// Direct children are compared before any subtree is entered, so a near match wins over a deeper
// one in an earlier branch.
TSceneNode *TSceneNode::FindChild(const QString &name, bool recursive) const {
  for (TSceneNode *c : m_children)
    if (c->Name == name)
      return c;
  if (recursive)
    for (TSceneNode *c : m_children)
      if (TSceneNode *f = c->FindChild(name, true))
        return f;
  return nullptr;
}

void TSceneNode::SetDirection(const QVector3D &d) {
  if (d.length() < Tiny)
    return;
  const QVector3D old = m_direction;
  m_direction = d.normalized();
  // The old direction steps in when the new one is parallel to up: from the default frame, turning
  // to (0, 1, 0) makes up (0, 0, 1).
  m_up = Orthogonalised(m_up, m_direction, old);
}

void TSceneNode::SetUp(const QVector3D &u) {
  if (u.length() < Tiny)
    return;
  const QVector3D old = m_up;
  m_up = u.normalized();
  m_direction = Orthogonalised(m_direction, m_up, old);
}

void TSceneNode::SetFrame(const QVector3D &direction, const QVector3D &upHint) {
  if (direction.length() < Tiny)
    return;
  m_direction = direction.normalized();
  m_up = Orthogonalised(upHint, m_direction, m_up);
}

void TSceneNode::Turn(float degrees) {
  QMatrix4x4 r;
  r.rotate(degrees, m_up);
  // Up is the axis and stays as it is; normalising keeps rounding from building up over many small
  // turns.
  m_direction = r.map(m_direction).normalized();
}

QMatrix4x4 TSceneNode::LocalMatrix() const {
  const QVector3D right = QVector3D::crossProduct(m_up, m_direction);
  QMatrix4x4 m;
  m.setColumn(0, QVector4D(right, 0));
  m.setColumn(1, QVector4D(m_up, 0));
  m.setColumn(2, QVector4D(m_direction, 0));
  m.setColumn(3, QVector4D(Position, 1));
  return m;
}

QMatrix4x4 TSceneNode::AbsoluteMatrix() const {
  QMatrix4x4 m = LocalMatrix();
  // Parents multiply on the left, so a point passes through the node's own frame first and the
  // root's last.
  for (const TSceneNode *p = m_parent; p; p = p->m_parent)
    m = p->LocalMatrix() * m;
  return m;
}

QVector3D TSceneNode::AbsolutePosition() const {
  return AbsoluteMatrix().map(QVector3D(0, 0, 0));
}

QVector3D TSceneNode::LocalToAbsolute(const QVector3D &p) const {
  return AbsoluteMatrix().map(p);
}

QVector3D TSceneNode::AbsoluteToLocal(const QVector3D &p) const {
  // The frame is rigid, so its inverse always exists.
  return AbsoluteMatrix().inverted().map(p);
}

bool TSceneNode::ShownInTree() const {
  for (const TSceneNode *n = this; n; n = n->m_parent)
    if (!n->Visible)
      return false;
  return true;
}

void THeightFieldNode::Resample() {
  Samples.clear();
  Columns = Rows = 0;
  // The negated comparisons also reject NaN; the grid then stays empty.
  if (!Sampler || !(XStep > 0) || !(YStep > 0) || !(XMax >= XMin) || !(YMax >= YMin))
    return;
  // Both edges count, so 0 to 1 in steps of 0.25 gives 5 columns. The 1e-6 saves the last one when
  // the division falls just short of a whole number.
  const double cols = std::floor((XMax - XMin) / XStep + 1e-6) + 1;
  const double rows = std::floor((YMax - YMin) / YStep + 1e-6) + 1;
  // Tested as doubles before the casts, so a tiny step cannot overflow int.
  if (!(cols * rows <= 1e6))
    return;
  Columns = static_cast<int>(cols);
  Rows = static_cast<int>(rows);
  Samples.reserve(static_cast<std::size_t>(Columns * Rows));
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c)
      Samples.push_back(Sampler(XMin + c * XStep, YMin + r * YStep));
}

void TCameraNode::PointTo(const QVector3D &target, const QVector3D &up) {
  QVector3D local = target;
  // Position and the frame are relative to the parent, so the target must be too.
  if (Parent())
    local = Parent()->AbsoluteToLocal(target);
  const QVector3D d = local - Position;
  if (d.length() < Tiny)
    return;
  SetFrame(d, up);
}

QMatrix4x4 TCameraNode::ViewMatrix() const {
  const QMatrix4x4 a = AbsoluteMatrix();
  const QVector3D eye = a.map(QVector3D(0, 0, 0));
  QMatrix4x4 v;
  v.lookAt(eye, eye + a.mapVector(QVector3D(0, 0, 1)), a.mapVector(QVector3D(0, 1, 0)));
  return v;
}
