#pragma once
// fakeGold: a decoy gold piece. Logs the layer of whatever enters its trigger and vanishes
// when that is layer 8.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Legacy {

class fakeGold : public engine::Behaviour {
 public:
  static void Reflect(engine::Reflection<fakeGold>& r);

  /// The layer number that removes the decoy.
  static constexpr int kVanishLayer = 8;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Legacy
