/*
 * Makes a three-way choice each frame: a press places the base, a hold moves the knob, and
 * anything else puts both at rest. The press is tested first because it records the start that the
 * hold measures from.
 */
#include "movement/JoyStick.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Canvas.h"

// A drag of (300, 400) is 500 long and comes back as (60, 80).
engine::Vector3 JoyStick::ClampKnob(engine::Vector3 d) {
  // Exactly kRadius is left as it is: only a longer drag is scaled.
  if (d.sqrMagnitude() > kRadius * kRadius) return d.normalized() * kRadius;
  return d;
}

void JoyStick::Update() {
  if (Enabled && engine::Input::GetMouseButtonDown(0)) {
    start = engine::Input::mousePosition();
    // Only the base is converted to canvas units; start stays in screen pixels, to be subtracted
    // from later pointer positions.
    engine::Vector2 at = engine::Canvas::ScreenToCanvas({start.x, start.y});
    transform().SetPosition({at.x, at.y, 0});
    return;
  }
  if (Enabled && engine::Input::GetMouseButton(0)) {
    engine::Vector3 d = engine::Input::mousePosition() - start;
    if (handle) handle->SetLocalPosition(ClampKnob(d));
    return;
  }
  Rest();
}

void JoyStick::Rest() {
  transform().SetPosition(kOffScreen);
  if (handle) handle->SetLocalPosition({});
}

void JoyStick::Reflect(engine::Reflection<JoyStick>& r) {
  r.Field("handle", &JoyStick::handle);
  r.Field("start", &JoyStick::start);
  r.Static("Enabled", &JoyStick::Enabled);
}
