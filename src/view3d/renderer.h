#pragma once
#include "view3d/framegeometry.h"
#include "view3d/scenefingerprint.h"
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QString>
#include <memory>
#include <vector>

class QOpenGLShaderProgram;

// Draws a scene with OpenGL 3.3 core: a handful of draw calls whatever the
// number of packages. Opaque faces first (back faces culled) with their
// visible edges painted by the fragment shader (about 2 pixels where two
// faces meet), the hidden edges as faint 2-pixel lines, then blended faces
// back to front.
//
// The scene's geometry stays in GPU buffers until its fingerprint changes;
// a frame of an unchanged scene only re-sorts the blended objects for the
// eye and draws the line loops. Needs a current context for every call.
class TSceneRenderer : protected QOpenGLExtraFunctions {
public:
  TSceneRenderer();
  ~TSceneRenderer();
  TSceneRenderer(const TSceneRenderer &) = delete;
  TSceneRenderer &operator=(const TSceneRenderer &) = delete;

  // Compiles the shaders and makes the buffers; false with a reason when the
  // context cannot do it.
  bool Initialize(QString *error);
  bool Initialized() const { return m_ready; }
  // Draws into the bound framebuffer (viewport Width x Height).
  void Render(const TFrameInput &frame);
  // Frees the GL objects; the context must be current.
  void Release();

  // Draw calls issued by the last Render, and how often the scene's
  // geometry was built (for the benchmark and the tests).
  int LastDrawCalls() const { return m_drawCalls; }
  int GeometryBuilds() const { return m_builds; }

private:
  void Upload(const TFrameInput &frame);
  // Fills the bound buffer of target with bytes of data; stored is its size.
  void Store(unsigned target, std::size_t &stored, const void *data, std::size_t bytes);
  void UploadLineNodes();
  void Draw(unsigned mode, std::size_t first, std::size_t count);
  void DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj);

  bool m_ready = false;
  std::unique_ptr<QOpenGLShaderProgram> m_flat, m_edges, m_lines;
  unsigned m_vao = 0, m_vbo = 0, m_ibo = 0;
  unsigned m_cubeVao = 0, m_cubeVbo = 0, m_cubeIbo = 0;
  unsigned m_lineVao = 0, m_lineVbo = 0;
  int m_drawCalls = 0, m_builds = 0;
  TFrameGeometry m_geometry;
  TSceneFingerprint m_fingerprint;
  // The scene the GPU buffers hold, and the eye their blended order is for.
  bool m_built = false;
  std::uint64_t m_builtDigest = 0;
  QVector3D m_sortedFor;
  std::vector<unsigned> m_sorted;
  std::vector<std::pair<std::size_t, std::size_t>> m_frontRanges; // the opaque faces a frame draws
  std::vector<std::pair<std::size_t, std::size_t>> m_edgeRanges;  // and the hidden edges
  std::size_t m_cubeIndices = 0;
  std::size_t m_vertexBytes = 0, m_indexBytes = 0; // sizes of the scene's buffers
};
