/*
 * Draws scenes with OpenGL and checks chosen pixels, image sizes and error texts. The pixel to
 * look at is worked out from a world point with the camera's projection and view matrices, so the
 * tests ask for the colour at a place in the load. One QApplication, created before the first
 * test, serves all the widgets. Images come from an off-screen scene, a saved picture, a live
 * window, a bare viewer, and pictures of a container or a loading step. Lit colours are compared
 * with a margin between channels, plain backgrounds exactly.
 */
#include "fixture.h"
#include "model/loadingsteps.h"
#include "view3d/frametimer.h"
#include "view3d/loadpictures.h"
#include "view3d/loadview.h"
#include "view3d/materials.h"
#include "view3d/offscreen.h"
#include "view3d/sceneviewer.h"
#include "view3d/viewmath.h"
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

// GoogleTest calls SetUp before the first test and TearDown after the last, so the application
// exists while a test body runs.
class AppEnvironment : public ::testing::Environment {
public:
  // The first driver path that opens is enough. If neither opens, nothing is reported and the
  // tests still run.
  void SetUp() override {
    // Keep Mesa's software driver loaded to the end, so that LeakSanitizer
    // can still name (and the suppressions catch) the driver's own leaks.
    for (const char *driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"})
      if (dlopen(driver, RTLD_LAZY | RTLD_NODELETE))
        break;
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
  }
  // Ends the application before RUN_ALL_TESTS returns, not during static destruction.
  void TearDown() override { m_app.reset(); }

private:
  // QApplication keeps a reference to argc and uses argv for its whole life, so these are members
  // and not locals of SetUp.
  int m_argc = 1;
  // A writable array, because argv takes char * and not a string literal. The 19 letters and the
  // terminating zero fill all 20 places.
  char m_name[20] = "view3d_render_tests";
  char *m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_app;
};
// The variable exists only so that the registration runs before main. GoogleTest takes ownership
// of the environment and deletes it.
const auto *const Environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// Pixel (from the top left) where the camera sees a world point.
QPoint PixelOf(const TLoadScene &scene, QSize size, const QVector3D &world) {
  // The 120 is the field of view and must equal the one the image was drawn with, or points away
  // from the centre land on the wrong pixel.
  const QMatrix4x4 m =
      ProjectionMatrix(scene.Camera(), 120, size.width(), size.height()) * scene.Camera().ViewMatrix();
  // map also divides by w, so points in view come out between -1 and 1 on both axes.
  const QVector3D ndc = m.map(world);
  // Image rows run downwards, hence 1 - y: at a height of 200, y = 1 gives row 0 and y = 0 gives
  // row 100. A point right on the far edge gives x = width, one past the last column, so callers
  // need points inside the view.
  return {static_cast<int>((ndc.x() + 1) / 2 * size.width()),
          static_cast<int>((1 - ndc.y()) / 2 * size.height())};
}

// A 20' container with a lilac package (colour 0) near the end wall and an
// ochre one (colour 3) near the door.
struct Load {
  // Must stay the first member: the container and packages below are added to it while the struct
  // is being initialised.
  TDocument doc;
  TContainer *c = AddContainer(doc);
  // Covers X 100 to 2100 and Z 200 to 1700; the ochre one starts at Z 4000, which leaves bare
  // floor between them.
  TPackage *lilac = Place(AddItem(doc, 2000, 1000, 1500, ShapeBox, 0), c, 100, 0, 200);
  TPackage *ochre = Place(AddItem(doc, 2000, 1000, 1500, ShapeBox, 3), c, 100, 0, 4000);
  // World point on the middle of a package's top face.
  QVector3D TopOf(const TPackage *p) const {
    // Adds half the width, the full height and half the depth of these 2000 x 1000 x 1500
    // packages, then turns mm into scene units. The lilac one gives (1.1, 1.0, 0.95). The
    // containers must have been laid out first, as the frame object comes from the scene.
    return TLoadScene::ContainerScene(*c)->FrameObject->LocalToAbsolute(
        QVector3D(p->X + 1000, p->Y + 1000, p->Z + 750) / 1000);
  }
};

// Compares channels with each other, so lighting may change the brightness: (200, 190, 230)
// passes, as 230 is above both 215 and 205.
void ExpectLilac(QRgb px) {
  EXPECT_GT(qBlue(px), qRed(px) + 15) << std::hex << px;
  EXPECT_GT(qBlue(px), qGreen(px) + 15) << std::hex << px;
}
void ExpectOchre(QRgb px) {
  EXPECT_GT(qRed(px), qBlue(px) + 60) << std::hex << px;
  EXPECT_GT(qGreen(px), qBlue(px) + 40) << std::hex << px;
}
// qRgb sets alpha to 255, so an equal pixel must be opaque as well.
const QRgb Background = qRgb(240, 251, 255);

TEST(Render, OpenGLIsAvailableUnderTheTestDisplay) {
  QString reason;
  EXPECT_TRUE(OpenGLAvailable(&reason)) << reason.toStdString();
}

TEST(Render, PackagesShowInTheirColoursOnTheBackground) {
  Load load;
  TLoadScene scene(&load.doc);
  TViewController controller(scene);
  scene.LayOutContainers();
  scene.RefreshScene(true, true);
  for (TStandardView view : {TStandardView::Top, TStandardView::Angle}) {
    // Finishing the flight at once puts the camera at its final position, which both the image and
    // PixelOf then use.
    controller.StartFlight(view);
    controller.FinishFlight();
    const QSize size(320, 200);
    QString error;
    const QImage image = RenderSceneImage(scene, size, controller.FieldOfView, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    ASSERT_EQ(image.size(), size);
    ExpectLilac(image.pixel(PixelOf(scene, size, load.TopOf(load.lilac))));
    ExpectOchre(image.pixel(PixelOf(scene, size, load.TopOf(load.ochre))));
    EXPECT_EQ(image.pixel(2, 2), Background);
    if (view == TStandardView::Top) {
      // Between the package's middle and the side wall its visible edge shows dark.
      const QPoint from = PixelOf(scene, size, load.TopOf(load.lilac));
      // Same height and depth as the top's middle, so the walk crosses the edge at X 2.1, about
      // (2.1 - 1.1) / (2.32 - 1.1) = 82 % of the way. One dark pixel is enough.
      const QPoint to =
          PixelOf(scene, size,
                  TLoadScene::ContainerScene(*load.c)->FrameObject->LocalToAbsolute({2.32f, 1.0f, 0.95f}));
      bool dark = false;
      for (int k = 0; k <= 100 && !dark; ++k) {
        const QRgb px = image.pixel(from + (to - from) * k / 100);
        dark = qRed(px) < 100 && qGreen(px) < 100 && qBlue(px) < 100;
      }
      EXPECT_TRUE(dark);
    }
    // The translucent floor tints what lies behind it.
    const QVector3D floor =
        TLoadScene::ContainerScene(*load.c)->FrameObject->LocalToAbsolute({1.165f, 0, 3.0f});
    // This spot is half the container's width across at Z 3.0, between the two packages, so only
    // the floor can colour it.
    EXPECT_NE(image.pixel(PixelOf(scene, size, floor)), Background);
  }
  // The rubber band: a dashed black loop (4 pixels drawn, 4 left out).
  TLinesNode &band = scene.Lines();
  const TSceneNode &frame = *TLoadScene::ContainerScene(*load.c)->FrameObject;
  // Both ends lie at height 2.5, above the packages and the container's 2.356, so nothing covers
  // the line from above.
  const QVector3D a = frame.LocalToAbsolute({0.2f, 2.5f, 2.6f}),
                  b = frame.LocalToAbsolute({2.1f, 2.5f, 2.6f});
  // A closed loop squeezed to zero height: both long sides fall on the same row of pixels.
  band.Nodes = {a, b, b, a, a};
  band.Visible = true;
  const QImage banded = RenderSceneImage(scene, {320, 200}, controller.FieldOfView, nullptr);
  band.Visible = false;
  const QPoint from = PixelOf(scene, {320, 200}, a), to = PixelOf(scene, {320, 200}, b);
  // Takes 81 samples between 10 % and 90 % of the line, away from its ends. Both dashes and gaps
  // must turn up more than ten times, so a solid line fails as well as a missing one.
  int black = 0, light = 0;
  for (int k = 10; k <= 90; ++k) {
    const QRgb px = banded.pixel(from + (to - from) * k / 100);
    black += qRed(px) < 40 && qGreen(px) < 40 && qBlue(px) < 40;
    light += qGreen(px) > 150;
  }
  EXPECT_GT(black, 10);
  EXPECT_GT(light, 10);

  // A selected package turns blue.
  load.ochre->SetSelected(true);
  // Nothing is refreshed between selecting and drawing, so SetSelected alone must change the
  // colour shown.
  const QImage selected = RenderSceneImage(scene, {320, 200}, controller.FieldOfView, nullptr);
  const QRgb px = selected.pixel(PixelOf(scene, {320, 200}, load.TopOf(load.ochre)));
  EXPECT_GT(qBlue(px), qRed(px) + 60);
}

TEST(Render, DocumentPictureIsSavedOrTheErrorSaysWhy) {
  Load load;
  QTemporaryDir dir;
  const QString png = dir.filePath("angle.png");
  QString error;
  // The result is 0 on success and 1 on failure, with the reason in error.
  ASSERT_EQ(RenderDocumentPicture(load.doc, "angle", {400, 300}, png, &error), 0) << error.toStdString();
  const QImage image(png);
  EXPECT_EQ(image.size(), QSize(400, 300));
  EXPECT_EQ(load.lilac->SceneObject, nullptr); // the picture's objects went with it

  // Every picture option together draws too.
  TPictureOptions all;
  all.Colour = "dg";
  all.Projection = "ortho";
  all.Labels = true;
  ASSERT_EQ(RenderDocumentPicture(load.doc, "top", {400, 300}, png, &error, all), 0) << error.toStdString();

  const auto with = [](const char *mode, const char *colour, const char *projection) {
    TPictureOptions o;
    o.Mode = mode;
    o.Colour = colour;
    o.Projection = projection;
    return o;
  };
  struct Case {
    const char *view;
    QSize size;
    QString file;
    TPictureOptions options;
    // A part of the expected message, not its whole text.
    const char *inError;
  } cases[] = {{"sideways", {400, 300}, png, {}, "Unknown view"},
               {"top", {0, 300}, png, {}, "size"},
               {"top", {400, 300}, dir.filePath("missing/dir/x.png"), {}, "could not be written"},
               {"top", {400, 300}, png, with("normal", "red", "ortho"), "Unknown colour"},
               {"top", {400, 300}, png, with("normal", "item", "fisheye"), "Unknown projection"},
               {"top", {400, 300}, png, with("xray", "weight", "ortho"), "normal mode only"}};
  for (const Case &k : cases) {
    // Without this, a message left by the previous case could satisfy the check.
    error.clear();
    EXPECT_EQ(RenderDocumentPicture(load.doc, k.view, k.size, k.file, &error, k.options), 1);
    EXPECT_TRUE(error.contains(k.inError)) << error.toStdString();
  }
}

TEST(Render, LoadViewDrawsTheDocumentAndOutlivesNothingItShouldNot) {
  // Both are held by pointer so that the test itself decides when each one is destroyed.
  auto load = std::make_unique<Load>();
  auto view = std::make_unique<TLoadView>(&load->doc);
  int layouts = 0;
  QObject::connect(view.get(), &TLoadView::LayoutChanged, [&] { ++layouts; });
  view->resize(480, 300);
  view->show();
  view->LayOutContainers();
  view->RefreshScene(true, true);
  EXPECT_TRUE(view->FrameTimer().Enabled()); // the top view's flight goes on after a refresh
  view->Controller().FinishFlight();
  // Delivers the pending show and resize events, which set up OpenGL; GLReady is only asked after
  // this.
  QApplication::processEvents();
  EXPECT_GE(layouts, 1); // resizing lays the containers out
  ASSERT_TRUE(view->GLReady()) << view->GLError().toStdString();
  // Events have run since the first call, and the camera must be at rest for PixelOf to match the
  // frame.
  view->Controller().FinishFlight();
  const QImage frame = view->grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  // Taken from the frame and not from 480 x 300, because on a scaled display the framebuffer has
  // more pixels than the widget.
  const QSize size = frame.size();
  ExpectLilac(frame.pixel(PixelOf(view->Scene(), size, load->TopOf(load->lilac))));
  EXPECT_EQ(frame.pixel(1, 1), Background);

  // The wheel zooms about the focus; the right button pans.
  const QVector3D focus = view->Scene().FocusCenter().AbsolutePosition();
  const float before = (view->Scene().Camera().AbsolutePosition() - focus).length();
  const QPointF middle(240, 150);
  // 120 is one notch of an ordinary mouse wheel.
  QWheelEvent wheel(middle, view->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  // One notch multiplies the distance to the focus by 1.05: a camera 10 away ends at 10.5.
  EXPECT_NEAR((view->Scene().Camera().AbsolutePosition() - focus).length() / before, 1.05f, 1e-4f);
  const QVector3D unpanned = view->Scene().Camera().AbsolutePosition();
  QMouseEvent press(QEvent::MouseButtonPress, middle, view->mapToGlobal(middle), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &press);
  const QPointF moved(300, 150);
  // As Qt reports moves: no button caused the event, while the right one is listed as held down.
  QMouseEvent drag(QEvent::MouseMove, moved, view->mapToGlobal(moved), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view.get(), &drag);
  EXPECT_GT((view->Scene().Camera().AbsolutePosition() - unpanned).length(), 0.1f);

  view->StartLoadAnimation();
  EXPECT_TRUE(view->AnimationRunning());
  view->StopLoadAnimation();
  EXPECT_FALSE(view->AnimationRunning());

  // The document may go first: the view then draws an empty document.
  load->doc.Clear();
  view->RefreshScene(true, true);
  view->LayOutContainers();
  QApplication::processEvents();
  view.reset();
  load.reset();

  // With no document at all, each of these calls must still work and the frame must still be
  // drawn.
  TLoadView empty(nullptr);
  empty.resize(100, 100);
  empty.show();
  empty.ViewAngle();
  empty.StartLoadAnimation();
  QApplication::processEvents();
  EXPECT_FALSE(empty.grabFramebuffer().isNull());
}

TEST(Render, ASceneViewerShowsItsOwnSceneThroughItsOwnCamera) {
  // As the item editor's preview does: one box, a light, a camera.
  TSceneNode root;
  // The root owns its children; the plain pointers stay valid as long as it lives. It is declared
  // before the viewer and so is destroyed after it.
  auto *box = root.AddChild(std::make_unique<TBoxNode>());
  box->Size = {1, 1, 1};
  box->Material = "Package-3";
  auto *light = root.AddChild(std::make_unique<TLightNode>());
  light->SetDirection({0, 0, 1});
  auto *camera = root.AddChild(std::make_unique<TCameraNode>());
  camera->Position = {0, 0, 5};
  camera->PointTo({0, 0, 0}, {0, 1, 0});
  TSceneViewer viewer;
  viewer.SetScene(&root, camera, &LoadViewMaterials());
  viewer.Background = Qt::black;
  QString error;
  const QImage image = viewer.RenderToImage({64, 48}, &error);
  ASSERT_FALSE(image.isNull()) << error.toStdString();
  // The camera points at the origin, so the box covers the middle of the 64 x 48 image.
  ExpectOchre(image.pixel(32, 24));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(Render, HeightFieldShowsItsSampleColours) {
  // Laid out as a container's weight surface: heights point down, samples
  // run across (x) and along (y); the left half red, the right half blue.
  TSceneNode root;
  auto *field = root.AddChild(std::make_unique<THeightFieldNode>());
  // Heights grow along -Y and the samples' y runs along Z. A height of -0.5 therefore lies at
  // world Y +0.5, the level the camera looks at and the pixels are read from.
  field->SetFrame({0, -1, 0}, {0, 0, 1});
  field->XMax = 2;
  field->YMax = 2;
  field->XStep = field->YStep = 0.1f;
  field->Sampler = [](float x, float) {
    return THeightFieldNode::TSample{-0.5f, x < 1 ? QVector4D(1, 0, 0, 1) : QVector4D(0, 0, 1, 1)};
  };
  // Comes after the range, steps and sampler are set, since it works from them.
  field->Resample();
  auto *light = root.AddChild(std::make_unique<TLightNode>());
  light->SetDirection({0, 1, 0});
  auto *camera = root.AddChild(std::make_unique<TCameraNode>());
  camera->Position = {1, 5, 1};
  // Looking straight down, the up vector cannot be Y. With -Z as up, X runs to the right in the
  // image.
  camera->PointTo({1, 0.5f, 1}, {0, 0, -1});
  TSceneViewer viewer;
  viewer.SetScene(&root, camera, &LoadViewMaterials());
  const QSize size(80, 80);
  const QImage image = viewer.RenderToImage(size);
  ASSERT_FALSE(image.isNull());
  const QMatrix4x4 m = ProjectionMatrix(*camera, 120, size.width(), size.height()) * camera->ViewMatrix();
  const auto at = [&](const QVector3D &w) {
    const QVector3D ndc = m.map(w);
    return image.pixel(static_cast<int>((ndc.x() + 1) / 2 * size.width()),
                       static_cast<int>((1 - ndc.y()) / 2 * size.height()));
  };
  // The middle of each half, well away from the change of colour at x = 1.
  const QRgb left = at({0.5f, 0.5f, 1}), right = at({1.5f, 0.5f, 1});
  EXPECT_GT(qRed(left), 150) << std::hex << left;
  EXPECT_LT(qBlue(left), 60);
  EXPECT_GT(qBlue(right), 150) << std::hex << right;
  EXPECT_LT(qRed(right), 60);
}

TEST(Render, AViewerWithoutUsableOpenGLStaysBlankAndAlive) {
  TSceneNode root;
  TCameraNode *camera = root.AddChild(std::make_unique<TCameraNode>());
  TSceneViewer viewer;
  QSurfaceFormat es; // OpenGL ES 2 lacks what the renderer needs
  es.setRenderableType(QSurfaceFormat::OpenGLES);
  es.setVersion(2, 0);
  // The format must be set before the widget is shown, as the context is created from it.
  viewer.setFormat(es);
  viewer.SetScene(&root, camera, &LoadViewMaterials());
  viewer.resize(64, 64);
  viewer.show();
  QApplication::processEvents();
  // Asks for another paint after the failed start, which must not crash either.
  viewer.update();
  QApplication::processEvents();
  EXPECT_FALSE(viewer.GLReady());
  EXPECT_TRUE(viewer.GLError().contains("OpenGL")) << viewer.GLError().toStdString(); // says why
  // Its result is not checked; the call only has to return.
  viewer.grabFramebuffer();
}

} // namespace

namespace {
// The share of non-white pixels in a band of columns [x0, x1) of the picture.
double InkIn(const QImage &img, int x0, int x1) {
  // Every pixel that is not pure white counts, including softened edges. The band must not be
  // empty, or the division is by zero.
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = x0; x < x1; ++x)
      ink += img.pixel(x, y) != qRgb(255, 255, 255);
  return double(ink) / ((x1 - x0) * img.height());
}
} // namespace

TEST(LoadPictures, OneContainerFromAboveAndAtAnAngleOnWhite) {
  TDocument doc;
  AddContainer(doc);
  TContainer *second = AddContainer(doc);
  TPackingListItem *item = AddItem(doc, 1000, 1000, 1000);
  Place(item, doc.Containers[0], 0, 0, 0);
  // The far corner: 1330 + 1000 = 2330 and 4918 + 1000 = 5918, the container's full width and
  // length.
  Place(item, second, 1330, 0, 4918);
  TLoadPictures pictures(doc);
  QString error;
  const QImage top = pictures.Container(1, TStandardView::Top, QSize(400, 300), &error);
  ASSERT_FALSE(top.isNull()) << error.toStdString();
  const QImage angle = pictures.Container(1, TStandardView::Angle, QSize(400, 300), &error);
  ASSERT_FALSE(angle.isNull()) << error.toStdString();
  if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES")) {
    top.save(QStringLiteral("container-top.png"));
    angle.save(QStringLiteral("container-angle.png"));
  }
  EXPECT_EQ(top.pixel(2, 2), qRgb(255, 255, 255));
  // From above the container lies across the picture: ink on both halves.
  EXPECT_GT(InkIn(top, 0, 200), 0.05);
  // The package stands at one end only, so the ink in the other half has to come from the
  // container itself.
  EXPECT_GT(InkIn(top, 200, 400), 0.05);
  EXPECT_GT(InkIn(angle, 0, 400), 0.05);
}

// A late step among many small packages: its package, highlighted among
// lilac ones, covers enough of the picture to be picked out (the step
// is framed on its neighbourhood, not on the whole cross-section).
TEST(LoadPictures, ALateStepFillsEnoughOfItsPicture) {
  TDocument doc;
  TContainer *c = AddContainer(doc);
  // Fills six layers of 5 x 5 cubes, 150 in all. Five cubes take 2000 mm, which fits the width of
  // 2330 and the height of 2356.
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        Place(AddItem(doc, 400, 400, 400), c, 400.0f * x, 400.0f * y, 400.0f * z);
  const std::vector<TLoadingStep> steps = LoadingSteps(doc.PackingList, doc.Containers);
  ASSERT_EQ(steps.size(), 150u);
  TLoadPictures pictures(doc);
  QString error;
  for (std::size_t index : {std::size_t(0), std::size_t(140), std::size_t(149)}) {
    SCOPED_TRACE(index);
    const QImage image =
        pictures.Step(steps, index, QSize(400, 220), &error).convertToFormat(QImage::Format_RGB32);
    // Still catches a failed picture after the conversion, because converting a null image gives a
    // null image.
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    if (qEnvironmentVariableIsSet("QUOLT_SAVE_IMAGES"))
      image.save(QStringLiteral("step-%1.png").arg(index + 1));
    // The highlight is a pale yellow, the other packages lilac, the walls bluish.
    int highlighted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        // Both red and green must exceed blue by more than 10. Lilac and bluish pixels fail this,
        // and so does white, whose channels are equal.
        highlighted += qRed(px) > qBlue(px) + 10 && qGreen(px) > qBlue(px) + 10;
      }
    // One per cent of 400 x 220 is 880 pixels.
    EXPECT_GT(double(highlighted) / (image.width() * image.height()), 0.01)
        << highlighted << " highlighted pixels";
  }
}
