#include "platform/backend/EventPump.h"

#include <SDL.h>
#include <imgui_impl_sdl.h>

#include <optional>

#include "platform/backend/GameWindow.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/sdk/Social.h"

namespace engine::backend {

namespace {
// Stick travel below this share of full range is the stick at rest.
constexpr float kStickDeadZone = 0.2f;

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
    case SDLK_ESCAPE:
      return KeyCode::Escape;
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

EventPump::~EventPump() {
  if (controller_) SDL_GameControllerClose(controller_);
}

bool EventPump::Pump(World& world, GameWindow& window) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          sdk::Social::Of(world).NotifyGameShown(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          sdk::Social::Of(world).NotifyGameShown(true);
        break;
      case SDL_KEYDOWN:
        HandleKey(world, window, e);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
          SDL_GameControllerClose(controller_);
          controller_ = nullptr;
        }
        break;
      default:
        HandlePointer(world, window, e);
    }
  }
  PointerDispatcher::Of(world).Stick(StickDirection());
  return open;
}

void EventPump::HandleKey(World& world, GameWindow& window, const SDL_Event& e) {
  if (e.key.repeat) return;
  if (e.key.keysym.sym == SDLK_F11) {
    window.ToggleFullscreen();
    return;
  }
  if (auto key = GameKey(e.key.keysym.sym)) world.input().KeyDown(*key);
}

void EventPump::HandlePointer(World& world, GameWindow& window, const SDL_Event& e) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  float scale = window.PixelsPerPoint();
  auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Mouse points and touch fractions come with the origin at the top-left; the game's at
  // the bottom-left.
  auto mouse = [&](int x, int y) {
    return Vector2{static_cast<float>(x) * scale, fh - static_cast<float>(y) * scale};
  };
  auto touch = [&](float x, float y) { return Vector2{x * fw, fh - y * fh}; };
  PointerDispatcher& pointer = PointerDispatcher::Of(world);
  switch (e.type) {
    // Touches also arrive as synthesised mouse events; those are skipped, the touch counts.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer.Down(mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointer.Move(mouse(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer.Up(mouse(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      if (finger_ < 0) {
        finger_ = e.tfinger.fingerId;
        pointer.Down(touch(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId == finger_) pointer.Move(touch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId == finger_) {
        pointer.Up(touch(e.tfinger.x, e.tfinger.y));
        finger_ = -1;
      }
      break;
    default:
      break;
  }
}

void EventPump::OpenController(int index) {
  if (!controller_ && SDL_IsGameController(index)) controller_ = SDL_GameControllerOpen(index);
}

Vector2 EventPump::StickDirection() const {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // Up on screen is +y for the game (origin bottom-left).
  Vector2 d{static_cast<float>(keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT]),
            static_cast<float>(keys[SDL_SCANCODE_UP] - keys[SDL_SCANCODE_DOWN])};
  if (controller_) {
    auto axis = [&](SDL_GameControllerAxis a) {
      float v = SDL_GameControllerGetAxis(controller_, a) / 32767.0f;
      return std::abs(v) < kStickDeadZone ? 0.0f : v;
    };
    // SDL's stick y grows downwards.
    d += Vector2{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
  }
  return d;
}

}  // namespace engine::backend
