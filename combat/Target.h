#pragma once
// Target: the base of every combatant (towers, the hero, army units, bosses, the rewarded
// unit). Holds the side, health, the hostile combatants in sensing range and the current
// target, and raises death, target and health Events.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RuntimeOnly.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace Bonuses {
class SpawnerBonuses;
}

class Target : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Target>& r);

  Target();

  /// Transforms of the combatants friendly at their start and not yet destroyed, in order of
  /// registration. Class-wide: survives a scene reload (every entry removes itself).
  static std::vector<engine::Ref<engine::Transform>>& friendlyPoses();
  static inline std::vector<engine::Ref<engine::Transform>> friendlyPoses_;

  // ---- Scene data ----
  bool isEnemy = false;
  int maxHp = 10;
  engine::Ref<engine::Animator> Animator;

  // ---- State (read by everyone, written by the combatant and its subclasses) ----
  // A copy takes isDie, Bonuses and Health; what the combatant found and who listens to it
  // (RuntimeOnly) start afresh in the copy.
  bool isDie = false;
  /// Bonus set of the group the combatant belongs to; absent for the hero and towers.
  engine::Ref<::Bonuses::SpawnerBonuses> Bonuses;
  engine::RuntimeOnly<bool> haveTarget;
  engine::RuntimeOnly<engine::Ref<Target>> unitTarget;
  int Health = 0;
  /// Hostile combatants in sensing range, in order of entry; may hold duplicates.
  engine::RuntimeOnly<std::vector<engine::Ref<Target>>> targets;

  /// Raised with this combatant when it dies.
  engine::RuntimeOnly<engine::Event<Target*>> dieEvent;
  /// Raised with the new current target, or nullptr when it is lost.
  engine::RuntimeOnly<engine::Event<Target*>> changeTarget;
  /// Raised after every change of health with (Health, maxHp).
  engine::RuntimeOnly<engine::Event<int, int>> changeHealth;

  void Start() override;
  void OnDestroy() override;

  /// Applies `damage` from `attacker` (unused by the base); ignored at exactly 0 health or
  /// while dying.
  virtual void TakeDamageIn(Target* attacker, int damage);
  /// Sets maxHp only; Health and the Events are untouched.
  virtual void UpdateMaxHp(int newMaxHp) { maxHp = newMaxHp; }
  /// Appends to targets and follows the target's death (RemoveTarget).
  virtual void AddTarget(Target* target);
  /// Removes the first occurrence of `target` from targets.
  virtual void RemoveTarget(Target* target);
  /// Raises dieEvent, then destroys the scene object.
  virtual void Die();

  /// The entry of targets nearest to this combatant (strictly nearer wins, so the earlier of
  /// two equal entries); nullptr when there is none.
  Target* NearestTarget() const;

 protected:
  /// Listener of the combatant's own dieEvent.
  virtual void DieEvent(Target* /*target*/) {}

  // ---- The nearest-target search shared by the combatants that pick targets ----
  /// Starts a search unless one is already waiting; at most one is pending per combatant.
  void TryFindEnemy();
  /// The search found `target` (already in unitTarget): engage it and announce it.
  virtual void EngageTarget(Target& target);
  /// Listener of the current target's dieEvent: drop it and search again.
  virtual void TargetDie(Target* target);
  /// Drops the current target, announces none and searches again.
  void LoseTarget();
  /// RemoveTarget of the combatants that pick targets: also drops the current target (and
  /// searches again) when it is the one removed.
  void RemoveTargetAndRetarget(Target* target);
  /// The window's burst of pieces for this combatant's death, in the colour of its first
  /// renderer and scaled by its height; nothing headless.
  void BurstFeedback();
  /// Seconds between searches while nothing is in range.
  static constexpr float kSearchPeriod = 0.5f;

 private:
  engine::Routine SearchRoutine();
  engine::RuntimeOnly<bool> searchPending_;
};
