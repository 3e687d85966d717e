// Where the primary pointer goes, whoever moves it (the window, a script, the autopilot): a
// button, the advert, or the game with 3D picking of what lies under a press; the joystick
// drag a stick makes; clicks by object path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Ads.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "support/WorldTest.h"

namespace input_test {
namespace {

using namespace engine;

/// Notes every press that reaches its object.
class PressLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown() override { log->push_back(gameObject().name()); }
};

class Pointer : public support::WorldTest<60> {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    RegisterEngineComponents();
    Screen::SetSize(kWidth, kHeight);
    ui = &world.CreateGameObject("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<RectTransform>();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  /// A button of `size` units centred `at` units above the bottom centre of the canvas.
  Button& MakeButton(const std::string& name, Vector2 at, Vector2 size) {
    auto& go = world.CreateGameObject(name, &ui->transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return go.AddComponent<Button>();
  }

  PointerDispatcher& pointer = PointerDispatcher::Of(world);
  GameObject* ui = nullptr;
};

// A button 400 x 100 units centred 200 units up is 200 x 50 pixels centred at (270, 100).
TEST_F(Pointer, AButtonIsPressedByAReleaseOverItOnly) {
  auto& b = MakeButton("b", {0, 200}, {400, 100});
  auto& topmost = MakeButton("over", {0, 200}, {100, 100});
  Frames(1);
  pointer.Down({200, 100});
  EXPECT_EQ(pointer.pressed(), &b);
  pointer.Up(Vector2{200, 100});
  EXPECT_EQ(b.pressCount(), 1);
  EXPECT_EQ(pointer.pressed(), nullptr);

  pointer.Down({200, 100});
  pointer.Up(Vector2{10, 950});  // slid off before letting go
  EXPECT_EQ(b.pressCount(), 1);

  pointer.Down({200, 100});
  pointer.Move({10, 950});
  pointer.Up();  // let go where it was last seen: off the button
  EXPECT_EQ(b.pressCount(), 1);

  pointer.Down({270, 100});  // where both overlap
  pointer.Up(Vector2{270, 100});
  EXPECT_EQ(topmost.pressCount(), 1) << "the one drawn last is on top";
  EXPECT_EQ(b.pressCount(), 1);

  Frames(1);
  EXPECT_FALSE(world.inputFrame().pointerDown) << "presses on buttons stay out of the game";
}

TEST_F(Pointer, OtherPressesReachTheGameAsTheyCame) {
  pointer.Down({100, 60});
  Frames(1);
  EXPECT_TRUE(world.inputFrame().pointerDown);
  EXPECT_EQ(world.inputFrame().pointerPosition, (Vector2{100, 60}));
  pointer.Move({150, 160});
  Frames(1);
  EXPECT_TRUE(world.inputFrame().pointerHeld);
  EXPECT_EQ(world.inputFrame().pointerPosition, (Vector2{150, 160}));
  pointer.Up();
  Frames(1);
  EXPECT_TRUE(world.inputFrame().pointerUp);
  EXPECT_EQ(world.inputFrame().pointerPosition, (Vector2{150, 160})) << "up without a position";
}

TEST_F(Pointer, TheStickDragsFromARestPointAndLetsGo) {
  pointer.Stick({1, 0});
  Frames(1);
  EXPECT_TRUE(world.inputFrame().pointerDown);
  Vector2 pushed = world.inputFrame().pointerPosition;
  EXPECT_GT(pushed.x, kWidth / 2.0f);
  EXPECT_FLOAT_EQ(pushed.y, kHeight * 0.25f);
  pointer.Stick({0, 1});
  Frames(1);
  EXPECT_FALSE(world.inputFrame().pointerDown) << "still the same drag";
  EXPECT_GT(world.inputFrame().pointerPosition.y, kHeight * 0.25f);
  // A mouse press while the stick drags does not start a second pointer.
  pointer.Down({10, 950});
  pointer.Stick({0, 0});
  Frames(1);
  EXPECT_TRUE(world.inputFrame().pointerUp);
}

TEST_F(Pointer, TheAdvertTakesEveryPressAndItsCloseButtonEndsIt) {
  sdk::Ads& ads = sdk::Ads::Of(world);
  ads.SetSdkKey("key");
  ads.Initialize();
  Frames(1);
  ads.LoadInterstitial("unit");
  Frames(1);
  ads.ShowInterstitial("unit", "test");
  Frames(1);
  ASSERT_NE(ads.showing(), nullptr);
  auto& under = MakeButton("under", {0, 200}, {400, 100});
  pointer.Down({200, 100});  // on the advert over a button, not on its close button
  pointer.Up(Vector2{200, 100});
  Frames(1);
  EXPECT_NE(ads.showing(), nullptr);
  EXPECT_EQ(under.pressCount(), 0);
  EXPECT_FALSE(world.inputFrame().pointerDown);
  ScreenRect close = AdvertCloseRect(kWidth, kHeight);  // top-left origin
  pointer.Down({(close.x0 + close.x1) / 2, kHeight - (close.y0 + close.y1) / 2});
  EXPECT_EQ(ads.showing(), nullptr);
}

// A full-screen advert covers the joystick: the game must not go on walking under it.
TEST_F(Pointer, AnAdvertThatComesUpUnderAHeldPressLetsItGoForTheGame) {
  sdk::Ads& ads = sdk::Ads::Of(world);
  ads.SetSdkKey("key");
  ads.Initialize();
  Frames(1);
  struct Case {
    const char* what;
    bool stick;
  };
  for (const Case& c : {Case{"a finger", false}, Case{"the stick", true}}) {
    SCOPED_TRACE(c.what);
    // Once a frame, as the window sends them: the finger drags on, the stick stays pushed.
    auto hold = [&](float x) { c.stick ? pointer.Stick({x, 0}) : pointer.Move({x * 100, 60}); };
    if (!c.stick) pointer.Down({100, 60});
    hold(1);
    Frames(1);
    ASSERT_TRUE(world.inputFrame().pointerHeld);
    ads.LoadInterstitial("unit");
    Frames(1);
    ads.ShowInterstitial("unit", "test");
    ASSERT_NE(ads.showing(), nullptr);
    bool letGo = false;
    for (int i = 0; i < 3; ++i) {
      hold(-1);
      Frames(1);
      letGo = letGo || world.inputFrame().pointerUp;
      EXPECT_FALSE(world.inputFrame().pointerHeld) << "frame " << i << " of the advert";
    }
    EXPECT_TRUE(letGo);
    ads.CloseShowing();
    if (!c.stick) {
      pointer.Up();
      pointer.Down({100, 60});
    }
    hold(1);
    Frames(1);
    EXPECT_TRUE(world.inputFrame().pointerHeld) << "a press after the advert is the game's";
    c.stick ? pointer.Stick({}) : pointer.Up();
    Frames(1);
  }
}

TEST_F(Pointer, APressOnTheGameCallsOnPointerDownOfTheFirstObjectHitFromTheMainCamera) {
  std::vector<std::string> log;
  auto& cam = world.CreateGameObject("camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  auto box = [&](const char* name, Vector3 at) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().size = {2, 2, 0.2f};
    go.AddComponent<PressLog>().log = &log;
  };
  box("near", {0, 0, 10});
  box("far", {0, 0, 20});
  box("aside", {8, 0, 10});
  Frames(1);
  pointer.Down({kWidth / 2.0f, kHeight / 2.0f});  // the screen's centre looks down +z
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"near"}));
  Frames(2);
  EXPECT_EQ(log.size(), 1u) << "held: no second press";
  pointer.Up();
  pointer.Down({5, 5});
  Frames(1);
  EXPECT_EQ(log.size(), 1u) << "pressed on nothing";
  pointer.Up();
  auto& b = MakeButton("b", {0, 960}, {400, 100});  // over the screen's centre
  Frames(1);
  pointer.Down({kWidth / 2.0f, kHeight / 2.0f});
  Frames(1);
  EXPECT_EQ(log.size(), 1u) << "a button over the object takes the press";
  pointer.Up();
  EXPECT_EQ(b.pressCount(), 1);
}

TEST_F(Pointer, AClickPressesTheNamedButtonOnlyWhenItCanBePressed) {
  auto& b = MakeButton("b", {0, 200}, {400, 100});
  Frames(1);
  EXPECT_TRUE(pointer.Click("/UI/b"));
  b.interactable = false;
  EXPECT_FALSE(pointer.Click("/UI/b"));
  EXPECT_FALSE(pointer.Click("/UI/none"));
  EXPECT_FALSE(pointer.Click("/UI")) << "nothing to press there";
  EXPECT_EQ(b.pressCount(), 1);
}

}  // namespace
}  // namespace input_test
