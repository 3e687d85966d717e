#pragma once
// EventPump: turns the window's SDL events of one frame into game input. The left mouse
// button and the first touch are the primary pointer (through the world's PointerDispatcher),
// mapped from the window onto the game's fixed screen (ScreenView.h): a press on the bars
// beside it presses nothing, a drag that leaves it goes on along its edge. Keys A, B, X, Z,
// Space and Return reach the game's key feed; the arrow keys and a game controller's left
// stick drag the joystick. What belongs to the window itself (closing, Escape, F11, focus and
// minimising) is reported in WindowNews and never reaches the game; focus changes also tell
// the social SDK the game was hidden or shown.
#include <cstdint>

#include "platform/backend/ScreenView.h"
#include "platform/core/Vector.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {
class World;
}

namespace engine::backend {

/// What one pump heard for the window layer.
struct WindowNews {
  bool closed = false;            // the player closed the window
  bool escape = false;            // Escape was pressed
  bool toggleFullscreen = false;  // F11 was pressed
};

class EventPump {
 public:
  ~EventPump();
  /// Handles every waiting event; `points` is where the game's screen lies in the window, in
  /// window points (the unit of SDL's mouse positions).
  WindowNews Pump(World& world, const ScreenView& points);
  /// Waits up to `milliseconds` for an event (leaving it for the next Pump), so that a loop
  /// with nothing to do sleeps.
  static void Wait(int milliseconds);
  /// One event (Pump's step, and what tests inject).
  void Handle(World& world, const SDL_Event& e, const ScreenView& points, WindowNews& news);

  /// Off: the pointer, keys and stick no longer reach the game (it is paused, or the window's
  /// options are open); a press the game holds is let go where it last was.
  void SetGameInput(World& world, bool on);
  bool gameInput() const { return gameInput_; }
  /// Presses starting inside `r` (window points) are the window layer's own (its buttons):
  /// the game never sees them. Empty by default.
  void Reserve(const PixelRect& r) { reserved_ = r; }
  /// True from a focus loss, hiding or minimising until the window is back (focus gained,
  /// shown or restored); false at the start.
  bool away() const { return away_; }

 private:
  void HandleWindow(World& world, const SDL_Event& e);
  void HandlePointer(World& world, const SDL_Event& e, const ScreenView& points);
  void HandleKey(World& world, const SDL_Event& e, WindowNews& news);
  void OpenController(int index);
  Vector2 StickDirection() const;

  _SDL_GameController* controller_ = nullptr;
  int64_t finger_ = -1;  // the touch that is the primary pointer; -1 when none is down
  bool held_ = false;    // the game holds a press of ours (mouse or touch)
  bool gameInput_ = true;
  bool away_ = false;
  PixelRect reserved_;
};

}  // namespace engine::backend
