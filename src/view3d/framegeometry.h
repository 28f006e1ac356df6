#pragma once
#include <QColor>
#include <QMatrix4x4>
#include <QVector3D>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class TCameraNode;
class TLinesNode;
class TMaterialLibrary;
struct TMaterial;
class TSceneNode;

// What one frame draws.
struct TFrameInput {
  const TSceneNode *Root = nullptr;
  const TCameraNode *Camera = nullptr;
  const TMaterialLibrary *Materials = nullptr;
  QColor Background{240, 251, 255};
  float FieldOfView = 120;   // nominal degrees, see HalfViewTangent
  int Width = 1, Height = 1; // pixels
};

// A light as the lighting sum sees it.
struct TFrameLight {
  QVector3D Vector; // towards the light (parallel) or its position (omni)
  bool Omni;
  QVector3D Diffuse;
};

// The scene's geometry in world space with lighting applied, built without
// OpenGL and independent of the eye: all objects share one vertex buffer and
// a few index ranges, so it is built once per change of the scene and drawn
// from any camera. (Software OpenGL handles a few big draws far better than
// thousands of instances, and flat faces under parallel lights need no
// per-pixel light.) Closed solids keep all faces; the renderer culls the
// back ones. Only the blended objects' order depends on the eye (SortBlended).
struct TFrameGeometry {
  TFrameGeometry();
  ~TFrameGeometry();
  TFrameGeometry(TFrameGeometry &&) noexcept;
  TFrameGeometry &operator=(TFrameGeometry &&) noexcept;

  // U, V run 0..2 (0..1 in halves) across a face with hidden-line edges:
  // the fragment shader paints its visible edges where they approach 0 or 2
  // (1 elsewhere).
  struct TVertex {
    float X, Y, Z;
    unsigned char R, G, B, A; // lit colour, 0..255
    unsigned char U = 1, V = 1;
  };
  std::vector<TVertex> Vertices;
  std::vector<unsigned> Indices;
  // Ranges in Indices: opaque closed solids (counter-clockwise outside),
  // open surfaces (height fields), hidden-line edges of opaque objects, then
  // the blended objects' triangles and their hidden-line edges, both in scene
  // order until SortBlended puts them far to near.
  std::size_t OpaqueFirst = 0, OpaqueCount = 0;
  std::size_t SurfaceFirst = 0, SurfaceCount = 0;
  std::size_t EdgeFirst = 0, EdgeCount = 0;
  std::size_t BlendFirst = 0, BlendCount = 0;
  std::size_t BlendEdgeFirst = 0, BlendEdgeCount = 0;
  // The opaque faces of boxes and drum ends along the world axes, at the end
  // of the opaque range by the direction they face (2 * axis, +1 towards
  // +axis), each direction sorted by the faces' planes, nearest first as seen
  // from in front of them: a frame draws only those turned towards the eye.
  // Software OpenGL shades and sets up every triangle it is given, culled or
  // not, on one thread.
  struct TFacingFace {
    float Plane;
    unsigned Base; // first of a box face's four vertices, or a drum end's centre
    enum TShape : unsigned char { Quad, TopEnd, BottomEnd } Shape;
    void AddIndices(std::vector<unsigned> &to) const;
  };
  struct TFacing {
    std::vector<float> Planes;
    std::vector<std::size_t> Starts; // of each face's indices, and the end
  };
  std::array<TFacing, 6> Facing;
  std::size_t FacingFirst = 0; // where they start
  // The parts of the opaque range a camera at eye looking along view
  // (parallel: an orthographic one) can see the front of, as (first, count).
  void FrontRanges(const QVector3D &eye, const QVector3D &view, bool parallel,
                   std::vector<std::pair<std::size_t, std::size_t>> &ranges) const;

  // The opaque hidden edges in runs of objects that neighbour in the scene's
  // order, with the runs' boxes in world space and the largest smallest side
  // of their objects. Hidden edges of packages a few pixels wide only darken
  // the picture, at a third of a frame's time (EdgeRanges).
  struct TEdgeRun {
    std::size_t First, Count; // in Indices
    QVector3D Lo, Hi;
    float Side;
  };
  std::vector<TEdgeRun> EdgeRuns;
  // The runs of hidden edges in view whose objects show a smallest side of
  // at least minPixels somewhere, for a frame height pixels high.
  void EdgeRanges(const QMatrix4x4 &view, const QMatrix4x4 &projection, int height, float minPixels,
                  std::vector<std::pair<std::size_t, std::size_t>> &ranges) const;

  // The lights of the scene, for geometry added per frame (AddLineNodes).
  std::vector<TFrameLight> Lights;
  QVector3D AmbientLight;

  void Build(const TFrameInput &frame);
  // The blended range (triangles, then edges) with objects far to near from
  // eye, so nearer translucent faces blend over farther ones. Empty when
  // nothing is blended.
  void SortBlended(const QVector3D &eye, std::vector<unsigned> &indices) const;
  // The node cubes of a line loop (world placement at) as opaque triangles.
  void AddLineNodes(const TLinesNode &loop, const QMatrix4x4 &at, std::vector<TVertex> &vertices,
                    std::vector<unsigned> &triangles) const;

private:
  struct TObject {
    const TSceneNode *Node;
    QMatrix4x4 World;
    const TMaterial *Material;
  };
  // Working memory kept from one build to the next: at 100,000 packages
  // fresh pages cost more than the work done in them.
  struct TScratch;
  std::unique_ptr<TScratch> m_scratch;
  void AddToEdgeRun(const QMatrix4x4 &world, const QVector3D &size, std::size_t first, std::size_t count);
  int m_runObjects = 0;
  struct TBlended {
    QVector3D Centre;
    std::size_t TriFirst, TriCount, EdgeFirst, EdgeCount; // in Indices
  };
  std::vector<TBlended> m_blended;
};
