/*
 * Builds the load view's named materials once and answers colour questions from them. The table is
 * filled from computed stop colours, the scales of colourscales.h and a list of fixed rows. The
 * name functions wrap any index into the range of existing entries, and the colour functions read
 * the diffuse colour back through those names, so a swatch follows its material when the table
 * changes.
 */
#include "view3d/materials.h"
#include "view3d/colourscales.h"

const TMaterial *TMaterialLibrary::Find(const QString &name) const {
  const auto it = m_materials.find(name);
  return it == m_materials.end() ? nullptr : &it->second;
}

// An existing name is overwritten, so the last Add wins. The reference is to the stored entry, not
// to m.
TMaterial &TMaterialLibrary::Add(const QString &name, const TMaterial &m) {
  return m_materials[name] = m;
}

namespace {
struct TRow {
  const char *name;
  QVector4D ambient, diffuse, emission;
  bool blended, hiddenLine;
};
// Marks a colour a row leaves out. Real components are not negative, so -1 cannot be mistaken for
// one, while 0 stays usable as black.
constexpr float Unset = -1;
const QVector4D None(Unset, Unset, Unset, Unset);
} // namespace

void AddLoadViewMaterials(TMaterialLibrary &lib) {
  const TRow rows[] = {
      {"Container",
       {0.192157f, 0.184314f, 0.501961f, 1},
       {0.411765f, 0.427451f, 0.658824f, 0.25f},
       None,
       true,
       false},
      {"Package-0", None, {0.721569f, 0.698039f, 1, 1}, {0.05f, 0.05f, 0.05f, 1}, false, true},
      {"Package-1", None, {0.847059f, 0.847059f, 0.74902f, 1}, {0.05f, 0.05f, 0.05f, 1}, false, true},
      {"Package-2",
       None,
       {0.929412f, 0.8f, 0.890196f, 1},
       {0.0509804f, 0.0509804f, 0.0509804f, 1},
       false,
       true},
      {"Package-3",
       None,
       {0.776471f, 0.690196f, 0.356863f, 1},
       {0.0509804f, 0.0509804f, 0.0509804f, 1},
       false,
       true},
      {"Package-4", None, {0.713726f, 0.945098f, 0.705882f, 1}, None, false, true},
      {"PackageSelected", None, {0, 0, 1, 0.873f}, {0, 0, 0.2f, 1}, true, true},
      {"PackagePick", None, {0.922f, 0.922f, 0.922f, 0.833f}, {0.5f, 0.5f, 0.4f, 0.3f}, false, true},
      {"Collision", {0.596078f, 0, 0, 1}, {0.403922f, 0, 0, 1}, {0.47451f, 0, 0, 1}, false, true},
      {"CollisionSelected",
       {0.411765f, 0.2f, 0.117647f, 1},
       {0.411765f, 0, 0, 0.873f},
       {0.341176f, 0.2f, 0.0235294f, 1},
       true,
       true},
      // Breaks a loading rule: a strong amber, apart from the pastel items,
      // the red of collisions and the blue of the selection.
      {"RuleBroken", None, {1, 0.55f, 0, 1}, {0.2f, 0.08f, 0, 1}, false, true},
      {"Invisible", None, {0.8f, 0.8f, 0.8f, 0}, None, true, false},
      {"SelectionOutline", {0.866667f, 0.705882f, 0.0784314f, 1}, {1, 1, 0.533333f, 1}, None, false, false},
      {"Xray", None, {0.572549f, 0.564706f, 1, 0.222f}, None, true, true},
      {"Palette", {0.231373f, 0.2f, 0.2f, 1}, {0.968627f, 0.745098f, 0.32549f, 1}, None, false, false},
  };
  // For entries that differ only in colour: opaque, with the same faint emission and hidden lines
  // as most Package rows.
  const auto addPlain = [&lib](const QString &name, const QColor &c) {
    TMaterial m;
    m.Diffuse = QVector4D(float(c.redF()), float(c.greenF()), float(c.blueF()), 1);
    m.Emission = QVector4D(0.05f, 0.05f, 0.05f, 1);
    m.HiddenLine = true;
    lib.Add(name, m);
  };
  // One strong colour per stop, apart from the pastel items: a stop's goods
  // are seen as one block. Colours repeat after kStopColors stops.
  for (int s = 0; s < kStopColors; ++s)
    addPlain(QStringLiteral("Stop-%1").arg(s), QColor::fromHsvF(float(s) / kStopColors, 0.75f, 0.95f));
  // Both ends count, which gives ten entries, 0 to 9.
  for (int k = 0; k <= 9; ++k)
    addPlain(DangerousGoodsMaterialName(k), DangerousGoodsColor(k));
  for (int b = 0; b < kWeightBands; ++b)
    addPlain(WeightMaterialName(b), WeightBandColor(b));
  // Only x is compared with the marker, so a row gives a colour whole or not at all. For Package-4
  // the ambient and emission keep the defaults of TMaterial, and just the diffuse colour is
  // replaced.
  for (const TRow &r : rows) {
    TMaterial m;
    if (r.ambient.x() != Unset)
      m.Ambient = r.ambient;
    if (r.diffuse.x() != Unset)
      m.Diffuse = r.diffuse;
    if (r.emission.x() != Unset)
      m.Emission = r.emission;
    m.Blended = r.blended;
    m.HiddenLine = r.hiddenLine;
    lib.Add(QString::fromLatin1(r.name), m);
  }
}

// Built on the first call, which C++ makes thread-safe for a local static, and constant
// afterwards, so pointers from Find stay valid for the rest of the run.
const TMaterialLibrary &LoadViewMaterials() {
  static const TMaterialLibrary lib = [] {
    TMaterialLibrary l;
    AddLoadViewMaterials(l);
    return l;
  }();
  return lib;
}

// The remainder of a negative number is negative in C++, hence the second step: 7 gives 2, and -1
// gives -1, then 4.
QString PackageMaterialName(int colorIndex) {
  const int i = ((colorIndex % 5) + 5) % 5;
  return QStringLiteral("Package-%1").arg(i);
}

// Stops count from 1 and materials from 0, so stop 1 gets Stop-0 and stop kStopColors + 1 gets it
// again. Stop 0 wraps to the last colour instead of naming a missing entry.
QString StopMaterialName(int stop) {
  return QStringLiteral("Stop-%1").arg((((stop - 1) % kStopColors) + kStopColors) % kStopColors);
}

// Falls back to light grey if the name is not found. Alpha is dropped, so the result is opaque.
QColor StopColor(int stop) {
  const TMaterial *m = LoadViewMaterials().Find(StopMaterialName(stop));
  const QVector4D d = m ? m->Diffuse : QVector4D(0.8f, 0.8f, 0.8f, 1);
  return QColor::fromRgbF(d.x(), d.y(), d.z());
}

QColor PackageSwatchColor(int colorIndex) {
  const TMaterial *m = LoadViewMaterials().Find(PackageMaterialName(colorIndex));
  const QVector4D d = m ? m->Diffuse : QVector4D(0.8f, 0.8f, 0.8f, 1);
  return QColor::fromRgbF(d.x(), d.y(), d.z());
}
