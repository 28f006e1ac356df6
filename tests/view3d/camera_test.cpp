#include "fixture.h"
#include "view3d/frametimer.h"
#include "view3d/viewcontroller.h"
#include "view3d/viewmath.h"
#include <QCoreApplication>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace view3dtest;

namespace {

void ExpectNear(const QVector3D &a, const QVector3D &b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x(), b.x(), eps);
  EXPECT_NEAR(a.y(), b.y(), eps);
  EXPECT_NEAR(a.z(), b.z(), eps);
}

// Standard views keep their line of sight and choose their distance: the
// eye lies on the line from the point looked at through the nominal position.
void ExpectOnLine(const QVector3D &eye, const QVector3D &target, const QVector3D &nominal) {
  ExpectNear((eye - target).normalized(), (nominal - target).normalized(), 1e-3f);
}

// Two containers laid out; frames come from a frame timer on a fake clock.
struct CameraFixture : ::testing::Test {
  TDocument doc;
  TContainer *first = AddContainer(doc, 2330, 2356, 5918);
  TContainer *second = AddContainer(doc, 2350, 2393, 12032);
  TLoadScene scene{&doc};
  TViewController controller{scene};
  double now = 0;
  TFrameTimer timer;
  int frames = 0;

  void SetUp() override {
    static int argc = 1;
    static char name[] = "view3d_camera_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // the frame timer's QTimer wants an event dispatcher
    scene.LayOutContainers();
    timer.SetClock([this] { return now; });
    QObject::connect(&timer, &TFrameTimer::Progress, [this](double dt) {
      ++frames;
      if (!controller.Advance(dt))
        timer.SetEnabled(false);
    });
  }
  void Start(TStandardView v) {
    ASSERT_TRUE(controller.StartFlight(v));
    timer.SetEnabled(true);
  }
  // One frame after seconds of the fake clock.
  void Frame(double seconds) {
    now += seconds;
    timer.Tick();
  }
  QVector3D Eye() const { return scene.Camera().AbsolutePosition(); }
  QVector3D RayDirection(int w, int h, float x, float y) const {
    QVector3D start, direction;
    ScreenRay(scene.Camera(), 120, w, h, x, y, &start, &direction);
    return direction;
  }
};

TEST_F(CameraFixture, FlightEndsAtTheTargetAfterOneSecondEvenWhenRestarted) {
  Start(TStandardView::Front);
  for (int i = 0; i < 15; ++i)
    Frame(1.0 / 30); // half way
  const QVector3D halfWay = Eye();
  Start(TStandardView::Front); // again, from where the camera is now
  ExpectNear(Eye(), halfWay);
  for (int i = 0; i < 29; ++i)
    Frame(1.0 / 30);
  EXPECT_TRUE(timer.Enabled());
  Frame(1.0 / 30);
  // It looks at the current container's centre.
  const QVector3D centre = TLoadScene::ContainerScene(*first)->CentreMarker->AbsolutePosition();
  ExpectOnLine(Eye(), centre, {0, 2.356f / 2, 1.5f * 5.918f});
  ExpectNear(scene.Camera().Direction(), (centre - Eye()).normalized());
  EXPECT_FALSE(timer.Enabled()); // idle: the timer switched itself off
}

TEST_F(CameraFixture, ALateFrameEndsTheFlightAtOnce) {
  Start(TStandardView::Top);
  Frame(2.0);
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(controller.Flying());
  // Top: in the direction of half the last floor's X, 1.5 x the longest container high.
  ExpectOnLine(Eye(), scene.FocusCenter().AbsolutePosition(), {-2.796f / 2, 1.5f * 12.032f, 0});
  ExpectNear(scene.Camera().Direction(), (scene.FocusCenter().AbsolutePosition() - Eye()).normalized());
}

TEST_F(CameraFixture, SideViewsShowOnlyTheCurrentContainer) {
  scene.SetCurrentContainer(1);
  struct Case {
    TStandardView view;
    QVector3D eye;
    bool firstShown;
  } cases[] = {{TStandardView::Left, {-1.5f * 5.918f, 2.356f / 2, 0}, false},
               {TStandardView::Right, {1.5f * 5.918f, 2.356f / 2, 0}, false},
               {TStandardView::Angle, {-1.8f * 2.33f, 2 * 2.356f, 1.5f * 5.918f}, true},
               {TStandardView::Front, {0, 2.356f / 2, 1.5f * 5.918f}, true}};
  for (const Case &k : cases) {
    Start(k.view);
    Frame(1.5);
    EXPECT_EQ(first->WallsVisible, k.firstShown);
    EXPECT_TRUE(second->WallsVisible);
    EXPECT_EQ(TLoadScene::ContainerScene(*first)->PackageFrame->Visible, k.firstShown);
    const QVector3D centre = TLoadScene::ContainerScene(*second)->CentreMarker->AbsolutePosition();
    ExpectOnLine(Eye(), centre, k.eye);
    ExpectNear(scene.Camera().Direction(), (centre - Eye()).normalized());
    EXPECT_NEAR(QVector3D::dotProduct(scene.Camera().Up(), scene.Camera().Direction()), 0, 1e-4f);
    EXPECT_GT(scene.Camera().Up().y(), 0.5f); // upright
  }
}

// Every shown container lies whole inside the pane, and the load is not a
// speck in it, at any pane shape.
TEST(CameraFit, StandardViewsShowEveryShownContainerWhole) {
  TDocument doc;
  for (int i = 0; i < 3; ++i)
    AddContainer(doc, 2330, 2356, 5918);
  TLoadScene scene(&doc);
  TViewController controller(scene);
  scene.LayOutContainers();
  for (const QSize pane : {QSize(1024, 700), QSize(700, 1024), QSize(1920, 400)}) {
    controller.ViewWidth = pane.width();
    controller.ViewHeight = pane.height();
    for (TStandardView view : {TStandardView::Top, TStandardView::Left, TStandardView::Front,
                               TStandardView::Right, TStandardView::Angle}) {
      ASSERT_TRUE(controller.StartFlight(view));
      controller.FinishFlight();
      const QMatrix4x4 m =
          ProjectionMatrix(scene.Camera(), controller.FieldOfView, pane.width(), pane.height()) *
          scene.Camera().ViewMatrix();
      float reach = 0;
      for (int i = 0; i < doc.Containers.Count(); ++i) {
        const TContainer &c = *doc.Containers[i];
        if (!c.WallsVisible)
          continue;
        for (float x : {c.SceneLeft, c.SceneRight})
          for (float y : {0.0f, c.Height / 1000})
            for (float z : {-c.Length / 2000, c.Length / 2000}) {
              const QVector3D ndc = m.map(QVector3D(x, y, z));
              EXPECT_LE(std::fabs(ndc.x()), 1.0f) << int(view) << " " << pane.width();
              EXPECT_LE(std::fabs(ndc.y()), 1.0f) << int(view) << " " << pane.width();
              reach = std::max({reach, std::fabs(ndc.x()), std::fabs(ndc.y())});
            }
      }
      EXPECT_GT(reach, 0.8f) << "the load fills the pane, view " << int(view);
    }
  }
}

TEST(CameraNoContainer, ViewsDoNothingWithoutContainers) {
  TDocument doc;
  TLoadScene scene(&doc);
  TViewController controller(scene);
  const QVector3D before = scene.Camera().Position;
  EXPECT_FALSE(controller.StartFlight(TStandardView::Top));
  EXPECT_FALSE(controller.Advance(1));
  EXPECT_EQ(scene.Camera().Position, before);
}

TEST_F(CameraFixture, WheelZoomScalesTheDistanceToTheFocus) {
  Start(TStandardView::Angle);
  Frame(1);
  const QVector3D f = scene.FocusCenter().AbsolutePosition();
  const float d0 = (Eye() - f).length();
  const QVector3D dir = scene.Camera().Direction();
  controller.Zoom(120);
  EXPECT_NEAR((Eye() - f).length() / d0, 1.05f, 1e-4f);
  controller.Zoom(-120);
  EXPECT_NEAR((Eye() - f).length() / d0, 1.0f, 1e-4f);
  for (int i = 0; i < 20; ++i)
    controller.Zoom(-120);
  EXPECT_NEAR((Eye() - f).length() / d0, 0.3769f, 1e-3f);
  ExpectNear(scene.Camera().Direction(), dir); // zoom never turns the camera
}

TEST_F(CameraFixture, PanKeepsTheGrabbedPointUnderTheMouse) {
  Start(TStandardView::Angle);
  Frame(1);
  const QVector3D before = Eye();
  controller.BeginPan(300, 200, 800, 600);
  controller.Pan(300, 200, 800, 600);
  ExpectNear(Eye(), before); // a drag that ends where it began

  controller.BeginPan(300, 200, 800, 600);
  const QVector3D normal = scene.Camera().Direction();
  QVector3D grabbed;
  ASSERT_TRUE(IntersectRayPlane(Eye(), RayDirection(800, 600, 300, 400), {}, normal, &grabbed));
  controller.Pan(420, 260, 800, 600);
  QVector3D under;
  ASSERT_TRUE(IntersectRayPlane(Eye(), RayDirection(800, 600, 420, 340), {}, normal, &under));
  ExpectNear(under, grabbed, 1e-3f);
  ExpectNear(scene.Camera().Direction(), normal);
}

TEST_F(CameraFixture, AnimationShowsPackagesOneByOneInLoadingOrder) {
  TPackingListItem *item = AddItem(doc, 500, 500, 500);
  for (int i = 9; i >= 0; --i) // listed back to front: the loading order decides
    Place(item, first, 0, 0, 500.0f * i);
  controller.StartAnimation();
  timer.SetEnabled(true);
  std::vector<int> shown;
  int lastShown = -1;
  while (timer.Enabled() && frames < 1000) {
    Frame(1.0 / 30);
    int count = 0;
    for (TPackage *p : item->Items())
      count += TLoadScene::PackageObject(*p)->Visible ? 1 : 0;
    EXPECT_GE(count, lastShown); // never fewer
    if (count != lastShown)
      shown.push_back(frames);
    lastShown = count;
    // Only packages up to the current number are shown, nearest the end wall first.
    for (TPackage *p : item->Items())
      EXPECT_EQ(TLoadScene::PackageObject(*p)->Visible, p->LoadIndex < count);
  }
  EXPECT_EQ(lastShown, 10);
  EXPECT_TRUE(controller.AnimationPaused()); // at its end, still open for steps back
  EXPECT_EQ(item->Package(0)->LoadIndex, 9); // Z = 4500: loaded last
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown.front(), 1);      // package 0 in the first frame
  EXPECT_NEAR(shown.back(), 90, 1); // package 9 after about three seconds
  EXPECT_NEAR(controller.AnimationPosition(), 10, 0.11);
}

TEST_F(CameraFixture, StoppedAnimationLeavesPackagesAsTheyWere) {
  TPackingListItem *item = AddItem(doc, 500, 500, 500);
  for (int i = 0; i < 4; ++i)
    Place(item, first, 0, 0, 500.0f * i);
  controller.StartAnimation();
  timer.SetEnabled(true);
  Frame(0.5);
  controller.StopAnimation();
  Frame(0.5);
  EXPECT_FALSE(timer.Enabled());
  int visible = 0;
  for (TPackage *p : item->Items())
    visible += TLoadScene::PackageObject(*p)->Visible ? 1 : 0;
  EXPECT_EQ(visible, 2);
}

TEST_F(CameraFixture, ScreenRaysMeetWhatTheProjectionDrawsThereInBothProjections) {
  Start(TStandardView::Angle);
  Frame(1);
  const int w = 640, h = 400;
  for (bool orthographic : {false, true}) {
    controller.SetOrthographic(orthographic);
    const QMatrix4x4 m = ProjectionMatrix(scene.Camera(), 120, w, h) * scene.Camera().ViewMatrix();
    for (const QVector3D world : {QVector3D(0, 0, 0), QVector3D(1, 2, -3), QVector3D(-2.5f, 0.3f, 4)}) {
      const QVector3D ndc = m.map(world);
      const float x = (ndc.x() + 1) / 2 * w, y = (ndc.y() + 1) / 2 * h;
      QVector3D start, direction;
      ScreenRay(scene.Camera(), 120, w, h, x, y, &start, &direction);
      // The ray passes through the point drawn at that pixel.
      const QVector3D v = world - start;
      ExpectNear(v - QVector3D::dotProduct(v, direction) * direction, {}, 2e-3f);
      if (orthographic)
        ExpectNear(direction, scene.Camera().Direction().normalized());
    }
  }
}

TEST_F(CameraFixture, OrthographicKeepsTheFramingAndZoomsWithTheWheel) {
  Start(TStandardView::Top);
  Frame(1);
  const int w = 800, h = 500;
  const QVector3D focus = controller.ViewFocus();
  const auto ndcOf = [&](const QVector3D &p) {
    return (ProjectionMatrix(scene.Camera(), 120, w, h) * scene.Camera().ViewMatrix()).map(p);
  };
  // The point looked at and a point beside it at the focus' depth appear
  // where they did in perspective.
  const QVector3D beside = focus + QVector3D(0, 0, 1);
  const QVector3D perspective = ndcOf(beside);
  controller.SetOrthographic(true);
  ExpectNear(ndcOf(beside) * QVector3D(1, 1, 0), perspective * QVector3D(1, 1, 0), 1e-3f);
  controller.Zoom(-120 * 5); // towards the user: closer, larger
  const auto onScreen = [&] { return ((ndcOf(beside) - ndcOf(focus)) * QVector3D(1, 1, 0)).length(); };
  EXPECT_GT(onScreen(), (perspective * QVector3D(1, 1, 0)).length() * 1.2f);
}

TEST_F(CameraFixture, OrbitTurnsAboutTheFocusAndKeepsTheDistance) {
  Start(TStandardView::Front); // a level line of sight
  Frame(1);
  const QVector3D focus = controller.ViewFocus();
  const QVector3D before = Eye() - focus;
  ASSERT_TRUE(controller.AtStandardView());

  controller.BeginOrbit(100, 100);
  controller.Orbit(100, 100); // a click without a drag
  ExpectNear(Eye() - focus, before);
  EXPECT_FALSE(controller.Orbited());

  controller.Orbit(150, 100); // 50 pixels sideways
  const QVector3D after = Eye() - focus;
  EXPECT_NEAR(after.length(), before.length(), 1e-3f);
  const float degrees = qRadiansToDegrees(
      std::acos(std::clamp(QVector3D::dotProduct(after.normalized(), before.normalized()), -1.0f, 1.0f)));
  EXPECT_NEAR(degrees, 50 * TViewController::OrbitDegreesPerPixel, 0.05f);
  EXPECT_NEAR(after.y(), before.y(), 1e-3f); // about the vertical
  ExpectNear(controller.ViewFocus(), focus, 1e-3f);
  ExpectNear(scene.Camera().Direction().normalized(), -after.normalized(), 1e-3f); // still looks at it
  EXPECT_TRUE(controller.Orbited());
  EXPECT_FALSE(controller.AtStandardView());

  controller.Orbit(150, 100 + 10000); // far down: stops straight above the focus
  const QVector3D top = Eye() - focus;
  EXPECT_NEAR(top.length(), before.length(), 1e-3f);
  EXPECT_NEAR(top.normalized().y(), 1, 1e-4f);

  ASSERT_TRUE(controller.StartFlight(TStandardView::Top));
  EXPECT_FALSE(controller.Orbited());
}

TEST_F(CameraFixture, AnimationStepsPausesAndEnds) {
  TPackingListItem *item = AddItem(doc, 500, 500, 500);
  for (int i = 0; i < 6; ++i)
    Place(item, first, 0, 0, 500.0f * i);
  const auto shown = [&] {
    int n = 0;
    for (TPackage *p : item->Items())
      n += TLoadScene::PackageObject(*p)->Visible ? 1 : 0;
    return n;
  };
  controller.StartAnimation();
  controller.SetAnimationSpeed(100); // kept at 8 times
  EXPECT_EQ(controller.AnimationSpeed(), 8);
  controller.Advance(0.1); // 2.4 packages
  EXPECT_EQ(shown(), 3);   // numbers 0, 1 and 2
  controller.StepAnimation(1);
  EXPECT_TRUE(controller.AnimationPaused());
  EXPECT_EQ(shown(), 4);
  controller.Advance(10); // paused: nothing moves
  EXPECT_EQ(shown(), 4);
  controller.StepAnimation(-1);
  controller.StepAnimation(-1);
  EXPECT_EQ(shown(), 2);
  // One item in one direction is one loading step: a step shows all of it.
  controller.AnimationUnit = TViewController::TAnimationUnit::LoadingStep;
  controller.StepAnimation(1);
  EXPECT_EQ(shown(), 6);
  controller.StepAnimation(-1);
  EXPECT_EQ(shown(), 1); // back to the start: only number 0
  controller.EndAnimation();
  EXPECT_EQ(shown(), 6);
  EXPECT_FALSE(controller.AnimationRunning());
}

TEST(StandardViews, NamesParse) {
  TStandardView v;
  EXPECT_TRUE(ParseStandardView(" Angle", &v));
  EXPECT_EQ(v, TStandardView::Angle);
  EXPECT_TRUE(ParseStandardView("TOP", &v));
  EXPECT_EQ(v, TStandardView::Top);
  EXPECT_FALSE(ParseStandardView("diagonal", &v));
  EXPECT_FALSE(ParseStandardView("", &v));
}

} // namespace
