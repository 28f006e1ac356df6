#pragma once
#include "view3d/scenenode.h"

class TContainer;
class TLoadScene;
class TPackingList;

// The x-ray and weight distribution views: what they draw, without OpenGL.

// The weight view's sample at (x across, y along) in metres: the load of the
// 50 x 50 mm floor cell starting there, relative to the container's maximum
// load spread evenly over its floor (c), as a height (-min(c, 2) x half the
// container's height, the field's axis points down) and a colour (blue to
// white up to c = 1, then dark to full red at c = 1.2). A container without
// payload, width or length shows any load as full red at full height.
THeightFieldNode::TSample WeightSample(const TPackingList &list, const TContainer &container, float x,
                                       float y);
// The relative load c of that cell (0 when nothing lies there; +inf for any
// load in a container without payload or floor).
double RelativeCellLoad(const TPackingList &list, const TContainer &container, float x, float y);

// Replaces the container's x-ray boxes by the free space left in it: one
// translucent box ("Xray") per free box, a hair smaller than the space.
void BuildXRayBoxes(TLoadScene &scene, TContainer &container);

// Plugs both views into the scene's hooks.
void InstallAnalysisViews(TLoadScene &scene);
