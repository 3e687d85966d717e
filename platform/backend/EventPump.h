#pragma once
// EventPump: turns the window's SDL events of one frame into game input. The left mouse
// button and the first touch are the primary pointer (through the world's PointerDispatcher); keys
// A, B, X, Z, Escape, Space and Return reach the game's key feed; the arrow keys and a game
// controller's left stick drag the joystick; F11 toggles full screen; focus changes tell the
// social SDK the game was hidden or shown.
#include <cstdint>

#include "platform/core/Vector.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {
class World;
}

namespace engine::backend {

class GameWindow;

class EventPump {
 public:
  ~EventPump();
  /// Handles every waiting event; false once the player closed the window.
  bool Pump(World& world, GameWindow& window);

 private:
  void HandlePointer(World& world, GameWindow& window, const SDL_Event& e);
  void HandleKey(World& world, GameWindow& window, const SDL_Event& e);
  void OpenController(int index);
  Vector2 StickDirection() const;

  _SDL_GameController* controller_ = nullptr;
  int64_t finger_ = -1;  // the touch that is the primary pointer; -1 when none is down
};

}  // namespace engine::backend
