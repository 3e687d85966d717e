/*
 * Queues pointer and key events and folds them, in arrival order, into one InputFrame when Latch
 * runs. The static Input queries then read the current world's frame, so their answers do not
 * change as new events are queued. Screen keeps its size in file-wide values, apart from the feed.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"

namespace engine {
namespace {
const InputFrame& Frame() { return World::Current().inputFrame(); }
int g_width = 1080, g_height = 1920;
}  // namespace

void InputFeed::PointerDown(Vector2 p) {
  // For pointer events the key is only a filler; Latch reads it for Kind::Key alone.
  events_.push_back({Kind::Down, p, true, KeyCode::A});
  held_ = true;
}
void InputFeed::PointerMove(Vector2 p) { events_.push_back({Kind::Move, p, true, KeyCode::A}); }
void InputFeed::PointerUp() {
  events_.push_back({Kind::Up, {}, false, KeyCode::A});
  held_ = false;
}
void InputFeed::PointerUp(Vector2 p) {
  events_.push_back({Kind::Up, p, true, KeyCode::A});
  held_ = false;
}
void InputFeed::KeyDown(KeyCode key) { events_.push_back({Kind::Key, {}, false, key}); }

void InputFeed::Latch(InputFrame& f) {
  // Down, up and key flags last one frame, while pointerHeld carries over from the previous latch.
  f.pointerDown = f.pointerUp = false;
  f.keysDown.reset();
  for (const Ev& e : events_) {
    if (e.hasPos) position_ = e.pos;
    switch (e.kind) {
      case Kind::Down:
        f.pointerDown = true;
        f.pointerHeld = true;
        break;
      case Kind::Up:
        // An Up with no press before it reports nothing; Down and Up in one batch set both flags
        // and leave pointerHeld false.
        if (f.pointerHeld || f.pointerDown) f.pointerUp = true;
        f.pointerHeld = false;
        break;
      case Kind::Key:
        f.keysDown.set(static_cast<size_t>(e.key));
        break;
      case Kind::Move:
        break;
    }
  }
  f.pointerPosition = position_;
  events_.clear();
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Frame().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && Frame().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Frame().pointerUp; }
Vector3 Input::mousePosition() { return Vector3(Frame().pointerPosition, 0); }
bool Input::GetKeyDown(KeyCode key) { return Frame().keysDown.test(static_cast<size_t>(key)); }
int Input::touchCount() { return Frame().pointerHeld ? 1 : 0; }

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
  g_width = w;
  g_height = h;
}

}  // namespace engine
