#pragma once
// JoyStick: the floating on-screen joystick. Its base jumps to where the primary pointer goes
// down; while the pointer is held its knob follows the pointer's offset from that point, at
// most 100 units away. With no pointer held, or while disabled, the base waits off screen and
// the knob rests at the centre.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class JoyStick : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<JoyStick>& r);

  /// The joystick accepts input; switched by the in-game menu. Class-wide.
  static inline bool Enabled = true;
  /// Farthest the knob goes from the centre, in screen pixels (= units of the 1080 canvas).
  static constexpr float kRadius = 100;
  /// Where the base waits while no pointer is held.
  static constexpr engine::Vector3 kOffScreen{0, 99999, 0};

  engine::Ref<engine::Transform> handle;  // the knob
  engine::Vector3 start;                  // pointer position at the press, screen pixels

  void Update() override;

  /// Knob offset for a drag `d` (pixels from the press point): `d` itself within kRadius,
  /// else scaled down to kRadius.
  static engine::Vector3 ClampKnob(engine::Vector3 d);

 private:
  void Rest();
};
