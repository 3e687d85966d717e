// The autopilot's finger takes a player's path to the game: its joystick drags go through the
// world's pointer dispatcher, so what lies over the joystick (a button, a full-screen advert)
// takes the press as it would take a player's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "flow/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"

namespace autopilot_test {
namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

const std::string kChainScene =
    std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json";

class PilotFinger : public ::testing::Test {
 protected:
  /// A fresh session of the chain from fresh settings, the autopilot playing.
  void Begin() {
    session_.reset();
    frame_ = 0;
    fs::remove_all(dir_);
    marchline::SessionOptions o;
    o.scene = kChainScene;
    o.dataDir = dir_.string();
    session_ = std::make_unique<marchline::Session>(o);
    std::string error;
    ASSERT_TRUE(session_->Start(error)) << error;
    session_->Autoplay(lines_, 1.0 / 60);
  }
  void SetUp() override { Begin(); }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }

  engine::World& world() { return session_->world(); }
  void Frames(int n) {
    std::string error;
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(session_->Frame(++frame_, 1.0 / 60, error), marchline::Session::FrameResult::Ticked)
          << error;
  }
  Vector3 Hero() { return PlayerController::Instance->transform().position(); }
  /// How far the hero walks (flat) over the next `n` frames, and in how many of them the
  /// game saw the pointer held.
  struct Walk {
    float metres = 0;
    int heldFrames = 0;
  };
  Walk Walked(int n) {
    Walk w;
    Vector3 from = Hero();
    for (int i = 0; i < n; ++i) {
      Frames(1);
      if (world().inputFrame().pointerHeld) ++w.heldFrames;
    }
    Vector3 to = Hero();
    w.metres = engine::Mathf::Hypot(to.x - from.x, to.z - from.z);
    return w;
  }
  /// An overlay button over the whole lower half of the screen, where the joystick is pressed.
  engine::Button& ButtonOverTheJoystick() {
    auto& canvas = world().CreateGameObject("Over");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& go = world().CreateGameObject("Cover", &canvas.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0.5f};
    rt.sizeDelta = {0, 0};
    return go.AddComponent<engine::Button>();
  }

  fs::path dir_ = fs::temp_directory_path() / ("pilot-finger-" + std::to_string(::getpid()));
  std::ostringstream lines_;
  std::unique_ptr<marchline::Session> session_;
  long long frame_ = 0;
};

// A walk at the hero's pace covers about 5 m a second.
TEST_F(PilotFinger, ItsDragsWalkTheHeroUnlessAButtonLiesUnderItsThumb) {
  struct Case {
    const char* what;
    bool covered;
  };
  for (const Case& c : {Case{"nothing over the joystick", false}, Case{"a button over it", true}}) {
    SCOPED_TRACE(c.what);
    Begin();
    engine::Button* cover = c.covered ? &ButtonOverTheJoystick() : nullptr;
    Frames(1);  // the hero stands at its spawn point
    Walk walk = Walked(120);
    engine::PointerDispatcher& pointer = engine::PointerDispatcher::Of(world());
    if (c.covered) {
      EXPECT_EQ(walk.heldFrames, 0) << "the press is the button's";
      EXPECT_LT(walk.metres, 0.05f);
      EXPECT_EQ(pointer.pressed(), cover) << "held down by the autopilot's thumb";
    } else {
      EXPECT_EQ(walk.heldFrames, 120);
      EXPECT_GT(walk.metres, 4.0f) << "the hero walks out to the fight";
      EXPECT_EQ(pointer.pressed(), nullptr);
    }
  }
}

TEST_F(PilotFinger, TheHeroStandsWhileAnAdvertShowsAndWalksOnOnceItIsClosed) {
  Frames(1);
  ASSERT_GT(Walked(120).metres, 4.0f) << "walking out to the fight";
  engine::sdk::Ads& ads = engine::sdk::Ads::Of(world());
  ads.LoadInterstitial("finger-test");
  Frames(1);
  ASSERT_TRUE(ads.IsInterstitialReady("finger-test"));
  ads.ShowInterstitial("finger-test", "test");
  ASSERT_NE(ads.showing(), nullptr);
  Frames(10);  // the hero comes to a stop
  // Units of the army may jostle it, but it walks no more.
  Walk still = Walked(120);
  EXPECT_EQ(still.heldFrames, 0) << "every press is the advert's";
  EXPECT_LT(still.metres, 1.5f);
  ASSERT_NE(ads.showing(), nullptr);
  // A player closes it from its close button, through the same dispatcher.
  engine::ScreenRect close = engine::AdvertCloseRect(1080, 1920);  // top-left origin
  engine::PointerDispatcher& pointer = engine::PointerDispatcher::Of(world());
  pointer.Down({(close.x0 + close.x1) / 2, 1920 - (close.y0 + close.y1) / 2});
  pointer.Up();
  ASSERT_EQ(ads.showing(), nullptr);
  Walk on = Walked(120);
  EXPECT_GT(on.heldFrames, 20) << "the autopilot walks on";
  EXPECT_GT(on.metres, 1.5f);
}

}  // namespace
}  // namespace autopilot_test
