#pragma once
#include "view3d/viewcontroller.h"
#include <QImage>
#include <QSize>
#include <memory>
#include <utility>
#include <vector>

struct TDocument;
struct TLoadingStep;
class TLoadScene;
class TOffscreenRenderer;
class TSceneNode;

// Pictures of a document's load for reports, rendered off screen on white
// with one context for all of them. Builds its own scene of the document,
// without the window's selection, and, when it goes, leaves the document
// without objects of that scene. Needs a QGuiApplication with OpenGL.
class TLoadPictures {
public:
  explicit TLoadPictures(TDocument &document);
  ~TLoadPictures();
  TLoadPictures(const TLoadPictures &) = delete;
  TLoadPictures &operator=(const TLoadPictures &) = delete;

  // The item numbers on the packages' visible faces of every picture.
  bool ItemNumbers = false;

  // The whole load as the standard view shows it; from above as a true plan.
  QImage Load(TStandardView view, QSize size, QString *error);
  // One container alone: from above as a true plan (its length across the
  // picture) or at an angle.
  QImage Container(int index, TStandardView view, QSize size, QString *error);
  // Step index of steps (LoadingSteps of the document) seen from the door
  // side of its container: the packages of earlier steps of that container in
  // their colours, the step's own highlighted, later ones not drawn. Asking
  // for the steps in order costs each package once.
  QImage Step(const std::vector<TLoadingStep> &steps, std::size_t index, QSize size, QString *error);

private:
  TDocument &m_document;
  std::unique_ptr<TLoadScene> m_scene;
  std::unique_ptr<TViewController> m_controller;
  std::unique_ptr<TOffscreenRenderer> m_renderer;
  // What Step changed: the container it shows (-1 none), the steps shown so
  // far, the objects it hid and the highlighted ones with their own materials.
  int m_stepContainer = -1;
  std::size_t m_stepsShown = 0;
  std::vector<TSceneNode *> m_hidden;
  std::vector<std::pair<TSceneNode *, QString>> m_highlighted;

  QImage Render(QSize size, QString *error);
  void ShowOnly(int container);
  void EndSteps();
};
