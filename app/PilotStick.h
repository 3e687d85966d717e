#pragma once
// PilotStick: the autopilot's finger on the floating joystick. It turns a wanted walking
// direction into pointer events on the 1080 x 1920 reference screen (origin bottom-left):
// a press at a fixed spot, then drags to the full knob reach in that direction. Screen right
// is world +x and screen up world +z, so a world direction maps straight onto the drag.
#include <optional>
#include <vector>

#include "app/Script.h"
#include "platform/core/Vector.h"

namespace marchline {

class PilotStick {
 public:
  /// Where the finger goes down, and how far the knob reaches (pixels).
  static constexpr float kCentreX = 540, kCentreY = 640, kReach = 100;

  /// Walks along world (x, z) direction `dir` (normalised here); appends the events.
  void Steer(engine::Vector2 dir, std::vector<ScriptEvent>& out);
  /// Lifts the finger (the hero stands and turns to its target); nothing if already up.
  void Lift(std::vector<ScriptEvent>& out);
  bool held() const { return held_; }

 private:
  bool held_ = false;
  std::optional<engine::Vector2> knob_;  // the last drag position while held
};

}  // namespace marchline
