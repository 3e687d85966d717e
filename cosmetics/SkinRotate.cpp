/*
 * Turns the model by the pointer's movement since the last frame, from a press on it until button
 * 0 is released.
 */
#include "cosmetics/SkinRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/serialization/Reflection.h"

void SkinRotate::OnPointerDown() {
  _active = true;
  _mouseStart = engine::Input::mousePosition().x;
}

void SkinRotate::Update() {
  if (!_active) return;
  const float x = engine::Input::mousePosition().x;
  // A drag to the right gives a negative angle. With multiple 100, moving 10 pixels left in a 0.02
  // s frame turns it 20 degrees.
  const float degrees = (_mouseStart - x) * engine::Time::unscaledDeltaTime() * multiple;
  transform().Rotate(engine::Vector3{0, 1, 0}, degrees);
  _mouseStart = x;
  // Tested last, so the release frame's movement still counts.
  if (engine::Input::GetMouseButtonUp(0)) _active = false;
}

void SkinRotate::Reflect(engine::Reflection<SkinRotate>& r) {
  r.Field("multiple", &SkinRotate::multiple);
  r.Field("_active", &SkinRotate::_active);
  r.Field("_mouseStart", &SkinRotate::_mouseStart);
}
