// The follow camera, the hero canvas and the face-the-camera helpers.
#include <gtest/gtest.h>

#include "flow/NewLookCamera.h"
#include "hero/HeroWorld.h"
#include "movement/CameraController.h"
#include "movement/CameraFirstFrame.h"
#include "movement/LookCamera.h"
#include "platform/animation/LookAtConstraint.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

using engine::Vector3;
using herotest::ExpectNear;
using herotest::HeroWorld;

namespace {
class Follow : public HeroWorld {
 protected:
  /// A main camera following the hero; fields are set before it wakes.
  CameraController& Camera(Vector3 offset, float smooth, const char* tag = "MainCamera") {
    auto& go = world.CreateGameObject("Camera");
    // The tag is set before the object is activated, because the camera may claim
    // CameraController::Instance while it wakes: the instance test reads it straight after this
    // helper returns, without a frame in between.
    go.SetTag(tag);
    go.SetActive(false);
    auto& cam = go.AddComponent<CameraController>();
    cam.target = &hero->transform();
    cam.additionalOffset = offset;
    cam.rotationMap = {40, 0, 0};
    cam.smooth = smooth;
    go.SetActive(true);
    return cam;
  }
};
}  // namespace

TEST_F(Follow, ASmoothStepAboveOneSnapsToTheGoalAndHoldsTheAngle) {
  Build();
  hero->transform().SetPosition({2, 0, 7});
  auto& cam = Camera({0, 12, -8}, 100);  // 100 * 0.02 = 2: clamped to 1
  Frames(1);
  // The goal is the hero's position plus the offset: (2, 0, 7) + (0, 12, -8) = (2, 12, -1).
  // Without the clamp a factor of 2 would carry the camera past it by the whole gap.
  ExpectNear(cam.transform().position(), {2, 12, -1});
  ExpectNear(cam.transform().localEulerAngles(), {40, 0, 0}, 1e-3f);
}

// The camera starts at the origin and its goal is (0, 10, 0). The first frame covers 0.1 * 10 = 1,
// the second 0.1 * (10 - 1) = 0.9, which gives 1.9: the step shrinks with the gap that is left.
TEST_F(Follow, TheCameraClosesAFractionOfTheGapEachLateStep) {
  Build();
  auto& cam = Camera({0, 10, 0}, 5);  // 5 * 0.02 = 0.1 of the gap per frame
  Frames(1);
  ExpectNear(cam.transform().position(), {0, 1, 0});
  Frames(1);
  ExpectNear(cam.transform().position(), {0, 1.9f, 0});
}

TEST_F(Follow, AContinuedGameShowsTheHeroOnItsFirstFrameAndFollowsSmoothlyAfter) {
  Build();
  hero->transform().SetPosition({0, 0, 120});  // a zone far down the chain
  auto& cam = Camera({0, 10, -5}, 5);
  cam.gameObject().AddComponent<CameraFirstFrame>();
  Frames(1);
  // The goal is 120 - 5 = 115 on z, reached in a single frame although the factor is 0.1. Plain
  // smoothing from the origin would have got to 11.5.
  ExpectNear(cam.transform().position(), {0, 10, 115});
  hero->transform().SetPosition({0, 0, 130});
  Frames(1);
  // The goal has moved to z = 125, so the step is 0.1 * (125 - 115) = 1, from 115 to 116.
  ExpectNear(cam.transform().position(), {0, 10, 116});  // then a tenth of the gap a frame
}

// The zoom works on additionalOffset, which goes from (0, 12, -8) to (0, 8, -6), so y is near 10
// at half time. The two waits add up to 1.02 s, just past the end. One more second then shows that
// the offset does not drift back by itself, and ResetOffset restores the value the camera was set
// up with.
TEST_F(Follow, TheWinZoomEndsAfterOneSecondAndStaysUntilReset) {
  Build();
  auto& cam = Camera({0, 12, -8}, 5);
  Frames(1);
  engine::RoutineHandle zoom = cam.ZoomToPlayer();
  Seconds(0.5f);
  EXPECT_FALSE(zoom.done());
  EXPECT_NEAR(cam.additionalOffset.y, 10, 0.1f) << "half way";
  Seconds(0.52f);
  EXPECT_TRUE(zoom.done());
  ExpectNear(cam.additionalOffset, {0, 8, -6});
  Seconds(1);
  ExpectNear(cam.additionalOffset, {0, 8, -6});
  cam.ResetOffset();
  ExpectNear(cam.additionalOffset, {0, 12, -8});
}

TEST_F(Follow, OnlyACameraTaggedMainCameraBecomesTheInstance) {
  Build();
  auto& other = Camera({}, 1, "Untagged");
  EXPECT_NE(CameraController::Instance.get(), &other);
  auto& main = Camera({}, 1);
  EXPECT_EQ(CameraController::Instance.get(), &main);
}

TEST_F(Follow, TheCamerasSkyIsUsedWhileItIsEnabledAndTheOldOneComesBack) {
  Build();
  const auto& shader = engine::Shader::Declare("Skybox");
  auto before = std::make_shared<engine::Material>(shader, "Before");
  auto own = std::make_shared<engine::Material>(shader, "Own");
  engine::RenderSettings::skybox = before;
  auto& go = world.CreateGameObject("Camera");
  go.SetActive(false);
  auto& cam = go.AddComponent<CameraController>();
  cam.skybox = own;
  go.SetActive(true);
  // No frame runs between SetActive and this check, so the sky has to be swapped during activation
  // itself. The same holds for putting the old one back below.
  EXPECT_EQ(engine::RenderSettings::skybox, own);
  go.SetActive(false);
  EXPECT_EQ(engine::RenderSettings::skybox, before);
  // The skybox is a static setting that outlives this world, so it is reset for the tests that
  // follow.
  engine::RenderSettings::Reset();
}

TEST_F(HeroWorld, TheBarStaysHiddenWhileTheCanvasIsLentAndShowsAfterItComesBack) {
  Build();
  Frames(1);
  auto& unit = world.CreateGameObject("Tank");
  canvas->ChangeParent(&unit.transform(), {0, 4, 0});
  EXPECT_EQ(canvas->transform().parent(), &unit.transform());
  EXPECT_FALSE(canvas->hpBar->activeSelf());
  // While the canvas has another parent, a request to show the bar leaves it hidden. Reset then
  // both returns the canvas to the hero and shows the bar, with no further toggle needed.
  canvas->ToggleHpBar(true);
  EXPECT_FALSE(canvas->hpBar->activeSelf());
  canvas->Reset();
  EXPECT_EQ(canvas->transform().parent(), &hero->transform());
  EXPECT_TRUE(canvas->hpBar->activeSelf());
  canvas->ToggleHpBar(false);
  EXPECT_FALSE(canvas->hpBar->activeSelf());
  canvas->ToggleHpBar(true);
  EXPECT_TRUE(canvas->hpBar->activeSelf());
}

TEST_F(HeroWorld, TheCanvasFollowsTheHero) {
  Build();
  Frames(1);
  hero->transform().SetPosition({5, 0, 9});
  // No frame runs after the hero moves: the canvas is its child, so its world position changes at
  // once. The plain sum holds because the hero is neither rotated nor scaled here.
  ExpectNear(canvas->transform().position(), Vector3{5, 0, 9} + PlayerCanvas::kAbove);
}

TEST_F(HeroWorld, LookCameraTurnsItsFrontToTheCamera) {
  Build();
  auto& camGo = world.CreateGameObject("MainCam");
  camGo.SetTag("MainCamera");
  camGo.AddComponent<engine::Camera>();
  camGo.transform().SetPosition({0, 0, -10});
  auto& label = world.CreateGameObject("Label");
  label.AddComponent<LookCamera>();
  Frames(1);
  // Its front (+z) points away from the camera, so its face (-z side) is seen.
  ExpectNear(label.transform().forward(), {0, 0, 1}, 1e-3f);
  camGo.transform().SetPosition({10, 0, 0});
  Frames(1);
  // Forward is the direction from the camera to the label: (0, 0, 0) - (10, 0, 0), normalised, is
  // (-1, 0, 0). Moving the camera between frames shows that the turn is made again and not just
  // once at the start.
  ExpectNear(label.transform().forward(), {-1, 0, 0}, 1e-3f);
}

TEST_F(HeroWorld, NewLookCameraCopiesTheWindowsLookAtSources) {
  Build();
  auto& point = world.CreateGameObject("Point");
  auto& windowLook = upgrades->gameObject().AddComponent<engine::LookAtConstraint>();
  windowLook.AddSource({&point.transform(), 1});
  upgrades->lookAt = &windowLook;
  auto& go = world.CreateGameObject("Viewer");
  // The viewer stays inactive until its own constraint and NewLookCamera are both in place, and
  // the window already has its source by then. The sources are checked with no frame in between,
  // so they have to be copied on activation.
  go.SetActive(false);
  auto& own = go.AddComponent<engine::LookAtConstraint>();
  go.AddComponent<NewLookCamera>();
  go.SetActive(true);
  ASSERT_EQ(own.sourceCount(), 1);
  EXPECT_EQ(own.GetSource(0).sourceTransform.get(), &point.transform());
}
