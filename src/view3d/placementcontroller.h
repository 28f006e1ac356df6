#pragma once
#include <QPointF>
#include <QString>
#include <QVector3D>
#include <functional>
#include <vector>

class TLoadScene;
class TViewController;
class TPackage;
class TContainer;

// What the three options of the Extra menu switch on.
struct TPlacementOptions {
  bool MagneticWalls = true; // faces snap to the container's walls and door plane
  bool MagneticBoxes = true; // faces snap to other packages' faces
  bool AutoElevate = true;   // moved and turned packages rest on what lies beneath
};

enum class TTurnKind { Turn, TiltSideways, TiltInLine };

// Correcting the plan by hand with the left mouse button: hover and tooltip,
// click and Ctrl-click selection, the rubber band, dragging the selection
// across the floor with snapping, elevation and moves into other containers,
// and the quarter turns. Works on the scene model and the camera of a
// TViewController (its ViewWidth x ViewHeight pane); no OpenGL and no widget,
// so every rule runs in tests. Points are view pixels from the top left.
class TPlacementController {
public:
  TPlacementController(TLoadScene &scene, const TViewController &camera) : m_scene(scene), m_camera(camera) {}

  TPlacementOptions Options;
  // The selection changed (grid and statistics follow).
  std::function<void()> SelectionChanged;
  // A press that may start a drag, before anything moves (the plan as it is
  // now is the one an undo goes back to).
  std::function<void()> DragStarting;
  // The plan changed: a drag moved something or a turn turned something.
  std::function<void()> Modified;
  // A click made this container index the current one.
  std::function<void(int index)> CurrentContainerChanged;
  // Formats a length (mm) and a weight (kg) for the tooltip; empty: plain numbers.
  std::function<QString(double mm, bool withSuffix)> FormatLength;
  std::function<QString(double kg)> FormatWeight;

  // A move without the left button: highlights the package under the mouse
  // and returns its tooltip text (empty: none).
  QString Hover(QPointF point);
  void Press(QPointF point, bool ctrl);
  // A move with the left button held.
  void Move(QPointF point);
  void Release(bool ctrl);

  // Turns or tilts every selected package in a container by a quarter turn
  // about its lowest corner; forbidden directions are left. True when a
  // package changed its direction.
  bool Turn(TTurnKind kind);

  // Puts p on the floor or on top of what it overlaps in its container.
  static void Elevate(TPackage &p);
  // Snaps the shift (dx, dz) of the selection, taken from the packages'
  // DragStart positions, to the walls of c and other packages' faces.
  void Snap(const TContainer &c, double &dx, double &dz) const;
  // The click rule: without ctrl all others are deselected; p (if any) flips.
  void SelectByClick(TPackage *p, bool ctrl);

  // Outlines the selection, so packages chosen elsewhere (a rules list) can
  // be found inside a stack.
  void OutlineSelection();
  bool Dragging() const { return m_dragging; }
  bool RubberBand() const { return m_rubberBand; }
  TPackage *CurrentPackage() const;
  // The world ray through a view point.
  void Ray(QPointF point, QVector3D *start, QVector3D *direction) const;

private:
  void DragStep(QPointF point);
  void RubberBandStep(QPointF point);
  void MoveToNearestContainer(TPackage &s, double dx, double dz);
  void ShowSelectionOutline(float radius);
  bool FloorPoint(QPointF point, QVector3D *hit) const;
  std::vector<TPackage *> Movable() const;
  QString TooltipText(const TPackage &p) const;
  void NotifySelection() {
    if (SelectionChanged)
      SelectionChanged();
  }

  TLoadScene &m_scene;
  const TViewController &m_camera;
  QPointF m_mouseDown;
  bool m_dragging = false, m_rubberBand = false, m_pressed = false;
  bool m_grabValid = false, m_moved = false;
  QVector3D m_dragAnchor, m_grabPoint;
};
