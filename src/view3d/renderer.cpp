#include "renderer.h"
#include "materials.h"
#include "scenenode.h"
#include "viewmath.h"
#include <QOpenGLShaderProgram>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
constexpr int FloatsPerInstance = 32; // matrix 16, scale 4, ambient 4, diffuse 4, emission 4
constexpr int CylinderSegments = 24;
constexpr int MaxLights = 8;
const QVector4D GlobalAmbient(0.2f, 0.2f, 0.2f, 1);
const QVector4D VisibleEdge(0.12f, 0.12f, 0.16f, 1);
const QVector4D HiddenEdge(0.25f, 0.25f, 0.3f, 0.18f);

const char *LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iScale;
layout(location = 7) in vec4 iAmbient;
layout(location = 8) in vec4 iDiffuse;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vAmbient;
out vec4 vDiffuse;
out vec4 vEmission;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos * iScale.xyz, 1.0);
  gl_Position = uViewProj * w;
  vWorld = w.xyz;
  vNormal = mat3(m) * (aNormal / max(abs(iScale.xyz), vec3(1e-6)));
  vAmbient = iAmbient;
  vDiffuse = iDiffuse;
  vEmission = iEmission;
}
)";

const char *LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vAmbient;
in vec4 vDiffuse;
in vec4 vEmission;
uniform int uFlat;
uniform vec4 uColor;
uniform int uLightCount;
uniform vec3 uLightVector[8];
uniform int uLightOmni[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uGlobalAmbient;
out vec4 fragColor;
void main() {
  if (uFlat != 0) {
    fragColor = uColor;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing)
    n = -n;
  vec3 c = vEmission.rgb + uGlobalAmbient.rgb * vAmbient.rgb;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = uLightOmni[i] != 0 ? normalize(uLightVector[i] - vWorld) : normalize(uLightVector[i]);
    c += uLightAmbient[i].rgb * vAmbient.rgb + uLightDiffuse[i].rgb * vDiffuse.rgb * max(dot(n, l), 0.0);
  }
  fragColor = vec4(min(c, vec3(1.0)), vDiffuse.a);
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

void Push(std::vector<float> &v, const QVector3D &p, const QVector3D &n) {
  v.insert(v.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z()});
}

std::vector<float> BoxFaces() {
  std::vector<float> v;
  for (int axis = 0; axis < 3; ++axis)
    for (int side : {-1, 1}) {
      QVector3D n;
      n[axis] = static_cast<float>(side);
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      QVector3D q[4];
      const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (int i = 0; i < 4; ++i) {
        q[i][axis] = 0.5f * static_cast<float>(side);
        q[i][u] = corners[i][0];
        q[i][w] = corners[i][1] * static_cast<float>(side); // keeps the winding outward
      }
      for (int i : {0, 1, 2, 0, 2, 3})
        Push(v, q[i], n);
    }
  return v;
}

std::vector<float> BoxEdges() {
  std::vector<float> v;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (float a : {-0.5f, 0.5f})
      for (float b : {-0.5f, 0.5f}) {
        QVector3D p, q;
        p[axis] = -0.5f;
        q[axis] = 0.5f;
        p[u] = q[u] = a;
        p[w] = q[w] = b;
        Push(v, p, {});
        Push(v, q, {});
      }
  }
  return v;
}

QVector3D Rim(int i, float y) {
  const float a = 2 * float(M_PI) * static_cast<float>(i) / CylinderSegments;
  return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

std::vector<float> CylinderFaces() {
  std::vector<float> v;
  for (int i = 0; i < CylinderSegments; ++i) {
    const QVector3D b0 = Rim(i, -0.5f), b1 = Rim(i + 1, -0.5f), t0 = Rim(i, 0.5f), t1 = Rim(i + 1, 0.5f);
    const QVector3D n0(b0.x(), 0, b0.z()), n1(b1.x(), 0, b1.z());
    Push(v, b0, n0); Push(v, t1, n1); Push(v, b1, n1);
    Push(v, b0, n0); Push(v, t0, n0); Push(v, t1, n1);
    Push(v, {0, 0.5f, 0}, {0, 1, 0}); Push(v, t1, {0, 1, 0}); Push(v, t0, {0, 1, 0});
    Push(v, {0, -0.5f, 0}, {0, -1, 0}); Push(v, b0, {0, -1, 0}); Push(v, b1, {0, -1, 0});
  }
  return v;
}

std::vector<float> CylinderEdges() {
  std::vector<float> v;
  for (float y : {-0.5f, 0.5f})
    for (int i = 0; i < CylinderSegments; ++i) {
      Push(v, Rim(i, y), {});
      Push(v, Rim(i + 1, y), {});
    }
  return v;
}

void PutInstance(std::vector<float> &out, const QMatrix4x4 &world, const QVector3D &scale, const QVector4D &ambient,
                 const QVector4D &diffuse, const QVector4D &emission) {
  const float *m = world.constData();
  out.insert(out.end(), m, m + 16);
  for (const QVector4D &v : {QVector4D(scale, 1), ambient, diffuse, emission})
    out.insert(out.end(), {v.x(), v.y(), v.z(), v.w()});
}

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
} // namespace

TSceneRenderer::TSceneRenderer() = default;
TSceneRenderer::~TSceneRenderer() = default;

bool TSceneRenderer::Initialize(QString *error) {
  initializeOpenGLFunctions();
  m_lit = Program(LitVertex, LitFragment, error);
  m_lines = m_lit ? Program(LineVertex, LineFragment, error) : nullptr;
  if (!m_lit || !m_lines)
    return false;
  glGenBuffers(1, &m_instanceVbo);
  MakeMesh(m_boxFaces, BoxFaces(), GL_TRIANGLES);
  MakeMesh(m_boxEdges, BoxEdges(), GL_LINES);
  MakeMesh(m_cylFaces, CylinderFaces(), GL_TRIANGLES);
  MakeMesh(m_cylEdges, CylinderEdges(), GL_LINES);
  glGenVertexArrays(1, &m_lineVao);
  glGenBuffers(1, &m_lineVbo);
  glGenVertexArrays(1, &m_fieldVao);
  glGenBuffers(1, &m_fieldVbo);
  m_ready = true;
  return true;
}

void TSceneRenderer::Release() {
  if (!m_ready)
    return;
  for (TMesh *m : {&m_boxFaces, &m_boxEdges, &m_cylFaces, &m_cylEdges}) {
    glDeleteVertexArrays(1, &m->Vao);
    glDeleteBuffers(1, &m->Vbo);
  }
  glDeleteBuffers(1, &m_instanceVbo);
  glDeleteVertexArrays(1, &m_lineVao);
  glDeleteBuffers(1, &m_lineVbo);
  glDeleteVertexArrays(1, &m_fieldVao);
  glDeleteBuffers(1, &m_fieldVbo);
  m_lit.reset();
  m_lines.reset();
  m_ready = false;
}

void TSceneRenderer::MakeMesh(TMesh &mesh, const std::vector<float> &data, unsigned mode) {
  glGenVertexArrays(1, &mesh.Vao);
  glGenBuffers(1, &mesh.Vbo);
  glBindVertexArray(mesh.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void *>(3 * sizeof(float)));
  for (GLuint a = 2; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  mesh.Count = static_cast<int>(data.size() / 6);
  mesh.Mode = mode;
}

void TSceneRenderer::BindInstances(const TMesh &mesh, std::size_t firstInstance) {
  glBindVertexArray(mesh.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
  const std::size_t base = firstInstance * FloatsPerInstance * sizeof(float);
  for (GLuint a = 2; a <= 9; ++a)
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, FloatsPerInstance * sizeof(float),
                          reinterpret_cast<void *>(base + (a - 2) * 4 * sizeof(float)));
}

void TSceneRenderer::DrawRun(const TMesh &mesh, std::size_t first, std::size_t count) {
  if (count == 0)
    return;
  BindInstances(mesh, first);
  glDrawArraysInstanced(mesh.Mode, 0, mesh.Count, static_cast<GLsizei>(count));
  ++m_drawCalls;
}

void TSceneRenderer::Collect(const TFrameInput &frame) {
  std::vector<float> edgeBoxes, plainBoxes, edgeCyls, plainCyls;
  struct TBlended {
    float Distance;
    bool Cylinder, Edges;
    std::vector<float> Data;
  };
  std::vector<TBlended> blended;
  m_lineLoops.clear();
  m_fields.clear();
  m_lights.clear();
  const QVector3D eye = frame.Camera ? frame.Camera->AbsolutePosition() : QVector3D();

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
      if (l->Shining && static_cast<int>(m_lights.size()) < MaxLights) {
        const bool omni = l->Style == TLightNode::TStyle::Omni;
        m_lights.push_back({omni ? world.map(QVector3D()) : world.mapVector(QVector3D(0, 0, 1)), omni,
                            l->Ambient, l->Diffuse});
      }
      continue;
    }
    case TSceneNode::TKind::Lines: {
      const auto *l = static_cast<const TLinesNode *>(node);
      m_lineLoops.push_back({l, world});
      if (l->NodeSize > 0)
        for (const QVector3D &p : l->Nodes) {
          QMatrix4x4 at = world;
          at.translate(p);
          PutInstance(plainBoxes, at, QVector3D(1, 1, 1) * l->NodeSize, l->Color, l->Color, l->Color);
        }
      continue;
    }
    case TSceneNode::TKind::HeightField:
      m_fields.push_back({static_cast<const THeightFieldNode *>(node), world});
      continue;
    case TSceneNode::TKind::Box:
    case TSceneNode::TKind::Cylinder:
      break;
    default:
      continue;
    }
    const TMaterial *m = frame.Materials ? frame.Materials->Find(node->Material) : nullptr;
    if (!m || m->Diffuse.w() <= 0)
      continue; // no material, or fully transparent: nothing to see
    const bool cylinder = node->Kind() == TSceneNode::TKind::Cylinder;
    QVector3D scale;
    if (cylinder) {
      const auto *c = static_cast<const TCylinderNode *>(node);
      const float d = 2 * std::max(c->TopRadius, c->BottomRadius);
      scale = QVector3D(d, c->Height, d);
    } else {
      scale = static_cast<const TBoxNode *>(node)->Size;
    }
    if (scale.x() <= 0 || scale.y() <= 0 || scale.z() <= 0)
      continue;
    if (m->Blended) {
      TBlended b{(world.map(QVector3D()) - eye).lengthSquared(), cylinder, m->HiddenLine, {}};
      PutInstance(b.Data, world, scale, m->Ambient, m->Diffuse, m->Emission);
      blended.push_back(std::move(b));
    } else {
      std::vector<float> &out = cylinder ? (m->HiddenLine ? edgeCyls : plainCyls)
                                         : (m->HiddenLine ? edgeBoxes : plainBoxes);
      PutInstance(out, world, scale, m->Ambient, m->Diffuse, m->Emission);
    }
  }

  m_instanceData.clear();
  for (auto *part : {&edgeBoxes, &plainBoxes, &edgeCyls, &plainCyls})
    m_instanceData.insert(m_instanceData.end(), part->begin(), part->end());
  m_edgeBoxes = edgeBoxes.size() / FloatsPerInstance;
  m_opaqueBoxes = m_edgeBoxes + plainBoxes.size() / FloatsPerInstance;
  m_edgeCylinders = edgeCyls.size() / FloatsPerInstance;
  m_opaqueCylinders = m_edgeCylinders + plainCyls.size() / FloatsPerInstance;

  // Far first; equal runs of one mesh are drawn with one call.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const TBlended &a, const TBlended &b) { return a.Distance > b.Distance; });
  m_blendFirst = m_opaqueBoxes + m_opaqueCylinders;
  m_blendRuns.clear();
  m_blendEdges.clear();
  for (std::size_t i = 0; i < blended.size(); ++i) {
    m_instanceData.insert(m_instanceData.end(), blended[i].Data.begin(), blended[i].Data.end());
    m_blendEdges.push_back(blended[i].Edges);
    if (!m_blendRuns.empty() && m_blendRuns.back().Cylinder == blended[i].Cylinder)
      ++m_blendRuns.back().Count;
    else
      m_blendRuns.push_back({blended[i].Cylinder, m_blendFirst + i, 1});
  }
}

void TSceneRenderer::Render(const TFrameInput &frame) {
  m_drawCalls = 0;
  if (!m_ready || !frame.Root || !frame.Camera)
    return;
  Collect(frame);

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

  const QMatrix4x4 viewProj =
      ProjectionMatrix(*frame.Camera, frame.FieldOfView, frame.Width, frame.Height) * frame.Camera->ViewMatrix();

  // Upload every instance once per frame.
  glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
  const std::size_t bytes = m_instanceData.size() * sizeof(float);
  if (bytes > m_instanceCapacity) {
    m_instanceCapacity = std::max(bytes, m_instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instanceData.data());

  m_lit->bind();
  m_lit->setUniformValue("uViewProj", viewProj);
  m_lit->setUniformValue("uGlobalAmbient", GlobalAmbient);
  m_lit->setUniformValue("uLightCount", static_cast<int>(m_lights.size()));
  for (std::size_t i = 0; i < m_lights.size(); ++i) {
    const QByteArray n = QByteArray::number(static_cast<int>(i));
    m_lit->setUniformValue(("uLightVector[" + n + "]").constData(), m_lights[i].Vector);
    m_lit->setUniformValue(("uLightOmni[" + n + "]").constData(), m_lights[i].Omni ? 1 : 0);
    m_lit->setUniformValue(("uLightAmbient[" + n + "]").constData(), m_lights[i].Ambient);
    m_lit->setUniformValue(("uLightDiffuse[" + n + "]").constData(), m_lights[i].Diffuse);
  }

  // Opaque faces, pushed back a little so the edges drawn on them win.
  m_lit->setUniformValue("uFlat", 0);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  DrawRun(m_boxFaces, 0, m_opaqueBoxes);
  DrawRun(m_cylFaces, m_opaqueBoxes, m_opaqueCylinders);
  DrawHeightFields(viewProj);

  // Hidden-line edges of the opaque objects: the hidden ones faint, then the visible ones.
  glLineWidth(2.0f);
  m_lit->bind();
  m_lit->setUniformValue("uFlat", 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  m_lit->setUniformValue("uColor", HiddenEdge);
  DrawRun(m_boxEdges, 0, m_edgeBoxes);
  DrawRun(m_cylEdges, m_opaqueBoxes, m_edgeCylinders);
  glDepthFunc(GL_LEQUAL);
  m_lit->setUniformValue("uColor", VisibleEdge);
  DrawRun(m_boxEdges, 0, m_edgeBoxes);
  DrawRun(m_cylEdges, m_opaqueBoxes, m_edgeCylinders);

  // Blended faces back to front, without writing depth, then their edges.
  m_lit->setUniformValue("uFlat", 0);
  for (const TBlendRun &run : m_blendRuns)
    DrawRun(run.Cylinder ? m_cylFaces : m_boxFaces, run.First, run.Count);
  m_lit->setUniformValue("uFlat", 1);
  m_lit->setUniformValue("uColor", VisibleEdge);
  for (const TBlendRun &run : m_blendRuns)
    for (std::size_t i = run.First; i < run.First + run.Count; ++i)
      if (m_blendEdges[i - m_blendFirst])
        DrawRun(run.Cylinder ? m_cylEdges : m_boxEdges, i, 1);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);

  DrawLines(frame, viewProj);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void TSceneRenderer::DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj) {
  if (m_lineLoops.empty())
    return;
  m_lines->bind();
  m_lines->setUniformValue("uViewProj", viewProj);
  glBindVertexArray(m_lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  for (const TLineLoop &loop : m_lineLoops) {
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void *>(3 * sizeof(float)));
    m_lines->setUniformValue("uColor", loop.Node->Color);
    m_lines->setUniformValue("uPattern", static_cast<int>(loop.Node->StipplePattern));
    glLineWidth(std::max(1.0f, loop.Node->LineWidth));
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(nodes.size()));
    ++m_drawCalls;
  }
}

void TSceneRenderer::DrawHeightFields(const QMatrix4x4 &) {
  if (m_fields.empty())
    return;
  // One triangle list per field; the sample colour drives ambient and diffuse.
  std::vector<float> data; // position 3, normal 3, colour 4
  for (const TField &f : m_fields) {
    const THeightFieldNode &n = *f.Node;
    if (n.Columns < 2 || n.Rows < 2 || n.Samples.size() != static_cast<std::size_t>(n.Columns * n.Rows))
      continue;
    const auto point = [&](int c, int r) {
      const float h = n.Samples[static_cast<std::size_t>(r * n.Columns + c)].Height;
      return f.World.map(QVector3D(n.XMin + c * n.XStep, n.YMin + r * n.YStep, h));
    };
    for (int r = 0; r + 1 < n.Rows; ++r)
      for (int c = 0; c + 1 < n.Columns; ++c) {
        const QVector3D p00 = point(c, r), p10 = point(c + 1, r), p01 = point(c, r + 1), p11 = point(c + 1, r + 1);
        const QVector4D col = n.Samples[static_cast<std::size_t>(r * n.Columns + c)].Color;
        QVector3D normal = QVector3D::crossProduct(p10 - p00, p01 - p00).normalized();
        if (normal.y() < 0)
          normal = -normal;
        for (const QVector3D *p : {&p00, &p10, &p11, &p00, &p11, &p01})
          data.insert(data.end(), {p->x(), p->y(), p->z(), normal.x(), normal.y(), normal.z(), col.x(), col.y(),
                                   col.z(), 1.0f});
      }
  }
  if (data.empty())
    return;
  glBindVertexArray(m_fieldVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_fieldVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(3 * sizeof(float)));
  for (GLuint a : {7u, 8u}) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(6 * sizeof(float)));
  }
  // Constant per-object attributes: identity placement, unit scale, no emission.
  glVertexAttrib4f(2, 1, 0, 0, 0);
  glVertexAttrib4f(3, 0, 1, 0, 0);
  glVertexAttrib4f(4, 0, 0, 1, 0);
  glVertexAttrib4f(5, 0, 0, 0, 1);
  glVertexAttrib4f(6, 1, 1, 1, 1);
  glVertexAttrib4f(9, 0, 0, 0, 1);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / 10));
  ++m_drawCalls;
}
