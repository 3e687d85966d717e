#pragma once
// gold: a gold piece. Spins each physics step; the hero touching it takes its gold, and the
// digger it came from (its parent) gets the place back.
#include "platform/core/Behaviour.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Legacy {

class gold : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<gold>& r);

  /// Spin in degrees per physics step.
  engine::Vector3 rot;
  /// Gold given on pick-up.
  int addGoldAmount = 1;

  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool taken_ = false;
};

}  // namespace Legacy
