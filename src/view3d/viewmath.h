#pragma once
#include <QMatrix4x4>
#include <QVector3D>

class TCameraNode;
class TSceneNode;

// The effective vertical/horizontal half-angle tangent of a nominal field of
// view. The layout asks for a nominal 120 degrees; taken as a true angle the
// containers would be specks, so the nominal value is read like a lens
// setting: tan(nominal / 2) / 4 across the longer side of the view.
float HalfViewTangent(float fieldOfViewDegrees);

// Projection of camera (perspective, or parallel when it is Orthographic)
// for a view of width x height pixels.
QMatrix4x4 ProjectionMatrix(const TCameraNode &camera, float fieldOfViewDegrees, int width, int height);

// The world ray through the view point (x, y); y counts from the bottom of
// the view. In perspective it starts at the camera; in parallel projection it
// starts in the camera's plane and runs along the line of sight. The
// direction is normalised.
void ScreenRay(const TCameraNode &camera, float fieldOfViewDegrees, int width, int height, float x,
               float yFromBottom, QVector3D *start, QVector3D *direction);

// Intersection of the ray with the plane through planePoint with the given
// normal; false when the ray runs parallel to it or the plane lies behind.
bool IntersectRayPlane(const QVector3D &start, const QVector3D &direction, const QVector3D &planePoint,
                       const QVector3D &normal, QVector3D *hit);

// Exact ray cast against a box or cylinder node (its own shape only, not its
// children), in world coordinates. The nearest hit at or after the start wins.
// False for other kinds of node and for a ray that misses.
bool RayCastNode(const TSceneNode &node, const QVector3D &start, const QVector3D &direction, QVector3D *hit);
