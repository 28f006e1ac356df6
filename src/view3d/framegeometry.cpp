#include "view3d/framegeometry.h"
#include "view3d/boxoverlaps.h"
#include "view3d/materials.h"
#include "view3d/scenenode.h"
#include <QtMath>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>

namespace {
constexpr int CylinderSegments = 16;
constexpr int MaxLights = 8;
// Packages are drawn 0.3 mm apart in a scene measured in metres: closer than
// this, faces and edges count as lying against each other.
constexpr float OverlapTolerance = 0.0005f;
const QVector3D GlobalAmbient(0.2f, 0.2f, 0.2f);

using TVertex = TFrameGeometry::TVertex;
using TIndices = std::vector<unsigned>;
using TVertices = std::vector<TVertex>;

// A rigid placement as plain floats (column-major), fast to apply.
struct TPlacement {
  float M[16];
  explicit TPlacement(const QMatrix4x4 &m) { std::copy(m.constData(), m.constData() + 16, M); }
  QVector3D Point(float x, float y, float z) const {
    return {M[0] * x + M[4] * y + M[8] * z + M[12], M[1] * x + M[5] * y + M[9] * z + M[13],
            M[2] * x + M[6] * y + M[10] * z + M[14]};
  }
  QVector3D Vector(float x, float y, float z) const {
    return {M[0] * x + M[4] * y + M[8] * z, M[1] * x + M[5] * y + M[9] * z, M[2] * x + M[6] * y + M[10] * z};
  }
};

// Rounds half away from zero as std::lround does, without its library call
// (millions of times per build).
unsigned char Byte(float f) {
  const float v = std::clamp(f, 0.0f, 1.0f) * 255, whole = std::trunc(v);
  return static_cast<unsigned char>(whole + (v - whole >= 0.5f ? 1.0f : 0.0f));
}

// A lit colour as the vertex stores it.
struct TColour {
  unsigned char R, G, B, A;
};

// Colours of a surface and the lights of the scene: the fixed lighting sum.
class TShader {
public:
  TShader(const std::vector<TFrameLight> &lights, const QVector3D &ambientLight)
      : m_lights(lights), m_ambientLight(ambientLight),
        m_perFace(std::none_of(lights.begin(), lights.end(), [](const TFrameLight &l) { return l.Omni; })) {}
  void Use(const QVector4D &ambient, const QVector4D &diffuse, const QVector4D &emission) {
    m_base = emission.toVector3D() + m_ambientLight * ambient.toVector3D();
    m_diffuse = diffuse.toVector3D();
    m_alpha = diffuse.w();
  }
  // Whether one colour serves a whole flat face (no light has a position).
  bool PerFace() const { return m_perFace; }
  TColour Colour(const QVector3D &p, const QVector3D &normal) const {
    QVector3D c = m_base;
    for (const TFrameLight &l : m_lights) {
      const QVector3D to = l.Omni ? (l.Vector - p).normalized() : l.Vector;
      const float d = QVector3D::dotProduct(normal, to);
      if (d > 0)
        c += d * l.Diffuse * m_diffuse;
    }
    return {Byte(c.x()), Byte(c.y()), Byte(c.z()), Byte(m_alpha)};
  }
  // u, v in halves (0..2); 1 means no edge near.
  TVertex Vertex(const QVector3D &p, const TColour &c, unsigned char u = 1, unsigned char v = 1) const {
    if (!m_edges)
      u = v = 1;
    return {p.x(), p.y(), p.z(), c.R, c.G, c.B, c.A, u, v};
  }
  TVertex Vertex(const QVector3D &p, const QVector3D &normal, unsigned char u = 1,
                 unsigned char v = 1) const {
    return Vertex(p, Colour(p, normal), u, v);
  }
  // Whether the faces that follow show their edges.
  void SetEdges(bool on) { m_edges = on; }

private:
  const std::vector<TFrameLight> &m_lights;
  QVector3D m_ambientLight, m_base, m_diffuse;
  float m_alpha = 1;
  bool m_perFace;
  bool m_edges = false;
};

const std::array<std::pair<float, float>, CylinderSegments + 1> &Circle() {
  static const auto table = [] {
    std::array<std::pair<float, float>, CylinderSegments + 1> t{};
    for (int i = 0; i <= CylinderSegments; ++i) {
      const double a = 2 * M_PI * i / CylinderSegments;
      t[static_cast<std::size_t>(i)] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    return t;
  }();
  return table;
}

// Which world axis each of a box's own axes runs along, and whether reversed.
struct TBoxAxes {
  int World[3];
  bool Flip[3];
};

// False when the placement turns the box off the world axes.
bool AlignedAxes(const TPlacement &at, TBoxAxes &axes) {
  bool taken[3] = {false, false, false};
  for (int l = 0; l < 3; ++l) {
    const float *c = at.M + 4 * l;
    int w = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(c[k]) > std::fabs(c[w]))
        w = k;
    for (int k = 0; k < 3; ++k)
      if (k != w && std::fabs(c[k]) > 1e-6f * std::fabs(c[w]))
        return false;
    if (taken[w] || c[w] == 0)
      return false;
    taken[w] = true;
    axes.World[l] = w;
    axes.Flip[l] = c[w] < 0;
  }
  return true;
}

// What of a box is left out, in its own axes: faces by bit 2 * axis + side,
// edges by bit 4 * axis + 2 * a + b (a, b: the edge's side on axis + 1 and
// axis + 2).
struct TBoxOmit {
  std::uint8_t Faces = 0;
  std::uint16_t Edges = 0;
};

TBoxOmit LocalOmit(const TBoxAxes &axes, std::uint8_t worldFaces, std::uint16_t worldEdges) {
  TBoxOmit omit;
  for (int l = 0; l < 3; ++l) {
    const int w = axes.World[l];
    for (int side = 0; side < 2; ++side)
      if (worldFaces >> TBoxOverlaps::FaceBit(w, side ^ axes.Flip[l]) & 1)
        omit.Faces |= std::uint8_t(1u << (2 * l + side));
    const int l1 = (l + 1) % 3, l2 = (l + 2) % 3;
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        int side[3] = {0, 0, 0}; // by world axis
        side[axes.World[l1]] = a ^ axes.Flip[l1];
        side[axes.World[l2]] = b ^ axes.Flip[l2];
        if (worldEdges >> TBoxOverlaps::EdgeBit(w, side[(w + 1) % 3], side[(w + 2) % 3]) & 1)
          omit.Edges |= std::uint16_t(1u << (4 * l + 2 * a + b));
      }
  }
  return omit;
}

// All six faces, counter-clockwise seen from outside (the renderer culls the
// back ones), but those omitted; the edges, when asked for, join the faces'
// own corner vertices.
// A box along the world axes gives its faces to facing by the world direction
// they face (2 * axis + 1 towards +axis), with their plane, instead of to tris.
using TFacingFaces = std::array<std::vector<TFrameGeometry::TFacingFace>, 6>;
void AddBox(TVertices &v, TIndices &tris, TIndices *edges, const TPlacement &at, const QVector3D &size,
            const TShader &shader, TBoxOmit omit = {}, const TBoxAxes *axes = nullptr,
            TFacingFaces *facing = nullptr) {
  const float h[3] = {size.x() / 2, size.y() / 2, size.z() / 2};
  QVector3D corner[8];
  for (int i = 0; i < 8; ++i)
    corner[i] = at.Point(i & 1 ? h[0] : -h[0], i & 2 ? h[1] : -h[1], i & 4 ? h[2] : -h[2]);
  unsigned cornerVertex[8];
  for (int axis = 0; axis < 3; ++axis) {
    const int u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int fixed = side ? (1 << axis) : 0;
      float n[3] = {0, 0, 0};
      n[axis] = side ? 1.0f : -1.0f;
      const QVector3D normal = at.Vector(n[0], n[1], n[2]);
      const auto base = static_cast<unsigned>(v.size());
      const int order[2][4] = {{fixed, fixed | w, fixed | u | w, fixed | u},
                               {fixed, fixed | u, fixed | u | w, fixed | w}};
      const unsigned char uv[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
      const TColour faceColour = shader.PerFace() ? shader.Colour(corner[fixed], normal) : TColour{};
      for (int i = 0; i < 4; ++i) {
        const QVector3D &p = corner[order[side][i]];
        v.push_back(shader.PerFace() ? shader.Vertex(p, faceColour, uv[i][0], uv[i][1])
                                     : shader.Vertex(p, normal, uv[i][0], uv[i][1]));
        cornerVertex[order[side][i]] = base + static_cast<unsigned>(i);
      }
      if (omit.Faces >> (2 * axis + side) & 1)
        continue;
      if (facing && axes) {
        const int world = axes->World[axis];
        (*facing)[static_cast<std::size_t>(2 * world + (side ^ axes->Flip[axis]))].push_back(
            {corner[fixed][world], base, TFrameGeometry::TFacingFace::Quad});
      } else {
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
  }
  if (!edges)
    return;
  for (unsigned i = 0; i < 8; ++i)
    for (unsigned l = 0; l < 3; ++l) {
      const unsigned bit = 1u << l, a = i >> ((l + 1) % 3) & 1, b = i >> ((l + 2) % 3) & 1;
      if (!(i & bit) && !(omit.Edges >> (4 * l + 2 * a + b) & 1))
        edges->insert(edges->end(), {cornerVertex[i], cornerVertex[i | bit]});
    }
}

// A cylinder whose axis runs along a world axis gives its ends to facing.
void AddCylinder(TVertices &v, TIndices &tris, TIndices *edges, const TPlacement &at, float radius,
                 float height, const TShader &shader, const TBoxAxes *axes = nullptr,
                 TFacingFaces *facing = nullptr) {
  const auto &circle = Circle();
  const float y0 = -height / 2, y1 = height / 2;
  const auto side = static_cast<unsigned>(v.size());
  for (const auto &[c, s] : circle) {
    const QVector3D normal = at.Vector(c, 0, s);
    v.push_back(shader.Vertex(at.Point(radius * c, y0, radius * s), normal, 1, 0));
    v.push_back(shader.Vertex(at.Point(radius * c, y1, radius * s), normal, 1, 2));
  }
  for (unsigned i = 0; i < CylinderSegments; ++i) {
    const unsigned b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    tris.insert(tris.end(), {b0, t0, t1, b0, t1, b1});
    if (edges)
      edges->insert(edges->end(), {b0, b1, t0, t1});
  }
  for (float y : {y0, y1}) {
    const QVector3D normal = at.Vector(0, y > 0 ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<unsigned>(v.size());
    const QVector3D middle = at.Point(0, y, 0);
    v.push_back(shader.Vertex(middle, normal)); // U from 1 at the centre to 2 at the rim
    for (const auto &[c, s] : circle)
      v.push_back(shader.Vertex(at.Point(radius * c, y, radius * s), normal, 2, 1));
    const auto shape = y > 0 ? TFrameGeometry::TFacingFace::TopEnd : TFrameGeometry::TFacingFace::BottomEnd;
    if (facing && axes) {
      const int world = axes->World[1];
      (*facing)[static_cast<std::size_t>(2 * world + ((y > 0) ^ axes->Flip[1]))].push_back(
          {middle[world], centre, shape});
    } else {
      TFrameGeometry::TFacingFace{0, centre, shape}.AddIndices(tris);
    }
  }
}

void AddHeightField(TVertices &v, TIndices &tris, const TPlacement &at, const THeightFieldNode &f,
                    const std::vector<TFrameLight> &lights) {
  const int cols = f.Columns, rows = f.Rows;
  if (cols < 2 || rows < 2 ||
      f.Samples.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows))
    return;
  const auto sample = [&](int c, int r) -> const THeightFieldNode::TSample & {
    return f
        .Samples[static_cast<std::size_t>(std::clamp(r, 0, rows - 1) * cols + std::clamp(c, 0, cols - 1))];
  };
  const auto base = static_cast<unsigned>(v.size());
  TShader shader(lights, GlobalAmbient);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const THeightFieldNode::TSample &s = sample(c, r);
      // Normal from the neighbours' heights, in the field's frame, turned to face its -direction side.
      const float dx = (sample(c + 1, r).Height - sample(c - 1, r).Height) / (2 * f.XStep);
      const float dy = (sample(c, r + 1).Height - sample(c, r - 1).Height) / (2 * f.YStep);
      const QVector3D normal = at.Vector(dx, dy, -1).normalized();
      shader.Use(s.Color, s.Color, {0, 0, 0, 1}); // the sample colour drives ambient and diffuse
      v.push_back(shader.Vertex(at.Point(f.XMin + c * f.XStep, f.YMin + r * f.YStep, s.Height), normal));
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      const unsigned i = base + static_cast<unsigned>(r * cols + c), right = i + 1,
                     up = i + static_cast<unsigned>(cols), diagonal = up + 1;
      tris.insert(tris.end(), {i, right, diagonal, i, diagonal, up});
    }
}

// What one object adds: vertices, triangle indices and edge indices.
struct TCounts {
  std::size_t Vertices = 0, Triangles = 0, Edges = 0;
};

TCounts CountsOf(const TSceneNode &node) {
  switch (node.Kind()) {
  case TSceneNode::TKind::Box: return {24, 36, 24};
  case TSceneNode::TKind::Cylinder:
    return {2 * (CylinderSegments + 1) + 2 * (CylinderSegments + 2), 12 * CylinderSegments,
            4 * CylinderSegments};
  case TSceneNode::TKind::HeightField: {
    const auto &f = static_cast<const THeightFieldNode &>(node);
    const std::size_t cols = static_cast<std::size_t>(std::max(f.Columns, 0)),
                      rows = static_cast<std::size_t>(std::max(f.Rows, 0));
    return {cols * rows, cols > 1 && rows > 1 ? 6 * (cols - 1) * (rows - 1) : 0, 0};
  }
  default: return {};
  }
}

// Whether the box Lo..Hi lies wholly beyond one side of the view volume
// (zoomed into one container of a large load, most runs do).
bool OutsideView(const QMatrix4x4 &viewProj, const QVector3D &lo, const QVector3D &hi) {
  QVector4D corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] =
        viewProj * QVector4D(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z(), 1);
  // Clip space: inside is -w <= x, y, z <= w.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f})
      if (std::all_of(std::begin(corners), std::end(corners),
                      [&](const QVector4D &c) { return sign * c[axis] > c.w(); }))
        return true;
  return false;
}

// A box's or drum's size in its own axes.
QVector3D LocalSize(const TSceneNode &node) {
  if (node.Kind() == TSceneNode::TKind::Cylinder) {
    const auto &c = static_cast<const TCylinderNode &>(node);
    const float d = 2 * std::max(c.TopRadius, c.BottomRadius);
    return {d, c.Height, d};
  }
  return static_cast<const TBoxNode &>(node).Size;
}

void Append(TIndices &to, const TIndices &from) {
  to.insert(to.end(), from.begin(), from.end());
}
} // namespace

struct TFrameGeometry::TScratch {
  std::vector<TObject> Objects;
  std::vector<TAlignedBox> Aligned;
  std::vector<TBoxAxes> Axes; // of each aligned box
  std::vector<std::size_t> AlignedAt;
  TFacingFaces Facing;
  TBoxOverlapFinder Overlaps;
};

TFrameGeometry::TFrameGeometry() : m_scratch(std::make_unique<TScratch>()) {}
TFrameGeometry::~TFrameGeometry() = default;
TFrameGeometry::TFrameGeometry(TFrameGeometry &&) noexcept = default;
TFrameGeometry &TFrameGeometry::operator=(TFrameGeometry &&) noexcept = default;

void TFrameGeometry::Build(const TFrameInput &frame) {
  Vertices.clear();
  Indices.clear();
  Lights.clear();
  m_blended.clear();
  AmbientLight = GlobalAmbient;
  for (TFacing &f : Facing)
    f = {};
  EdgeRuns.clear();
  OpaqueFirst = OpaqueCount = FacingFirst = SurfaceFirst = SurfaceCount = EdgeFirst = EdgeCount = 0;
  BlendFirst = BlendCount = BlendEdgeFirst = BlendEdgeCount = 0;
  if (!frame.Root)
    return;

  TScratch &scratch = *m_scratch;
  std::vector<TObject> &objects = scratch.Objects;
  objects.clear();
  struct TItem {
    const TSceneNode *Node;
    QMatrix4x4 Parent;
  };
  std::vector<TItem> stack{{frame.Root, QMatrix4x4()}};
  // Neighbouring packages mostly share a material: look its name up once.
  const QString *lastName = nullptr;
  const TMaterial *lastMaterial = nullptr;
  while (!stack.empty()) {
    const TItem item = stack.back();
    stack.pop_back();
    const TSceneNode *node = item.Node;
    if (!node || !node->Visible)
      continue;
    const QMatrix4x4 world = item.Parent * node->LocalMatrix();
    for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it)
      stack.push_back({*it, world});
    switch (node->Kind()) {
    case TSceneNode::TKind::Light: {
      const auto *l = static_cast<const TLightNode *>(node);
      if (l->Shining && static_cast<int>(Lights.size()) < MaxLights) {
        const bool omni = l->Style == TLightNode::TStyle::Omni;
        Lights.push_back({omni ? world.map(QVector3D()) : world.mapVector(QVector3D(0, 0, 1)).normalized(),
                          omni, l->Diffuse.toVector3D()});
        AmbientLight += l->Ambient.toVector3D();
      }
      break;
    }
    case TSceneNode::TKind::HeightField: objects.push_back({node, world, nullptr}); break;
    case TSceneNode::TKind::Box:
    case TSceneNode::TKind::Cylinder: {
      if (!lastName || *lastName != node->Material) {
        lastName = &node->Material;
        lastMaterial = frame.Materials ? frame.Materials->Find(node->Material) : nullptr;
      }
      const TMaterial *m = lastMaterial;
      if (m && m->Diffuse.w() > 0) // no material, or fully transparent: nothing to see
        objects.push_back({node, world, m});
      break;
    }
    default: break; // line loops change often (the rubber band): drawn per frame
    }
  }

  // Opaque triangles go straight to Indices; the other ranges follow them.
  // Every buffer is sized once: at 100,000 packages they hold hundreds of
  // megabytes, and growing them copies and touches fresh pages again and again.
  TIndices surfaces, edges, blendTris, blendEdges;
  TCounts opaque, surface, blended;
  for (const TObject &o : objects) {
    const TCounts c = CountsOf(*o.Node);
    TCounts &to = !o.Material ? surface : o.Material->Blended ? blended : opaque;
    to.Vertices += c.Vertices;
    to.Triangles += c.Triangles;
    to.Edges += o.Material && o.Material->HiddenLine ? c.Edges : 0;
  }
  Vertices.reserve(opaque.Vertices + surface.Vertices + blended.Vertices);
  Indices.reserve(opaque.Triangles + surface.Triangles + opaque.Edges + blended.Triangles + blended.Edges);
  surfaces.reserve(surface.Triangles);
  edges.reserve(opaque.Edges);
  blendTris.reserve(blended.Triangles);
  blendEdges.reserve(blended.Edges);
  // Opaque boxes along the world axes, for what they hide of each other.
  std::vector<TAlignedBox> &aligned = scratch.Aligned;
  std::vector<TBoxAxes> &alignedAxes = scratch.Axes;
  std::vector<std::size_t> &alignedAt = scratch.AlignedAt; // by object
  aligned.clear();
  alignedAxes.clear();
  alignedAt.assign(objects.size(), SIZE_MAX);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const TObject &o = objects[i];
    if (o.Node->Kind() != TSceneNode::TKind::Box || o.Material->Blended)
      continue;
    const TPlacement at(o.World);
    TBoxAxes axes;
    if (!AlignedAxes(at, axes))
      continue;
    const QVector3D size = static_cast<const TBoxNode *>(o.Node)->Size, centre = at.Point(0, 0, 0);
    TAlignedBox box;
    for (int l = 0; l < 3; ++l) {
      const int w = axes.World[l];
      const float half = std::fabs(at.M[4 * l + w]) * size[l] / 2;
      box.Lo[static_cast<std::size_t>(w)] = centre[w] - half;
      box.Hi[static_cast<std::size_t>(w)] = centre[w] + half;
    }
    box.Edges = o.Material->HiddenLine;
    alignedAt[i] = aligned.size();
    aligned.push_back(box);
    alignedAxes.push_back(axes);
  }
  const TBoxOverlaps &overlaps = scratch.Overlaps.Find(aligned, OverlapTolerance);

  TFacingFaces &facing = scratch.Facing;
  for (std::vector<TFacingFace> &faces : facing)
    faces.clear();
  TShader shader(Lights, AmbientLight);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const TObject &o = objects[i];
    const TPlacement at(o.World);
    if (o.Node->Kind() == TSceneNode::TKind::HeightField) {
      AddHeightField(Vertices, surfaces, at, *static_cast<const THeightFieldNode *>(o.Node), Lights);
      continue;
    }
    const TMaterial &m = *o.Material;
    shader.Use(m.Ambient, m.Diffuse, m.Emission);
    shader.SetEdges(m.HiddenLine);
    TIndices &tris = m.Blended ? blendTris : Indices;
    TIndices *lines = m.HiddenLine ? (m.Blended ? &blendEdges : &edges) : nullptr;
    const std::size_t tri0 = tris.size(), edge0 = lines ? lines->size() : 0;
    if (o.Node->Kind() == TSceneNode::TKind::Cylinder) {
      const auto *c = static_cast<const TCylinderNode *>(o.Node);
      const float r = std::max(c->TopRadius, c->BottomRadius);
      TBoxAxes axes;
      if (r > 0 && c->Height > 0)
        AddCylinder(Vertices, tris, lines, at, r, c->Height, shader, &axes,
                    !m.Blended && AlignedAxes(at, axes) ? &facing : nullptr);
    } else {
      const QVector3D size = static_cast<const TBoxNode *>(o.Node)->Size;
      if (size.x() > 0 && size.y() > 0 && size.z() > 0) {
        const std::size_t index = alignedAt[i];
        if (index == SIZE_MAX) {
          AddBox(Vertices, tris, lines, at, size, shader);
        } else {
          const TBoxAxes &axes = alignedAxes[index];
          AddBox(Vertices, tris, lines, at, size, shader,
                 LocalOmit(axes, overlaps.HiddenFaces[index], overlaps.DuplicateEdges[index]), &axes,
                 &facing);
        }
      }
    }
    if (m.Blended)
      m_blended.push_back(
          {o.World.map(QVector3D()), tri0, tris.size() - tri0, edge0, lines ? lines->size() - edge0 : 0});
    else if (lines && lines->size() > edge0)
      AddToEdgeRun(o.World, LocalSize(*o.Node), edge0, lines->size() - edge0);
  }

  // The faces along the axes after the other opaque triangles, by direction
  // and then plane, so the faces a camera sees form one run per direction.
  FacingFirst = Indices.size();
  for (std::size_t d = 0; d < facing.size(); ++d) {
    std::vector<TFacingFace> &faces = facing[d];
    // Nearest first for an eye in front of them, where the depth test then
    // spares the hidden ones most work: those facing +axis by falling plane.
    if (d % 2)
      std::sort(faces.begin(), faces.end(),
                [](const TFacingFace &a, const TFacingFace &b) { return a.Plane > b.Plane; });
    else
      std::sort(faces.begin(), faces.end(),
                [](const TFacingFace &a, const TFacingFace &b) { return a.Plane < b.Plane; });
    TFacing &to = Facing[d];
    to.Planes.resize(faces.size());
    to.Starts.resize(faces.size() + 1);
    for (std::size_t f = 0; f < faces.size(); ++f) {
      to.Planes[f] = faces[f].Plane;
      to.Starts[f] = Indices.size();
      faces[f].AddIndices(Indices);
    }
    to.Starts[faces.size()] = Indices.size();
  }
  OpaqueCount = Indices.size();
  SurfaceFirst = Indices.size();
  Append(Indices, surfaces);
  SurfaceCount = surfaces.size();
  EdgeFirst = Indices.size();
  for (TEdgeRun &r : EdgeRuns)
    r.First += EdgeFirst;
  Append(Indices, edges);
  EdgeCount = edges.size();
  BlendFirst = Indices.size();
  Append(Indices, blendTris);
  BlendCount = blendTris.size();
  BlendEdgeFirst = Indices.size();
  Append(Indices, blendEdges);
  BlendEdgeCount = blendEdges.size();
  for (TBlended &b : m_blended) {
    b.TriFirst += BlendFirst;
    b.EdgeFirst += BlendEdgeFirst;
  }
}

void TFrameGeometry::AddToEdgeRun(const QMatrix4x4 &world, const QVector3D &size, std::size_t first,
                                  std::size_t count) {
  constexpr int RunLength = 128; // objects, neighbours in the scene's order
  if (EdgeRuns.empty() || m_runObjects == RunLength) {
    EdgeRuns.push_back({first, 0, QVector3D(1, 1, 1) * FLT_MAX, QVector3D(1, 1, 1) * -FLT_MAX, 0});
    m_runObjects = 0;
  }
  TEdgeRun &run = EdgeRuns.back();
  run.Count = first + count - run.First;
  ++m_runObjects;
  run.Side = std::max(run.Side, std::min({size.x(), size.y(), size.z()}));
  const TPlacement at(world);
  for (int i = 0; i < 8; ++i) {
    const QVector3D p = at.Point(i & 1 ? size.x() / 2 : -size.x() / 2, i & 2 ? size.y() / 2 : -size.y() / 2,
                                 i & 4 ? size.z() / 2 : -size.z() / 2);
    for (int a = 0; a < 3; ++a) {
      run.Lo[a] = std::min(run.Lo[a], p[a]);
      run.Hi[a] = std::max(run.Hi[a], p[a]);
    }
  }
}

void TFrameGeometry::EdgeRanges(const QMatrix4x4 &view, const QMatrix4x4 &projection, int height,
                                float minPixels,
                                std::vector<std::pair<std::size_t, std::size_t>> &ranges) const {
  ranges.clear();
  const QVector3D eye = view.inverted().map(QVector3D());
  const QMatrix4x4 viewProj = projection * view;
  for (const TEdgeRun &r : EdgeRuns) {
    if (OutsideView(viewProj, r.Lo, r.Hi))
      continue;
    // The run's side at its point nearest the eye, where it shows largest.
    const QVector3D nearest(std::clamp(eye.x(), r.Lo.x(), r.Hi.x()), std::clamp(eye.y(), r.Lo.y(), r.Hi.y()),
                            std::clamp(eye.z(), r.Lo.z(), r.Hi.z()));
    const float w = (projection * QVector4D(view.map(nearest), 1)).w();
    const bool small = w > 0 && r.Side * projection(1, 1) * float(height) / 2 / w < minPixels;
    if (small)
      continue;
    if (!ranges.empty() && ranges.back().first + ranges.back().second == r.First)
      ranges.back().second += r.Count;
    else
      ranges.emplace_back(r.First, r.Count);
  }
}

void TFrameGeometry::TFacingFace::AddIndices(std::vector<unsigned> &to) const {
  if (Shape == Quad) {
    to.insert(to.end(), {Base, Base + 1, Base + 2, Base, Base + 2, Base + 3});
    return;
  }
  for (unsigned i = 0; i < CylinderSegments; ++i) // a fan about the end's centre
    if (Shape == TopEnd)
      to.insert(to.end(), {Base, Base + 2 + i, Base + 1 + i});
    else
      to.insert(to.end(), {Base, Base + 1 + i, Base + 2 + i});
}

void TFrameGeometry::FrontRanges(const QVector3D &eye, const QVector3D &view, bool parallel,
                                 std::vector<std::pair<std::size_t, std::size_t>> &ranges) const {
  ranges.clear();
  const auto add = [&ranges](std::size_t first, std::size_t count) {
    if (count == 0)
      return;
    if (!ranges.empty() && ranges.back().first + ranges.back().second == first)
      ranges.back().second += count;
    else
      ranges.emplace_back(first, count);
  };
  // The faces that are not along the axes come first; the GPU culls them.
  add(OpaqueFirst, FacingFirst - OpaqueFirst);
  // A margin keeps faces nearly edge-on: the GPU's culling decides those.
  constexpr float Margin = 1e-4f;
  for (std::size_t d = 0; d < Facing.size(); ++d) {
    const TFacing &f = Facing[d];
    const int axis = static_cast<int>(d / 2);
    const bool towardsPlus = d % 2;
    const std::size_t n = f.Planes.size();
    std::size_t from = 0, to = n;
    if (parallel) {
      if ((towardsPlus ? view[axis] : -view[axis]) > Margin)
        to = 0;               // turned away, all of them
    } else if (towardsPlus) { // planes falling: those below the eye
      from = static_cast<std::size_t>(
          std::upper_bound(f.Planes.begin(), f.Planes.end(), eye[axis] + Margin, std::greater<float>()) -
          f.Planes.begin());
    } else { // planes rising: those above the eye
      from = static_cast<std::size_t>(std::lower_bound(f.Planes.begin(), f.Planes.end(), eye[axis] - Margin) -
                                      f.Planes.begin());
    }
    if (from < to)
      add(f.Starts[from], f.Starts[to] - f.Starts[from]);
  }
}

void TFrameGeometry::SortBlended(const QVector3D &eye, std::vector<unsigned> &indices) const {
  indices.clear();
  if (m_blended.empty())
    return;
  std::vector<std::pair<float, std::size_t>> order(m_blended.size());
  for (std::size_t i = 0; i < m_blended.size(); ++i)
    order[i] = {(m_blended[i].Centre - eye).lengthSquared(), i};
  // Far first; equally far ones keep their scene order.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto &a, const auto &b) { return a.first > b.first; });
  indices.reserve(BlendCount + BlendEdgeCount);
  const auto append = [&](std::size_t first, std::size_t count) {
    const auto from = Indices.begin() + static_cast<std::ptrdiff_t>(first);
    indices.insert(indices.end(), from, from + static_cast<std::ptrdiff_t>(count));
  };
  for (const auto &[distance, i] : order)
    append(m_blended[i].TriFirst, m_blended[i].TriCount);
  for (const auto &[distance, i] : order)
    append(m_blended[i].EdgeFirst, m_blended[i].EdgeCount);
}

void TFrameGeometry::AddLineNodes(const TLinesNode &loop, const QMatrix4x4 &at,
                                  std::vector<TVertex> &vertices, std::vector<unsigned> &triangles) const {
  if (!(loop.NodeSize > 0))
    return;
  TShader shader(Lights, AmbientLight);
  shader.Use(loop.Color, loop.Color, loop.Color);
  for (const QVector3D &p : loop.Nodes) {
    QMatrix4x4 cube = at;
    cube.translate(p);
    AddBox(vertices, triangles, nullptr, TPlacement(cube), QVector3D(1, 1, 1) * loop.NodeSize, shader);
  }
}
