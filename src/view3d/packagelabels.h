#pragma once
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <vector>

class QPainter;
class TLoadScene;

// The item numbers drawn on the packages: one label on every face of a shown
// package that is turned to the camera, not hidden behind another package
// and large enough on screen for the number to be read. Pure geometry over
// the scene and its camera, so it serves the view, the pictures and tests.
struct TPackageLabel {
  QString Text;     // the item's number in the packing list, from 1
  QPolygonF Face;   // the face on screen, pixels from the top left
  QPointF Centre;   // where the number goes
  double PixelSize; // the number's height in pixels
};

// The labels for a view of width x height pixels. At most maxLabels
// (the largest faces win) so a crowded view stays quick and readable.
std::vector<TPackageLabel> PackageLabels(const TLoadScene &scene, float fieldOfView, int width, int height,
                                         std::size_t maxLabels = 4000);

// Draws them: dark digits with a light halo, legible on every package colour.
void DrawPackageLabels(QPainter &painter, const std::vector<TPackageLabel> &labels);
