#pragma once
// ChestLook: the win popup's chest drawn open or closed after its animator's state ("Open"
// or "Close"): `closedLid` while closed; `openLid` and `prizeLabel` (over the hat or colour
// the chest gave) while open. Drawing only; the popup plays the states.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class GameObject;
}  // namespace engine

class ChestLook : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<ChestLook>& r);

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> closedLid;
  engine::Ref<engine::GameObject> openLid;
  engine::Ref<engine::GameObject> prizeLabel;

  void LateUpdate() override;
};
