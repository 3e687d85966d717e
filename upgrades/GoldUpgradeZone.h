#pragma once
// GoldUpgradeZone: the gold pad of a zone. On a friendly zone the hero stepping on it opens
// the gold upgrade window and stepping off closes it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class Level;

class GoldUpgradeZone : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GoldUpgradeZone>& r);

  engine::Ref<Level> level;  // found at start

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Counts(engine::Collider& other) const;
};
