#pragma once

class TPackage;

// The model owns the 3D objects of its packages and containers but must not
// know the 3D layer: this is the handle the view layer derives from.
class TSceneObject {
public:
  virtual ~TSceneObject() = default;
  // The package's Selected state changed; the view repaints its material.
  virtual void SelectionChanged(TPackage *) {}
};
