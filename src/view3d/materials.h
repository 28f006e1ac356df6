#pragma once
#include <QColor>
#include <QString>
#include <QVector4D>
#include <map>

// A named surface look. Unset colours keep the usual OpenGL defaults.
struct TMaterial {
  QVector4D Ambient{0.2f, 0.2f, 0.2f, 1};
  QVector4D Diffuse{0.8f, 0.8f, 0.8f, 1};
  QVector4D Emission{0, 0, 0, 1};
  bool Blended = false;    // transparency blending, drawn after opaque, back to front
  bool HiddenLine = false; // faces filled, visible and hidden edges drawn as lines
  float LineWidth = 2;     // pixels, for the hidden-line edges
};

// The one library of named materials of a scene.
class TMaterialLibrary {
public:
  // Null for an unknown name.
  const TMaterial *Find(const QString &name) const;
  TMaterial &Add(const QString &name, const TMaterial &m);
  int Count() const { return static_cast<int>(m_materials.size()); }
  const std::map<QString, TMaterial> &All() const { return m_materials; }

private:
  std::map<QString, TMaterial> m_materials;
};

// Fills lib with the load view's materials ("Container", "Package-0".."4",
// "PackageSelected", "PackagePick", "Collision", "CollisionSelected", "RuleBroken",
// "Invisible", "SelectionOutline", "Xray", "Palette", "Stop-0".."Stop-7").
void AddLoadViewMaterials(TMaterialLibrary &lib);

// The load view's library, built once.
const TMaterialLibrary &LoadViewMaterials();

// "Package-" followed by colorIndex mod 5 (never negative).
QString PackageMaterialName(int colorIndex);

// The colours of the "by stop" view: "Stop-" followed by (stop - 1) mod
// kStopColors, and its diffuse colour for legends.
constexpr int kStopColors = 8;
QString StopMaterialName(int stop);
QColor StopColor(int stop);

// Swatch colour of a packing list colour: the diffuse colour of its package
// material, so grid, item editor and 3D view agree.
QColor PackageSwatchColor(int colorIndex);
