/*
 * Drains SDL's queue and sorts what it finds: window events set the away flag or WindowNews, while
 * keys and presses go on to the world unless game input is off. held_ and finger_ carry one
 * accepted press across pumps, so that its moves and its release are matched to it. The stick is
 * not driven by events; its state is read once the queue is empty. Losing the window turns game
 * input off, and nothing here turns it on again: that is left to a caller of SetGameInput.
 */
#include "platform/backend/EventPump.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <optional>
#include <utility>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/sdk/Social.h"

namespace engine::backend {

namespace {
// Stick travel below this share of full range is the stick at rest.
constexpr float kStickDeadZone = 0.2f;

// The arrows are passed on as keys here as well as steering through StickDirection. A key outside
// this list gives nullopt, and HandleKey drops it.
std::optional<KeyCode> GameKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_a:
      return KeyCode::A;
    case SDLK_b:
      return KeyCode::B;
    case SDLK_x:
      return KeyCode::X;
    case SDLK_z:
      return KeyCode::Z;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return std::nullopt;
  }
}
}  // namespace

// Has to run while SDL is still up, so before SDL_Quit.
EventPump::~EventPump() {
  if (controller_) SDL_GameControllerClose(controller_);
}

WindowNews EventPump::Pump(World& world, const ScreenView& points) {
  WindowNews news;
  SDL_Event e;
  // The window's interface hears every event too, once its backend is up (tests pump
  // without one).
  const bool imgui = ImGui::GetCurrentContext() && ImGui::GetIO().BackendPlatformUserData;
  while (SDL_PollEvent(&e)) {
    if (imgui) ImGui_ImplSDL2_ProcessEvent(&e);
    Handle(world, e, points, news);
  }
  // Sent after the loop, so it reflects every event just polled, including one that switched game
  // input off.
  if (gameInput_) PointerDispatcher::Of(world).Stick(StickDirection());
  return news;
}

void EventPump::Wait(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void EventPump::Handle(World& world, const SDL_Event& e, const ScreenView& points,
                       WindowNews& news) {
  switch (e.type) {
    case SDL_QUIT:
      news.closed = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(world, e);
      break;
    case SDL_KEYDOWN:
      HandleKey(world, e, news);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // In this event `which` is an instance id, but in the added event it is a device index, so
      // the open controller's id has to be looked up to compare them.
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      break;
    default:
      HandlePointer(world, e, points);
  }
}

void EventPump::SetGameInput(World& world, bool on) {
  // Repeated calls with the same value stop here, so a press is not let go twice.
  if (on == gameInput_) return;
  gameInput_ = on;
  if (on) return;
  PointerDispatcher& pointer = PointerDispatcher::Of(world);
  if (held_) pointer.Up();
  held_ = false;
  // Forgetting the touch makes its later moves and its lift match nothing, even if game input is
  // back on before the finger leaves the screen.
  finger_ = -1;
  pointer.Stick({});
}

void EventPump::HandleWindow(World& world, const SDL_Event& e) {
  bool away = away_;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      away = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      away = false;
      break;
    default:
      return;
  }
  // One change can bring several events, such as minimising with a loss of focus; only the first
  // of them gets past here.
  if (away == away_) return;
  away_ = away;
  // The rest of this pump's events find the game already paused.
  if (away) SetGameInput(world, false);
  sdk::Social::Of(world).NotifyGameShown(!away);
}

void EventPump::HandleKey(World& world, const SDL_Event& e, WindowNews& news) {
  // Key repeat is dropped for the window's keys too, so holding F11 toggles once.
  if (e.key.repeat) return;
  switch (e.key.keysym.sym) {
    case SDLK_F11:
      news.toggleFullscreen = true;
      return;
    case SDLK_ESCAPE:
      news.escape = true;
      return;
    default:
      break;
  }
  if (!gameInput_) return;
  if (auto key = GameKey(e.key.keysym.sym)) world.input().KeyDown(*key);
}

void EventPump::HandlePointer(World& world, const SDL_Event& e, const ScreenView& points) {
  if (!gameInput_) return;
  PointerDispatcher& pointer = PointerDispatcher::Of(world);
  // Mouse positions come in window points, touches as shares of the window.
  auto touch = [&](float x, float y) {
    // For example, x = 0.5 in a window 1280 points wide becomes 640, the unit mouse positions
    // already have.
    return std::pair<float, float>{x * static_cast<float>(points.windowWidth),
                                   y * static_cast<float>(points.windowHeight)};
  };
  auto down = [&](float x, float y) {
    // A second press is refused while one is held, so a touch during a mouse drag changes nothing.
    // The reserved area is tested before mapping because it is in window points.
    if (held_ || reserved_.Contains(x, y)) return false;
    std::optional<Vector2> at = points.ToLogical(x, y);
    if (!at) return false;  // on the bars
    // The autopilot's finger may hold the pointer: then this press goes nowhere.
    held_ = pointer.Down(*at);
    return held_;
  };
  // A mouse moved with no press of ours is no finger on the screen.
  auto move = [&](float x, float y) {
    if (held_) pointer.Move(points.ClampedToLogical(x, y));
  };
  auto up = [&](float x, float y) {
    // A press that was refused, or already let go by SetGameInput, must not send a release.
    if (!held_) return;
    pointer.Up(points.ClampedToLogical(x, y));
    held_ = false;
  };
  auto fx = [](int v) { return static_cast<float>(v); };
  switch (e.type) {
    // Touches also arrive as synthesised mouse events; those are skipped, the touch counts.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && finger_ < 0)
        down(fx(e.button.x), fx(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0) move(fx(e.motion.x), fx(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && finger_ < 0)
        up(fx(e.button.x), fx(e.button.y));
      break;
    case SDL_FINGERDOWN:
      if (finger_ < 0) {
        auto [x, y] = touch(e.tfinger.x, e.tfinger.y);
        // Only an accepted touch becomes the pointer. A refused one leaves finger_ at -1, so the
        // mouse and later touches still work.
        if (down(x, y)) finger_ = e.tfinger.fingerId;
      }
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId == finger_) {
        auto [x, y] = touch(e.tfinger.x, e.tfinger.y);
        move(x, y);
      }
      break;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId == finger_) {
        auto [x, y] = touch(e.tfinger.x, e.tfinger.y);
        up(x, y);
        finger_ = -1;
      }
      break;
    default:
      break;
  }
}

void EventPump::OpenController(int index) {
  // The first controller is kept; others added while it is open are ignored.
  if (!controller_ && SDL_IsGameController(index)) controller_ = SDL_GameControllerOpen(index);
}

// Each arrow or full stick deflection counts as 1 per axis, and the result is not normalised: up
// and right together give (1, 1).
Vector2 EventPump::StickDirection() const {
  // Entries are 0 or 1 and are subtracted as ints, so left alone gives -1 and left with right
  // gives 0.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // Up on screen is +y for the game (origin bottom-left).
  Vector2 d{static_cast<float>(keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT]),
            static_cast<float>(keys[SDL_SCANCODE_UP] - keys[SDL_SCANCODE_DOWN])};
  if (controller_) {
    auto axis = [&](SDL_GameControllerAxis a) {
      // A reading of 6000 gives about 0.18 and counts as rest; 8000 gives about 0.24 and passes
      // unchanged, not rescaled from the edge of the dead zone.
      float v = SDL_GameControllerGetAxis(controller_, a) / 32767.0f;
      return std::abs(v) < kStickDeadZone ? 0.0f : v;
    };
    // SDL's stick y grows downwards.
    d += Vector2{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
  }
  return d;
}

}  // namespace engine::backend
