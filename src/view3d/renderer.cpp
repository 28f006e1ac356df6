#include "view3d/renderer.h"
#include "view3d/scenenode.h"
#include "view3d/viewmath.h"
#include <QOpenGLShaderProgram>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace {
const QVector4D VisibleEdge(0.12f, 0.12f, 0.16f, 1);
const QVector4D HiddenEdge(0.1f, 0.1f, 0.15f, 0.12f);
// Packages narrower than this on screen show no hidden edges: theirs would
// lie closer than the 2-pixel lines are wide.
constexpr float MinHiddenEdgePixels = 3;

const char *FlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aEdge; // in halves
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vEdge;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
  vEdge = aEdge * 0.5;
}
)";

const char *FlatFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vEdge;
uniform vec4 uEdgeColor;
out vec4 fragColor;
void main() {
  // Pixels to the nearest face border along U and V.
  vec2 pixels = min(vEdge, 1.0 - vEdge) / max(fwidth(vEdge), vec2(1e-6));
  if (min(pixels.x, pixels.y) < 1.25)
    fragColor = vec4(uEdgeColor.rgb, max(vColor.a, uEdgeColor.a));
  else
    fragColor = vColor;
}
)";

// The hidden edges: position only, one colour. Software OpenGL sets up every
// interpolated value for each of hundreds of thousands of lines, so the
// edges leave out the faces' colour and edge coordinates they do not use.
const char *EdgeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char *EdgeFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor;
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

} // namespace

TSceneRenderer::TSceneRenderer() = default;
TSceneRenderer::~TSceneRenderer() = default;

bool TSceneRenderer::Initialize(QString *error) {
  initializeOpenGLFunctions();
  m_flat = Program(FlatVertex, FlatFragment, error);
  m_edges = m_flat ? Program(EdgeVertex, EdgeFragment, error) : nullptr;
  m_lines = m_edges ? Program(LineVertex, LineFragment, error) : nullptr;
  if (!m_flat || !m_edges || !m_lines)
    return false;
  // The scene's buffers, and a small pair for the line loops' node cubes.
  for (auto [vao, vbo, ibo] :
       {std::tuple{&m_vao, &m_vbo, &m_ibo}, std::tuple{&m_cubeVao, &m_cubeVbo, &m_cubeIbo}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glGenBuffers(1, ibo);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    const GLsizei stride = sizeof(TFrameGeometry::TVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void *>(offsetof(TFrameGeometry::TVertex, R)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<void *>(offsetof(TFrameGeometry::TVertex, U)));
  }
  glBindVertexArray(0);
  glGenVertexArrays(1, &m_lineVao);
  glGenBuffers(1, &m_lineVbo);
  m_vertexBytes = m_indexBytes = 0;
  m_built = false;
  m_ready = true;
  return true;
}

void TSceneRenderer::Release() {
  if (!m_ready)
    return;
  for (unsigned vao : {m_vao, m_cubeVao, m_lineVao})
    glDeleteVertexArrays(1, &vao);
  for (unsigned buffer : {m_vbo, m_ibo, m_cubeVbo, m_cubeIbo, m_lineVbo})
    glDeleteBuffers(1, &buffer);
  m_flat.reset();
  m_edges.reset();
  m_lines.reset();
  m_built = false;
  m_ready = false;
}

void TSceneRenderer::Draw(unsigned mode, std::size_t first, std::size_t count) {
  if (count == 0)
    return;
  glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void *>(first * sizeof(unsigned)));
  ++m_drawCalls;
}

void TSceneRenderer::Store(unsigned target, std::size_t &stored, const void *data, std::size_t bytes) {
  // A change that keeps the sizes (a colour, a selection) overwrites the
  // driver's copy in place instead of having it allocate a new one.
  if (bytes == stored && bytes > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    return;
  }
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  stored = bytes;
}

void TSceneRenderer::Upload(const TFrameInput &frame) {
  TFrameGeometry &g = m_geometry;
  m_fingerprint.Take(frame.Root, frame.Materials);
  const bool rebuild = !m_built || m_fingerprint.Digest != m_builtDigest;
  glBindVertexArray(m_vao);
  if (rebuild) {
    g.Build(frame);
    ++m_builds;
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    Store(GL_ARRAY_BUFFER, m_vertexBytes, g.Vertices.data(),
          g.Vertices.size() * sizeof(TFrameGeometry::TVertex));
    Store(GL_ELEMENT_ARRAY_BUFFER, m_indexBytes, g.Indices.data(), g.Indices.size() * sizeof(unsigned));
    // The vertices stay in memory after the upload although the driver has
    // its copy: the next change rebuilds into the same pages, where fresh
    // ones would cost a page fault each (a quarter of a rebuild at 100,000
    // packages).
    m_built = true;
    m_builtDigest = m_fingerprint.Digest;
  }
  // Only the blended objects' order follows the eye.
  const QVector3D eye = frame.Camera->AbsolutePosition();
  if (g.BlendCount + g.BlendEdgeCount > 0 && (rebuild || eye != m_sortedFor)) {
    g.SortBlended(eye, m_sorted);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(g.BlendFirst * sizeof(unsigned)),
                    static_cast<GLsizeiptr>(m_sorted.size() * sizeof(unsigned)), m_sorted.data());
    m_sortedFor = eye;
  }
  UploadLineNodes();
}

void TSceneRenderer::UploadLineNodes() {
  std::vector<TFrameGeometry::TVertex> vertices;
  std::vector<unsigned> triangles;
  for (const TLinesNode *loop : m_fingerprint.LineLoops)
    m_geometry.AddLineNodes(*loop, loop->AbsoluteMatrix(), vertices, triangles);
  m_cubeIndices = triangles.size();
  if (triangles.empty())
    return;
  glBindVertexArray(m_cubeVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_cubeVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TFrameGeometry::TVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(unsigned)),
               triangles.data(), GL_STREAM_DRAW);
}

void TSceneRenderer::Render(const TFrameInput &frame) {
  m_drawCalls = 0;
  if (!m_ready || !frame.Root || !frame.Camera)
    return;
  Upload(frame);
  const TFrameGeometry &g = m_geometry;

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

  const QMatrix4x4 projection = ProjectionMatrix(*frame.Camera, frame.FieldOfView, frame.Width, frame.Height);
  const QMatrix4x4 viewProj = projection * frame.Camera->ViewMatrix();

  m_flat->bind();
  m_flat->setUniformValue("uViewProj", viewProj);
  m_flat->setUniformValue("uEdgeColor", VisibleEdge);
  // Opaque faces, pushed back a little so the hidden edges behind them lose.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  // Opaque solids are closed and wound counter-clockwise outside: the GPU
  // drops the faces turned away, whatever the projection.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  if (m_cubeIndices > 0) {
    glBindVertexArray(m_cubeVao);
    Draw(GL_TRIANGLES, 0, m_cubeIndices);
  }
  glBindVertexArray(m_vao);
  const QVector3D view = frame.Camera->ViewMatrix().inverted().mapVector(QVector3D(0, 0, -1));
  g.FrontRanges(frame.Camera->AbsolutePosition(), view, frame.Camera->Orthographic, m_frontRanges);
  for (const auto &[first, count] : m_frontRanges)
    Draw(GL_TRIANGLES, first, count);
  glDisable(GL_CULL_FACE);
  Draw(GL_TRIANGLES, g.SurfaceFirst, g.SurfaceCount);

  // The hidden edges, faint (the visible ones were painted with the faces).
  glLineWidth(2.0f);
  m_edges->bind();
  m_edges->setUniformValue("uViewProj", viewProj);
  m_edges->setUniformValue("uColor", HiddenEdge);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  g.EdgeRanges(frame.Camera->ViewMatrix(), projection, frame.Height, MinHiddenEdgePixels, m_edgeRanges);
  for (const auto &[first, count] : m_edgeRanges)
    Draw(GL_LINES, first, count);
  Draw(GL_LINES, g.BlendEdgeFirst, g.BlendEdgeCount);
  glDepthFunc(GL_LEQUAL);

  // Blended faces back to front without writing depth.
  m_flat->bind();
  Draw(GL_TRIANGLES, g.BlendFirst, g.BlendCount);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);

  DrawLines(frame, viewProj);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Blended and highlighted materials leave alpha below 1: a window grab or a
  // picture would un-premultiply it into garish colours. The frame is opaque.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void TSceneRenderer::DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj) {
  if (m_fingerprint.LineLoops.empty())
    return;
  m_lines->bind();
  m_lines->setUniformValue("uViewProj", viewProj);
  glBindVertexArray(m_lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  for (const TLinesNode *node : m_fingerprint.LineLoops) {
    const QMatrix4x4 world = node->AbsoluteMatrix();
    const auto &nodes = node->Nodes;
    if (nodes.size() < 2)
      continue;
    // Distances in pixels along the loop drive the stipple pattern.
    std::vector<float> data;
    float along = 0;
    QPointF previous;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const QVector3D w = world.map(nodes[i]);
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
    m_lines->setUniformValue("uColor", node->Color);
    m_lines->setUniformValue("uPattern", static_cast<int>(node->StipplePattern));
    glLineWidth(std::max(1.0f, node->LineWidth));
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(nodes.size()));
    ++m_drawCalls;
  }
}
