#pragma once
// UpgradeZone: the pad of one army group, below the group in the hierarchy. On a friendly zone
// the hero stepping on it lights the group's outline and opens the group upgrade window for it;
// the window closes once the hero stands on no pad at all.
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class IUpgradable;
class Level;
class OutlineObj;

class UpgradeZone : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<UpgradeZone>& r);

  /// Pads the hero stands on, counted over the whole run (never reset).
  static inline int actives = 0;

  engine::Ref<OutlineObj> _outline;  // found at start, here or above
  engine::Ref<Level> level;          // found at start
  /// The group (here or above), nullptr once it is gone.
  IUpgradable* upgrade() const;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Counts(engine::Collider& other) const;
  engine::Ref<engine::Component> upgrade_;
};
