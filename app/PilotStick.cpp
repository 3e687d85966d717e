#include "app/PilotStick.h"

#include <cmath>

namespace marchline {

namespace {
ScriptEvent Pointer(ScriptEvent::Kind kind, engine::Vector2 at, bool hasPosition = true) {
  ScriptEvent e;
  e.kind = kind;
  e.x = at.x;
  e.y = at.y;
  e.hasPosition = hasPosition;
  return e;
}
}  // namespace

void PilotStick::Steer(engine::Vector2 dir, std::vector<ScriptEvent>& out) {
  const engine::Vector2 centre{kCentreX, kCentreY};
  if (!held_) {
    // The joystick takes the press point as its centre; the drag follows next frame.
    out.push_back(Pointer(ScriptEvent::Kind::PointerDown, centre));
    held_ = true;
    knob_.reset();
    return;
  }
  float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (length < 1e-6f) return;
  // Whole pixels keep a recording of the drags exact.
  engine::Vector2 knob{std::round(centre.x + dir.x / length * kReach),
                       std::round(centre.y + dir.y / length * kReach)};
  if (knob_ && knob_->x == knob.x && knob_->y == knob.y) return;
  out.push_back(Pointer(ScriptEvent::Kind::PointerMove, knob));
  knob_ = knob;
}

void PilotStick::Lift(std::vector<ScriptEvent>& out) {
  if (!held_) return;
  out.push_back(Pointer(ScriptEvent::Kind::PointerUp, {}, false));
  held_ = false;
  knob_.reset();
}

}  // namespace marchline
