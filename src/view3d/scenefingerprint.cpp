/*
 * Reduces what the built geometry depends on to one 64-bit digest, which the renderer compares
 * with that of its GPU buffers to decide on a rebuild. Take starts afresh, adds the materials,
 * then walks the tree depth first, parents before children. The same walk gathers the visible line
 * loops; their points and colours stay out of the digest because the renderer reads them every
 * frame. A new property that shapes the geometry must be fed in here too, or changing it leaves
 * the old picture.
 */
#include "view3d/scenefingerprint.h"
#include "view3d/materials.h"
#include "view3d/scenenode.h"
#include <QVector3D>
#include <QVector4D>
#include <cstring>

namespace {
// A fast 64-bit digest of the bytes added (a multiply-rotate mix per word).
class TDigest {
public:
  void Word(std::uint64_t w) {
    m_h ^= w * 0x9E3779B97F4A7C15ULL;
    m_h = ((m_h << 31) | (m_h >> 33)) * 0xC2B2AE3D27D4EB4FULL;
  }
  void Bytes(const void *data, std::size_t size) {
    const auto *p = static_cast<const unsigned char *>(data);
    // The size goes first, so data ending in zero bytes differs from shorter data padded with
    // zeros. 12 bytes give three words: 12, the first 8 bytes, and the last 4 padded.
    Word(size);
    for (; size >= 8; size -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    Word(tail);
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Word(bits);
  }
  void Vector(const QVector3D &v) {
    Float(v.x());
    Float(v.y());
    Float(v.z());
  }
  void Vector(const QVector4D &v) {
    Vector(v.toVector3D());
    Float(v.w());
  }
  void String(const QString &s) { Bytes(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar)); }
  std::uint64_t Value() const { return m_h; }

private:
  std::uint64_t m_h = 0x243F6A8885A308D3ULL;
};

void Placement(TDigest &d, const TSceneNode &n) {
  d.Vector(n.Position);
  d.Vector(n.Direction());
  d.Vector(n.Up());
}

void Walk(TDigest &d, const TSceneNode &n, std::vector<const TLinesNode *> &loops) {
  const auto kind = n.Kind();
  // A hidden node still adds this word, so hiding or showing it changes the digest.
  d.Word(static_cast<std::uint64_t>(kind) << 1 | (n.Visible ? 1 : 0));
  if (!n.Visible)
    return; // nothing under it is drawn
  switch (kind) {
  case TSceneNode::TKind::Box:
    Placement(d, n);
    d.String(n.Material);
    d.Vector(static_cast<const TBoxNode &>(n).Size);
    break;
  case TSceneNode::TKind::Cylinder: {
    const auto &c = static_cast<const TCylinderNode &>(n);
    Placement(d, n);
    d.String(n.Material);
    d.Float(c.TopRadius);
    d.Float(c.BottomRadius);
    d.Float(c.Height);
    break;
  }
  case TSceneNode::TKind::HeightField: {
    const auto &f = static_cast<const THeightFieldNode &>(n);
    Placement(d, n);
    for (float v : {f.XMin, f.XStep, f.YMin, f.YStep})
      d.Float(v);
    d.Word(static_cast<std::uint64_t>(f.Columns) << 32 | static_cast<std::uint32_t>(f.Rows));
    for (const THeightFieldNode::TSample &s : f.Samples) {
      d.Float(s.Height);
      d.Vector(s.Color);
    }
    break;
  }
  case TSceneNode::TKind::Light: {
    const auto &l = static_cast<const TLightNode &>(n);
    Placement(d, n);
    d.Word(static_cast<std::uint64_t>(l.Style) << 1 | (l.Shining ? 1 : 0));
    d.Vector(l.Ambient);
    d.Vector(l.Diffuse);
    break;
  }
  case TSceneNode::TKind::Lines: loops.push_back(&static_cast<const TLinesNode &>(n)); [[fallthrough]];
  case TSceneNode::TKind::Camera:
    // Their own placement shapes nothing built, only what hangs under them.
    if (n.ChildCount() > 0)
      Placement(d, n);
    break;
  case TSceneNode::TKind::Group: Placement(d, n); break;
  }
  // The child count fixes the tree's shape: without it, siblings A and B would give the same words
  // as B beneath A.
  d.Word(n.Children().size());
  for (const TSceneNode *c : n.Children())
    Walk(d, *c, loops);
}
} // namespace

void TSceneFingerprint::Take(const TSceneNode *root, const TMaterialLibrary *materials) {
  TDigest d;
  LineLoops.clear();
  // The addresses make an identical scene at another address count as changed.
  d.Word(reinterpret_cast<std::uintptr_t>(root));
  d.Word(reinterpret_cast<std::uintptr_t>(materials));
  if (materials)
    for (const auto &[name, m] : materials->All()) {
      d.String(name);
      d.Vector(m.Ambient);
      d.Vector(m.Diffuse);
      d.Vector(m.Emission);
      d.Word((m.Blended ? 1 : 0) | (m.HiddenLine ? 2 : 0));
    }
  if (root)
    Walk(d, *root, LineLoops);
  Digest = d.Value();
}
