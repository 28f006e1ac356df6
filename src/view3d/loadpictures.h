#pragma once
#include "view3d/viewcontroller.h"
#include <QImage>
#include <QSize>
#include <memory>

struct TDocument;
class TLoadScene;

// Pictures of a document's load for reports, rendered off screen on white.
// Builds its own scene of the document and, when it goes, leaves the document
// without objects of that scene. Needs a QGuiApplication with OpenGL.
class TLoadPictures {
public:
  explicit TLoadPictures(TDocument &document);
  ~TLoadPictures();
  TLoadPictures(const TLoadPictures &) = delete;
  TLoadPictures &operator=(const TLoadPictures &) = delete;

  // The whole load as the standard view shows it.
  QImage Load(TStandardView view, QSize size, QString *error);
  // One container alone: from above (its length across the picture) or at an angle.
  QImage Container(int index, TStandardView view, QSize size, QString *error);

private:
  TDocument &m_document;
  std::unique_ptr<TLoadScene> m_scene;
  std::unique_ptr<TViewController> m_controller;
};
