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

// What one frame draws, gathered from the scene graph without OpenGL.
struct TFrameInput {
  const TSceneNode *Root = nullptr;
  const TCameraNode *Camera = nullptr;
  const TMaterialLibrary *Materials = nullptr;
  QColor Background{240, 251, 255};
  float FieldOfView = 120; // nominal degrees, see HalfViewTangent
  int Width = 1, Height = 1; // pixels
};

// Draws a scene with OpenGL 3.3 core: every box and cylinder goes into one
// instance buffer, so a frame costs a handful of draw calls however many
// packages there are. Opaque faces first, then the hidden-line edges, then
// blended faces back to front. Needs a current context for every call.
class TSceneRenderer : protected QOpenGLExtraFunctions {
public:
  TSceneRenderer();
  ~TSceneRenderer();
  TSceneRenderer(const TSceneRenderer &) = delete;
  TSceneRenderer &operator=(const TSceneRenderer &) = delete;

  // Compiles the shaders and fills the mesh buffers; false with a reason
  // when the context cannot do it.
  bool Initialize(QString *error);
  bool Initialized() const { return m_ready; }
  // Draws into the bound framebuffer (viewport Width x Height).
  void Render(const TFrameInput &frame);
  // Frees the GL objects; the context must be current.
  void Release();

  // Draw calls issued by the last Render (for the benchmark).
  int LastDrawCalls() const { return m_drawCalls; }

private:
  struct TMesh {
    unsigned Vao = 0, Vbo = 0;
    int Count = 0;
    unsigned Mode = 0;
  };
  void Collect(const TFrameInput &frame);
  void MakeMesh(TMesh &mesh, const std::vector<float> &data, unsigned mode);
  void BindInstances(const TMesh &mesh, std::size_t firstInstance);
  void DrawRun(const TMesh &mesh, std::size_t first, std::size_t count);
  void DrawLines(const TFrameInput &frame, const QMatrix4x4 &viewProj);
  void DrawHeightFields(const QMatrix4x4 &viewProj);

  bool m_ready = false;
  std::unique_ptr<QOpenGLShaderProgram> m_lit, m_lines;
  TMesh m_boxFaces, m_boxEdges, m_cylFaces, m_cylEdges;
  unsigned m_instanceVbo = 0;
  std::size_t m_instanceCapacity = 0;
  unsigned m_lineVao = 0, m_lineVbo = 0;
  unsigned m_fieldVao = 0, m_fieldVbo = 0;
  int m_drawCalls = 0;

  // Filled by Collect.
  std::vector<float> m_instanceData;
  std::size_t m_opaqueBoxes = 0, m_opaqueCylinders = 0;
  std::size_t m_edgeBoxes = 0, m_edgeCylinders = 0; // hidden-line ones lead each opaque group
  struct TBlendRun {
    bool Cylinder;
    std::size_t First, Count;
  };
  std::vector<TBlendRun> m_blendRuns;
  std::size_t m_blendFirst = 0;
  std::vector<bool> m_blendEdges; // per blended instance
  struct TLineLoop {
    const class TLinesNode *Node;
    QMatrix4x4 World;
  };
  std::vector<TLineLoop> m_lineLoops;
  struct TField {
    const class THeightFieldNode *Node;
    QMatrix4x4 World;
  };
  std::vector<TField> m_fields;
  struct TLight {
    QVector3D Vector; // towards the light (parallel) or its position (omni)
    bool Omni;
    QVector4D Ambient, Diffuse;
  };
  std::vector<TLight> m_lights;
};
