#pragma once
// Tower: the stationary combatant of a zone. Senses, picks the nearest hostile combatant,
// turns its gunner towards it and fires through its ShootController. The fall of a zone's
// tower is reported to the zone.
#include <vector>

#include "combat/Target.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
}
class Level;

class Tower : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Tower>& r);

  engine::Ref<Level> level;  // found at start
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::Ref<engine::Transform> lookPers;  // the gunner that turns
  engine::Ref<engine::GameObject> poof;     // smoke template

  void Start() override;
  void Update() override;
  /// Side and colours; listener of the zone's changeState.
  void ChangeState(bool isFriendly);
  void Die() override;
  void RemoveTarget(Target* target) override { RemoveTargetAndRetarget(target); }

 protected:
  void EngageTarget(Target& target) override;
  void TargetDie(Target* target) override;
};
