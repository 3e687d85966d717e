/*
 * Swings a hint from side to side while the joystick can be used, until the knob is pulled far
 * enough; that hides the object and stores a flag which Start reads in later runs.
 */
#include "flow/DragHint.h"

#include <cmath>

#include "movement/Handle.h"
#include "movement/JoyStick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

void DragHint::Start() {
  if (engine::PlayerPrefs::GetInt(kShownKey) == 1) gameObject().SetActive(false);
}

void DragHint::Update() {
  if (Handle::Instance && Handle::Instance->localPosition().magnitude() >= kDragDistance) {
    engine::PlayerPrefs::SetInt(kShownKey, 1);
    gameObject().SetActive(false);
    return;
  }
  bool waiting = !JoyStick::Enabled || engine::Time::timeScale() == 0;
  // Acts only when the state differs, so SetActive is not called every frame.
  if (content && content->activeSelf() == waiting) content->SetActive(!waiting);
  // One sweep to each side every two seconds, on the wall clock (menus may pause the game).
  float x = sweep * std::sin(engine::Time::unscaledTime() * 3.14159f);
  // With sweep at 140, x is 140 at 0.5 s, about 0 at 1 s and -140 at 1.5 s.
  if (hand) hand->SetLocalPosition({x, 0, 0});
}

void DragHint::Reflect(engine::Reflection<DragHint>& r) {
  r.Field("hand", &DragHint::hand);
  r.Field("content", &DragHint::content);
  r.Field("sweep", &DragHint::sweep);
}
