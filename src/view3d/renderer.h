#pragma once
#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QString>
#include <QVector4D>
#include <memory>
#include <vector>

class TCameraNode;
class TMaterialLibrary;
class TSceneNode;
class QOpenGLShaderProgram;

// What one frame draws.
struct TFrameInput {
  const TSceneNode *Root = nullptr;
  const TCameraNode *Camera = nullptr;
  const TMaterialLibrary *Materials = nullptr;
  QColor Background{240, 251, 255};
  float FieldOfView = 120;   // nominal degrees, see HalfViewTangent
  int Width = 1, Height = 1; // pixels
};

// One frame's geometry in world space with lighting applied per face, built
// without OpenGL: all objects share one vertex buffer and a few index ranges.
// (Software OpenGL handles a few big draws far better than thousands of
// instances, and flat faces under parallel lights need no per-pixel light.)
struct TFrameGeometry {
  // U, V run 0..1 across a face with hidden-line edges: the fragment shader
  // paints its visible edges where they approach 0 or 1 (0.5 elsewhere).
  struct TVertex {
    float X, Y, Z;
    unsigned char R, G, B, A; // lit colour, 0..255
    float U = 0.5f, V = 0.5f;
  };
  std::vector<TVertex> Vertices;
  std::vector<unsigned> Indices;
  // Ranges in Indices: opaque closed solids (counter-clockwise outside),
  // open surfaces (height fields), hidden-line edges of opaque objects,
  // blended triangles far to near, and edges of blended hidden-line objects.
  std::size_t OpaqueFirst = 0, OpaqueCount = 0;
  std::size_t SurfaceFirst = 0, SurfaceCount = 0;
  std::size_t EdgeFirst = 0, EdgeCount = 0;
  std::size_t BlendFirst = 0, BlendCount = 0;
  std::size_t BlendEdgeFirst = 0, BlendEdgeCount = 0;
  struct TLineLoop {
    const class TLinesNode *Node;
    QMatrix4x4 World;
  };
  std::vector<TLineLoop> LineLoops;

  void Build(const TFrameInput &frame);
};

// Draws a scene with OpenGL 3.3 core: a handful of draw calls whatever the
// number of packages. Opaque faces first with their visible edges painted
// by the fragment shader (about 2 pixels where two faces meet), the hidden
// edges as faint 2-pixel lines, then blended faces back to front.
// Needs a current context for every call.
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

  // Draw calls issued by the last Render (for the benchmark).
  int LastDrawCalls() const { return m_drawCalls; }

private:
  void Draw(unsigned mode, std::size_t first, std::size_t count);
  void DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj);

  bool m_ready = false;
  std::unique_ptr<QOpenGLShaderProgram> m_flat, m_lines;
  unsigned m_vao = 0, m_vbo = 0, m_ibo = 0;
  unsigned m_lineVao = 0, m_lineVbo = 0;
  std::size_t m_vboCapacity = 0, m_iboCapacity = 0;
  int m_drawCalls = 0;
  TFrameGeometry m_geometry;
};
