#pragma once
// GoldDigger::GoldIngot: a gold piece dropped by a fallen hostile unit. Jumps off with a random
// push and pays its value when the hero touches it; removed if it falls off the world.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Rigidbody;
}

namespace GoldDigger {

class GoldIngot : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GoldIngot>& r);

  /// World height below which an ingot counts as fallen off the world.
  static constexpr float kLowestY = -20;

  engine::Ref<engine::Rigidbody> body;
  float force = 1;  // strength of the launch impulse
  int cost = 1;     // money paid on pick-up

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace GoldDigger
