#pragma once
// ChestLook: what the win popup's chest shows beside its clips. The animator's "Open" clip
// lifts the lid and pops `prize` out; `prize` is shown only while the state is "Open", and
// its `prizeLabel` ("NEW LOOK!") only when the chest gave something: a hat copied under
// `hats` or the `material` sample switched on (an empty chest opens with no line). Drawing
// only; the popup plays the states.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class ChestLook : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<ChestLook>& r);

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> prize;
  engine::Ref<engine::GameObject> prizeLabel;
  engine::Ref<engine::Transform> hats;
  engine::Ref<engine::GameObject> material;

  void LateUpdate() override;
};
