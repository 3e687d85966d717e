// The window's mouse while the autopilot plays (`play --autoplay`): one pointer for both,
// so a mouse moved over the window or pressed on it while the autopilot's finger drags the
// joystick neither steers that drag nor lets it go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "app/window/OptionsScreen.h"
#include "app/window/PlayLoop.h"
#include "app/window/WindowPrefs.h"
#include "platform/backend/AudioMixer.h"
#include "platform/backend/EventPump.h"
#include "platform/core/World.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

using engine::backend::ScreenView;

void Push(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(AutoplayMouse, TheMouseNeitherSteersNorEndsTheAutopilotsDrag) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  marchline::SessionOptions o;
  o.scene = std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json";
  o.dataDir = TempDir("autoplay-mouse");
  marchline::Session session(o);
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  std::ostringstream lines;
  session.Autoplay(lines, 1.0 / 60);
  engine::backend::EventPump events;
  engine::backend::AudioMixer mixer;
  marchline::WindowPrefs prefs;
  marchline::OptionsScreen options(prefs);
  marchline::PlayLoop loop(session, events, mixer, options);
  const ScreenView view = ScreenView::Fit(540, 960);
  auto step = [&] {
    engine::backend::WindowNews news;
    EXPECT_EQ(loop.Step(view, 1.0 / 60, error, news), marchline::PlayLoop::Turn::Played) << error;
    return session.world().inputFrame();
  };
  for (int i = 0; i < 30; ++i) step();  // the hero walks out
  // The autopilot's thumb stays within the knob's reach of where it went down.
  auto onTheJoystick = [](const engine::InputFrame& in) {
    return in.pointerHeld &&
           engine::Mathf::Hypot(in.pointerPosition.x - 540, in.pointerPosition.y - 640) <= 101;
  };
  ASSERT_TRUE(onTheJoystick(step()));
  struct Case {
    const char* what;
    Uint32 type;
  };
  for (const Case& c :
       {Case{"moved over the window", SDL_MOUSEMOTION}, Case{"pressed", SDL_MOUSEBUTTONDOWN},
        Case{"dragged", SDL_MOUSEMOTION}, Case{"let go", SDL_MOUSEBUTTONUP}}) {
    Push(c.type, 60, 80);  // near the top-left corner, far from the joystick
    EXPECT_TRUE(onTheJoystick(step())) << "the mouse " << c.what;
  }
  SDL_Quit();
}

}  // namespace
}  // namespace window_test
