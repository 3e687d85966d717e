#pragma once
// Input: the primary pointer and a few keys, latched once per frame (frame step 1).
// A backend, a script or the autopilot writes into the World's InputFeed between frames;
// game code reads the latched frame through the static Input facade.
#include <bitset>
#include <vector>

#include "platform/core/Vector.h"

namespace engine {

enum class KeyCode {
  A,
  B,
  X,
  Z,
  Escape,
  Space,
  Return,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F11,
  Count
};

/// What the game sees in one frame.
struct InputFrame {
  bool pointerDown = false;  // went down this frame
  bool pointerHeld = false;  // is down after this frame's events
  bool pointerUp = false;    // went up this frame
  Vector2 pointerPosition;   // pixels, origin bottom-left
  std::bitset<static_cast<size_t>(KeyCode::Count)> keysDown;
};

/// Queue of input events waiting for the next latch.
class InputFeed {
 public:
  void PointerDown(Vector2 pixels);
  void PointerMove(Vector2 pixels);
  void PointerUp();
  void PointerUp(Vector2 pixels);
  void KeyDown(KeyCode key);
  bool pointerHeld() const { return held_; }
  /// Applies the queued events to `frame` and empties the queue.
  void Latch(InputFrame& frame);

 private:
  enum class Kind { Down, Move, Up, Key };
  struct Ev {
    Kind kind;
    Vector2 pos;
    bool hasPos;
    KeyCode key;
  };
  std::vector<Ev> events_;
  bool held_ = false;  // the pointer state after every queued event
  Vector2 position_;
};

class Input {
 public:
  /// Button 0 is the primary pointer (left mouse button or first touch).
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  /// Pointer position in pixels, origin bottom-left, z = 0.
  static Vector3 mousePosition();
  static bool GetKeyDown(KeyCode key);
  /// 1 while the primary pointer is held, else 0.
  static int touchCount();
};

/// The screen in pixels: 1080 x 1920 portrait, in the window too (it scales only its drawing).
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
