// The window's loop with SDL events injected as the window system would send them (SDL's
// event queue alone, no display): focus loss, hiding and minimising pause the game (no frame
// is played, every clock stands still, the mixer is muted, a held press is let go) until
// the window is back; Escape opens the options, which pause the game without muting it, and
// closes them again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "app/window/OptionsScreen.h"
#include "app/window/PlayLoop.h"
#include "app/window/WindowPrefs.h"
#include "platform/backend/AudioMixer.h"
#include "platform/backend/EventPump.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

using engine::backend::AudioMixer;
using engine::backend::EventPump;
using engine::backend::ScreenView;
using marchline::PlayLoop;
using Turn = PlayLoop::Turn;

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

/// Loud enough to hear: the mixer's output for a fresh click.
float Loudness(AudioMixer& mixer) {
  mixer.Play(engine::SynthKind::Click, 1, 1);
  std::vector<float> out(2 * 512, 0.0f);
  mixer.Mix(out.data(), 512);
  float sum = 0;
  for (float v : out) sum += v < 0 ? -v : v;
  return sum;
}

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    marchline::SessionOptions o;
    o.scene = kFixtures + "/field.json";
    o.dataDir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    session_ = std::make_unique<marchline::Session>(o);
    std::string error;
    ASSERT_TRUE(session_->Start(error)) << error;
    loop_ = std::make_unique<PlayLoop>(*session_, events_, mixer_, options_);
  }
  void TearDown() override {
    loop_.reset();
    session_.reset();
    SDL_Quit();
  }

  Turn Step() {
    std::string error;
    engine::backend::WindowNews news;
    Turn t = loop_->Step(view_, 1.0 / 60, error, news);
    EXPECT_NE(t, Turn::Failed) << error;
    return t;
  }

  ScreenView view_ = ScreenView::Fit(540, 960);
  EventPump events_;
  AudioMixer mixer_;
  marchline::WindowPrefs prefs_;
  marchline::OptionsScreen options_{prefs_};
  std::unique_ptr<marchline::Session> session_;
  std::unique_ptr<PlayLoop> loop_;
};

struct AwayAndBack {
  const char* name;
  Uint8 away, back;
};

class PauseWhileAway : public Pause, public ::testing::WithParamInterface<AwayAndBack> {};

TEST_P(PauseWhileAway, StopsTheFramesAndMutesUntilTheWindowIsBack) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), Turn::Played);
  const float before = engine::Time::time();
  ASSERT_EQ(loop_->frame(), 3);
  EXPECT_GT(Loudness(mixer_), 0.01f);
  // A finger on the field when the window goes away.
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 600);
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_TRUE(session_->world().input().pointerHeld());

  PushWindowEvent(GetParam().away);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(), Turn::Paused);
  EXPECT_EQ(loop_->frame(), 4) << "no frame played while away";
  EXPECT_EQ(engine::Time::frameCount(), 4u);
  EXPECT_GT(engine::Time::time(), before);
  const float stood = engine::Time::time();
  EXPECT_TRUE(mixer_.muted());
  EXPECT_EQ(Loudness(mixer_), 0.0f) << "nothing heard while away";
  EXPECT_FALSE(session_->world().input().pointerHeld()) << "the held press was let go";
  // Keys and presses while away are not the game's.
  PushKey(SDLK_a);
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 600);
  EXPECT_EQ(Step(), Turn::Paused);
  EXPECT_FALSE(session_->world().input().pointerHeld());

  PushWindowEvent(GetParam().back);
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_EQ(loop_->frame(), 5);
  EXPECT_FALSE(mixer_.muted());
  EXPECT_GT(Loudness(mixer_), 0.01f);
  EXPECT_NEAR(engine::Time::time() - stood, 1.0f / 60, 1e-4f) << "one frame on, not the pause";
}

INSTANTIATE_TEST_SUITE_P(
    Events, PauseWhileAway,
    ::testing::Values(AwayAndBack{"Focus", SDL_WINDOWEVENT_FOCUS_LOST,
                                  SDL_WINDOWEVENT_FOCUS_GAINED},
                      AwayAndBack{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      AwayAndBack{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}),
    [](const ::testing::TestParamInfo<AwayAndBack>& events) {
      return std::string(events.param.name);
    });

TEST_F(Pause, EscapeOpensTheOptionsWhichPauseWithoutMutingAndEscapeClosesThem) {
  EXPECT_EQ(Step(), Turn::Played);
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(Step(), Turn::Paused);
  EXPECT_TRUE(options_.open());
  EXPECT_EQ(Step(), Turn::Paused);
  EXPECT_EQ(loop_->frame(), 1);
  EXPECT_FALSE(mixer_.muted());
  // Presses on the game's screen belong to the options while they are open.
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 600);
  EXPECT_EQ(Step(), Turn::Paused);
  EXPECT_FALSE(session_->world().input().pointerHeld());
  PushMouse(SDL_MOUSEBUTTONUP, 270, 600);
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_FALSE(options_.open());
  EXPECT_EQ(loop_->frame(), 2);
  // Escape is the window's: the game never hears it.
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(Pause, TheGearIsTheWindowsAndABarPressesNothing) {
  // The gear's centre, in window points of a squarer window (bars left and right).
  view_ = ScreenView::Fit(700, 900);
  engine::backend::PixelRect gear = view_.ToWindow(marchline::OptionsScreen::GearRect());
  PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>((gear.x0 + gear.x1) / 2),
            static_cast<int>((gear.y0 + gear.y1) / 2));
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_FALSE(session_->world().input().pointerHeld());
  PushMouse(SDL_MOUSEBUTTONUP, 0, 0);
  PushMouse(SDL_MOUSEBUTTONDOWN, 30, 450);  // the left bar
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_FALSE(session_->world().input().pointerHeld());
  PushMouse(SDL_MOUSEBUTTONUP, 30, 450);
  PushMouse(SDL_MOUSEBUTTONDOWN, 350, 450);  // the picture's centre
  EXPECT_EQ(Step(), Turn::Played);
  EXPECT_TRUE(session_->world().input().pointerHeld());
  EXPECT_NEAR(engine::Input::mousePosition().x, 540, 3);
  EXPECT_NEAR(engine::Input::mousePosition().y, 960, 3);
}

}  // namespace
}  // namespace window_test
