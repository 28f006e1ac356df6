// One renderer drawing one scene frame after frame, as the view does: the
// scene's geometry stays on the GPU until the scene changes, and a change
// must show in the next frame whether the buffers keep their size or not.
#include "fixture.h"
#include "view3d/offscreen.h"
#include "view3d/renderer.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewmath.h"
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

const QSize Size(320, 200);

// A 20' container seen from above with one lilac package (colour 0).
struct TScene {
  TDocument Doc;
  TContainer *Container = AddContainer(Doc);
  TPackage *Package = Place(AddItem(Doc, 2000, 1000, 1500, ShapeBox, 0), Container, 100, 0, 200);
  TLoadScene Scene{&Doc};
  TViewController Controller{Scene};
  TScene() {
    Scene.LayOutContainers();
    Scene.RefreshScene(true, true);
    Controller.StartFlight(TStandardView::Top);
    Controller.FinishFlight();
  }
  TFrameInput Frame() const {
    TFrameInput f;
    f.Root = &Scene.Root();
    f.Camera = &Scene.Camera();
    f.Materials = &Scene.Materials();
    f.FieldOfView = Controller.FieldOfView;
    f.Width = Size.width();
    f.Height = Size.height();
    return f;
  }
  // Pixel (from the top left) over the middle of a package's top face.
  QPoint Above(const TPackage &p) const {
    const QVector3D top =
        TLoadScene::ContainerScene(*Container)
            ->FrameObject->LocalToAbsolute(QVector3D(p.X + 1000, p.Y + 1000, p.Z + 750) / 1000);
    const QVector3D ndc =
        (ProjectionMatrix(Scene.Camera(), Controller.FieldOfView, Size.width(), Size.height()) *
         Scene.Camera().ViewMatrix())
            .map(top);
    return {static_cast<int>((ndc.x() + 1) / 2 * Size.width()),
            static_cast<int>((1 - ndc.y()) / 2 * Size.height())};
  }
};

bool Lilac(QRgb px) {
  return qBlue(px) > qRed(px) + 15 && qBlue(px) > qGreen(px) + 15;
}
bool Ochre(QRgb px) {
  return qRed(px) > qBlue(px) + 60 && qGreen(px) > qBlue(px) + 40;
}

TEST(Renderer, KeepsTheGeometryUntilTheSceneChangesAndThenShowsTheChange) {
  QOffscreenSurface surface;
  surface.setFormat(LoadViewSurfaceFormat());
  surface.create();
  QOpenGLContext context;
  context.setFormat(LoadViewSurfaceFormat());
  ASSERT_TRUE(context.create() && context.makeCurrent(&surface));
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  QOpenGLFramebufferObject fbo(Size, format);
  fbo.bind();
  TSceneRenderer renderer;
  QString error;
  ASSERT_TRUE(renderer.Initialize(&error)) << error.toStdString();

  TScene s;
  const auto draw = [&] {
    renderer.Render(s.Frame());
    return fbo.toImage();
  };
  EXPECT_TRUE(Lilac(draw().pixel(s.Above(*s.Package))));
  // The camera moving is no change of the scene.
  s.Scene.Camera().Position += QVector3D(0.001f, 0, 0);
  EXPECT_TRUE(Lilac(draw().pixel(s.Above(*s.Package))));
  EXPECT_EQ(renderer.GeometryBuilds(), 1);

  // Another colour: the geometry keeps its size.
  s.Package->Item->ColorIndex = 3;
  s.Scene.RefreshScene(false, true);
  const QImage ochreOnly = draw();
  EXPECT_TRUE(Ochre(ochreOnly.pixel(s.Above(*s.Package))));
  EXPECT_EQ(renderer.GeometryBuilds(), 2);

  // Another package: the geometry grows, and shrinks again.
  TPackage *added = Place(AddItem(s.Doc, 2000, 1000, 1500, ShapeBox, 0), s.Container, 100, 0, 4000);
  s.Scene.RefreshScene(false, true);
  QImage image = draw();
  EXPECT_TRUE(Ochre(image.pixel(s.Above(*s.Package))));
  EXPECT_TRUE(Lilac(image.pixel(s.Above(*added))));
  const QPoint where = s.Above(*added);
  delete added;
  s.Scene.RefreshScene(true, true);
  image = draw();
  EXPECT_EQ(image.pixel(where), ochreOnly.pixel(where));
  EXPECT_TRUE(Ochre(image.pixel(s.Above(*s.Package))));
  EXPECT_EQ(renderer.GeometryBuilds(), 4);

  renderer.Release();
  fbo.release();
  context.doneCurrent();
}

} // namespace
