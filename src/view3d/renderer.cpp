#include "view3d/renderer.h"
#include "view3d/materials.h"
#include "view3d/scenenode.h"
#include "view3d/viewmath.h"
#include <QOpenGLShaderProgram>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {
constexpr int CylinderSegments = 24;
constexpr int MaxLights = 8;
const QVector3D GlobalAmbient(0.2f, 0.2f, 0.2f);
const QVector4D VisibleEdge(0.12f, 0.12f, 0.16f, 1);
const QVector4D HiddenEdge(0.1f, 0.1f, 0.15f, 0.12f);

const char *FlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aEdge;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vEdge;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
  vEdge = aEdge;
}
)";

const char *FlatFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vEdge;
uniform int uUseColor;
uniform vec4 uColor;
uniform vec4 uEdgeColor;
out vec4 fragColor;
void main() {
  if (uUseColor != 0) {
    fragColor = uColor;
    return;
  }
  // Pixels to the nearest face border along U and V.
  vec2 pixels = min(vEdge, 1.0 - vEdge) / max(fwidth(vEdge), vec2(1e-6));
  if (min(pixels.x, pixels.y) < 1.25)
    fragColor = vec4(uEdgeColor.rgb, max(vColor.a, uEdgeColor.a));
  else
    fragColor = vColor;
}
)";

const char *LineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aDistance;
uniform mat4 uViewProj;
out float vDistance;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vDistance = aDistance;
}
)";

const char *LineFragment = R"(#version 330 core
in float vDistance;
uniform vec4 uColor;
uniform int uPattern;
out vec4 fragColor;
void main() {
  int bit = int(mod(vDistance, 16.0));
  if (((uPattern >> bit) & 1) == 0)
    discard;
  fragColor = uColor;
}
)";

std::unique_ptr<QOpenGLShaderProgram> Program(const char *vs, const char *fs, QString *error) {
  auto p = std::make_unique<QOpenGLShaderProgram>();
  if (!p->addShaderFromSourceCode(QOpenGLShader::Vertex, vs) ||
      !p->addShaderFromSourceCode(QOpenGLShader::Fragment, fs) || !p->link()) {
    if (error)
      *error = QStringLiteral("The 3D view's shaders could not be built: %1").arg(p->log());
    return nullptr;
  }
  return p;
}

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

struct TLight {
  QVector3D Vector; // towards the light (parallel) or its position (omni)
  bool Omni;
  QVector3D Diffuse;
};

unsigned char Byte(float f) {
  return static_cast<unsigned char>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
}

// Colours of a surface and the lights of the frame: the fixed lighting sum.
class TShader {
public:
  TShader(const std::vector<TLight> &lights, const QVector3D &ambientLight)
      : m_lights(lights), m_ambientLight(ambientLight) {}
  void Use(const QVector4D &ambient, const QVector4D &diffuse, const QVector4D &emission) {
    m_base = emission.toVector3D() + m_ambientLight * ambient.toVector3D();
    m_diffuse = diffuse.toVector3D();
    m_alpha = diffuse.w();
  }
  TFrameGeometry::TVertex Vertex(const QVector3D &p, const QVector3D &normal, float u = 0.5f,
                                 float v = 0.5f) const {
    QVector3D c = m_base;
    for (const TLight &l : m_lights) {
      const QVector3D to = l.Omni ? (l.Vector - p).normalized() : l.Vector;
      const float d = QVector3D::dotProduct(normal, to);
      if (d > 0)
        c += d * l.Diffuse * m_diffuse;
    }
    if (!m_edges)
      u = v = 0.5f;
    return {p.x(), p.y(), p.z(), Byte(c.x()), Byte(c.y()), Byte(c.z()), Byte(m_alpha), u, v};
  }
  // Whether the faces that follow show their edges.
  void SetEdges(bool on) { m_edges = on; }

private:
  const std::vector<TLight> &m_lights;
  QVector3D m_ambientLight, m_base, m_diffuse;
  float m_alpha = 1;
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

using TIndices = std::vector<unsigned>;
using TVertices = std::vector<TFrameGeometry::TVertex>;

// Whether a face of a closed solid turns its back to the eye (null: keep all).
bool FacesAway(const QVector3D *eye, const QVector3D &normal, const QVector3D &onFace) {
  return eye && QVector3D::dotProduct(normal, onFace - *eye) >= 0;
}

// eye, when given, leaves out the faces turned away from it (the solid is
// closed and opaque, so they cannot be seen).
void AddBox(TVertices &v, TIndices &tris, TIndices *edges, const TPlacement &at, const QVector3D &size,
            const TShader &shader, const QVector3D *eye) {
  const float h[3] = {size.x() / 2, size.y() / 2, size.z() / 2};
  QVector3D corner[8];
  for (int i = 0; i < 8; ++i)
    corner[i] = at.Point(i & 1 ? h[0] : -h[0], i & 2 ? h[1] : -h[1], i & 4 ? h[2] : -h[2]);
  for (int axis = 0; axis < 3; ++axis) {
    const int u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int fixed = side ? (1 << axis) : 0;
      float n[3] = {0, 0, 0};
      n[axis] = side ? 1.0f : -1.0f;
      const QVector3D normal = at.Vector(n[0], n[1], n[2]);
      if (FacesAway(eye, normal, corner[fixed]))
        continue;
      const auto base = static_cast<unsigned>(v.size());
      // Counter-clockwise seen from outside, so back faces can be culled.
      const int order[2][4] = {{fixed, fixed | w, fixed | u | w, fixed | u},
                               {fixed, fixed | u, fixed | u | w, fixed | w}};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 4; ++i)
        v.push_back(shader.Vertex(corner[order[side][i]], normal, uv[i][0], uv[i][1]));
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  if (!edges)
    return;
  const auto base = static_cast<unsigned>(v.size());
  for (const QVector3D &c : corner)
    v.push_back({c.x(), c.y(), c.z(), 0, 0, 0, 255, 0.5f, 0.5f});
  for (unsigned i = 0; i < 8; ++i)
    for (unsigned bit : {1u, 2u, 4u})
      if (!(i & bit))
        edges->insert(edges->end(), {base + i, base + (i | bit)});
}

void AddCylinder(TVertices &v, TIndices &tris, TIndices *edges, const TPlacement &at, float radius,
                 float height, const TShader &shader, const QVector3D *eye) {
  const auto &circle = Circle();
  const float y0 = -height / 2, y1 = height / 2;
  const auto side = static_cast<unsigned>(v.size());
  for (const auto &[c, s] : circle) {
    const QVector3D normal = at.Vector(c, 0, s);
    v.push_back(shader.Vertex(at.Point(radius * c, y0, radius * s), normal, 0.5f, 0));
    v.push_back(shader.Vertex(at.Point(radius * c, y1, radius * s), normal, 0.5f, 1));
  }
  for (unsigned i = 0; i < CylinderSegments; ++i) {
    const unsigned b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    tris.insert(tris.end(), {b0, t0, t1, b0, t1, b1});
    if (edges)
      edges->insert(edges->end(), {b0, b1, t0, t1});
  }
  for (float y : {y0, y1}) {
    const QVector3D normal = at.Vector(0, y > 0 ? 1.0f : -1.0f, 0);
    if (FacesAway(eye, normal, at.Point(0, y, 0)))
      continue;
    const auto centre = static_cast<unsigned>(v.size());
    v.push_back(shader.Vertex(at.Point(0, y, 0), normal)); // U from 0.5 at the centre to 1 at the rim
    for (const auto &[c, s] : circle)
      v.push_back(shader.Vertex(at.Point(radius * c, y, radius * s), normal, 1, 0.5f));
    for (unsigned i = 0; i < CylinderSegments; ++i)
      if (y > 0)
        tris.insert(tris.end(), {centre, centre + 2 + i, centre + 1 + i});
      else
        tris.insert(tris.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
}

void AddHeightField(TVertices &v, TIndices &tris, const TPlacement &at, const THeightFieldNode &f,
                    const std::vector<TLight> &lights) {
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
} // namespace

void TFrameGeometry::Build(const TFrameInput &frame) {
  Vertices.clear();
  Indices.clear();
  LineLoops.clear();
  if (!frame.Root)
    return;

  struct TObject {
    const TSceneNode *Node;
    QMatrix4x4 World;
    const TMaterial *Material;
  };
  std::vector<TObject> objects;
  std::vector<TLight> lights;
  QVector3D ambientLight = GlobalAmbient;
  struct TItem {
    const TSceneNode *Node;
    QMatrix4x4 Parent;
  };
  std::vector<TItem> stack{{frame.Root, QMatrix4x4()}};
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
      if (l->Shining && static_cast<int>(lights.size()) < MaxLights) {
        const bool omni = l->Style == TLightNode::TStyle::Omni;
        lights.push_back({omni ? world.map(QVector3D()) : world.mapVector(QVector3D(0, 0, 1)).normalized(),
                          omni, l->Diffuse.toVector3D()});
        ambientLight += l->Ambient.toVector3D();
      }
      break;
    }
    case TSceneNode::TKind::Lines:
      LineLoops.push_back({static_cast<const TLinesNode *>(node), world});
      objects.push_back({node, world, nullptr});
      break;
    case TSceneNode::TKind::HeightField: objects.push_back({node, world, nullptr}); break;
    case TSceneNode::TKind::Box:
    case TSceneNode::TKind::Cylinder: {
      const TMaterial *m = frame.Materials ? frame.Materials->Find(node->Material) : nullptr;
      if (m && m->Diffuse.w() > 0) // no material, or fully transparent: nothing to see
        objects.push_back({node, world, m});
      break;
    }
    default: break;
    }
  }

  const QVector3D eye = frame.Camera ? frame.Camera->AbsolutePosition() : QVector3D();
  TIndices opaque, surfaces, edges, blendTris, blendEdges;
  struct TBlended {
    float Distance;
    std::size_t TriFirst, TriCount, EdgeFirst, EdgeCount;
  };
  std::vector<TBlended> blended;
  Vertices.reserve(objects.size() * 32);
  opaque.reserve(objects.size() * 36);
  edges.reserve(objects.size() * 24);
  TShader shader(lights, ambientLight);
  for (const TObject &o : objects) {
    const TPlacement at(o.World);
    if (o.Node->Kind() == TSceneNode::TKind::HeightField) {
      AddHeightField(Vertices, surfaces, at, *static_cast<const THeightFieldNode *>(o.Node), lights);
      continue;
    }
    if (o.Node->Kind() == TSceneNode::TKind::Lines) {
      const auto *l = static_cast<const TLinesNode *>(o.Node);
      shader.Use(l->Color, l->Color, l->Color);
      shader.SetEdges(false);
      if (l->NodeSize > 0)
        for (const QVector3D &p : l->Nodes) {
          QMatrix4x4 cube = o.World;
          cube.translate(p);
          AddBox(Vertices, opaque, nullptr, TPlacement(cube), QVector3D(1, 1, 1) * l->NodeSize, shader,
                 nullptr);
        }
      continue;
    }
    const TMaterial &m = *o.Material;
    shader.Use(m.Ambient, m.Diffuse, m.Emission);
    shader.SetEdges(m.HiddenLine);
    TIndices &tris = m.Blended ? blendTris : opaque;
    TIndices *lines = m.HiddenLine ? (m.Blended ? &blendEdges : &edges) : nullptr;
    const std::size_t tri0 = tris.size(), edge0 = lines ? lines->size() : 0;
    const QVector3D *cullFrom =
        m.Blended || !frame.Camera ? nullptr : &eye; // see-through faces show their backs
    if (o.Node->Kind() == TSceneNode::TKind::Cylinder) {
      const auto *c = static_cast<const TCylinderNode *>(o.Node);
      const float r = std::max(c->TopRadius, c->BottomRadius);
      if (r > 0 && c->Height > 0)
        AddCylinder(Vertices, tris, lines, at, r, c->Height, shader, cullFrom);
    } else {
      const QVector3D size = static_cast<const TBoxNode *>(o.Node)->Size;
      if (size.x() > 0 && size.y() > 0 && size.z() > 0)
        AddBox(Vertices, tris, lines, at, size, shader, cullFrom);
    }
    if (m.Blended)
      blended.push_back({(o.World.map(QVector3D()) - eye).lengthSquared(), tri0, tris.size() - tri0, edge0,
                         lines ? lines->size() - edge0 : 0});
  }

  // Far first, so nearer translucent faces blend over farther ones.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const TBlended &a, const TBlended &b) { return a.Distance > b.Distance; });
  Indices.reserve(opaque.size() + surfaces.size() + edges.size() + blendTris.size() + blendEdges.size());
  const auto append = [this](const TIndices &from, std::size_t first, std::size_t count) {
    Indices.insert(Indices.end(), from.begin() + static_cast<std::ptrdiff_t>(first),
                   from.begin() + static_cast<std::ptrdiff_t>(first + count));
  };
  OpaqueFirst = 0;
  append(opaque, 0, opaque.size());
  OpaqueCount = opaque.size();
  SurfaceFirst = Indices.size();
  append(surfaces, 0, surfaces.size());
  SurfaceCount = surfaces.size();
  EdgeFirst = Indices.size();
  append(edges, 0, edges.size());
  EdgeCount = edges.size();
  BlendFirst = Indices.size();
  for (const TBlended &b : blended)
    append(blendTris, b.TriFirst, b.TriCount);
  BlendCount = blendTris.size();
  BlendEdgeFirst = Indices.size();
  for (const TBlended &b : blended)
    append(blendEdges, b.EdgeFirst, b.EdgeCount);
  BlendEdgeCount = blendEdges.size();
}

TSceneRenderer::TSceneRenderer() = default;
TSceneRenderer::~TSceneRenderer() = default;

bool TSceneRenderer::Initialize(QString *error) {
  initializeOpenGLFunctions();
  m_flat = Program(FlatVertex, FlatFragment, error);
  m_lines = m_flat ? Program(LineVertex, LineFragment, error) : nullptr;
  if (!m_flat || !m_lines)
    return false;
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glGenBuffers(1, &m_ibo);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  const GLsizei stride = sizeof(TFrameGeometry::TVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void *>(offsetof(TFrameGeometry::TVertex, R)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void *>(offsetof(TFrameGeometry::TVertex, U)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &m_lineVao);
  glGenBuffers(1, &m_lineVbo);
  m_ready = true;
  return true;
}

void TSceneRenderer::Release() {
  if (!m_ready)
    return;
  glDeleteVertexArrays(1, &m_vao);
  glDeleteBuffers(1, &m_vbo);
  glDeleteBuffers(1, &m_ibo);
  glDeleteVertexArrays(1, &m_lineVao);
  glDeleteBuffers(1, &m_lineVbo);
  m_flat.reset();
  m_lines.reset();
  m_ready = false;
}

void TSceneRenderer::Draw(unsigned mode, std::size_t first, std::size_t count) {
  if (count == 0)
    return;
  glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void *>(first * sizeof(unsigned)));
  ++m_drawCalls;
}

void TSceneRenderer::Render(const TFrameInput &frame) {
  m_drawCalls = 0;
  if (!m_ready || !frame.Root || !frame.Camera)
    return;
  TFrameGeometry &g = m_geometry;
  g.Build(frame);

  glViewport(0, 0, std::max(frame.Width, 1), std::max(frame.Height, 1));
  glClearColor(static_cast<float>(frame.Background.redF()), static_cast<float>(frame.Background.greenF()),
               static_cast<float>(frame.Background.blueF()), 1.0f);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  const QMatrix4x4 viewProj = ProjectionMatrix(*frame.Camera, frame.FieldOfView, frame.Width, frame.Height) *
                              frame.Camera->ViewMatrix();

  glBindVertexArray(m_vao);
  const std::size_t vbytes = g.Vertices.size() * sizeof(TFrameGeometry::TVertex);
  const std::size_t ibytes = g.Indices.size() * sizeof(unsigned);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  if (vbytes > m_vboCapacity) {
    m_vboCapacity = std::max(vbytes, 2 * m_vboCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (vbytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), g.Vertices.data());
  if (ibytes > m_iboCapacity) {
    m_iboCapacity = std::max(ibytes, 2 * m_iboCapacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iboCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (ibytes > 0)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), g.Indices.data());

  m_flat->bind();
  m_flat->setUniformValue("uViewProj", viewProj);
  m_flat->setUniformValue("uUseColor", 0);
  m_flat->setUniformValue("uEdgeColor", VisibleEdge);
  // Opaque faces, pushed back a little so the hidden edges behind them lose.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  // Opaque solids are closed: culling their back faces changes no pixel.
  glEnable(GL_CULL_FACE);
  Draw(GL_TRIANGLES, g.OpaqueFirst, g.OpaqueCount);
  glDisable(GL_CULL_FACE);
  Draw(GL_TRIANGLES, g.SurfaceFirst, g.SurfaceCount);

  // The hidden edges, faint (the visible ones were painted with the faces).
  glLineWidth(2.0f);
  m_flat->setUniformValue("uUseColor", 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  m_flat->setUniformValue("uColor", HiddenEdge);
  Draw(GL_LINES, g.EdgeFirst, g.EdgeCount);
  Draw(GL_LINES, g.BlendEdgeFirst, g.BlendEdgeCount);
  glDepthFunc(GL_LEQUAL);

  // Blended faces back to front without writing depth.
  m_flat->setUniformValue("uUseColor", 0);
  Draw(GL_TRIANGLES, g.BlendFirst, g.BlendCount);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);

  DrawLines(frame, viewProj);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void TSceneRenderer::DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj) {
  if (m_geometry.LineLoops.empty())
    return;
  m_lines->bind();
  m_lines->setUniformValue("uViewProj", viewProj);
  glBindVertexArray(m_lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  for (const auto &loop : m_geometry.LineLoops) {
    const auto &nodes = loop.Node->Nodes;
    if (nodes.size() < 2)
      continue;
    // Distances in pixels along the loop drive the stipple pattern.
    std::vector<float> data;
    float along = 0;
    QPointF previous;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const QVector3D w = loop.World.map(nodes[i]);
      const QVector4D clip = viewProj * QVector4D(w, 1);
      const float iw = std::fabs(clip.w()) > 1e-9f ? 1 / clip.w() : 0;
      const QPointF screen((clip.x() * iw + 1) * frame.Width / 2, (clip.y() * iw + 1) * frame.Height / 2);
      if (i > 0)
        along += static_cast<float>(std::hypot(screen.x() - previous.x(), screen.y() - previous.y()));
      previous = screen;
      data.insert(data.end(), {w.x(), w.y(), w.z(), along});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void *>(3 * sizeof(float)));
    m_lines->setUniformValue("uColor", loop.Node->Color);
    m_lines->setUniformValue("uPattern", static_cast<int>(loop.Node->StipplePattern));
    glLineWidth(std::max(1.0f, loop.Node->LineWidth));
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(nodes.size()));
    ++m_drawCalls;
  }
}
