#pragma once
// HealthRegenParticle: the single health regeneration effect, played above the hero while it
// regains health in a friendly base area.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class ParticleSystem;
}  // namespace engine

class Target;

class HealthRegenParticle : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<HealthRegenParticle>& r);

  static inline engine::Ref<HealthRegenParticle> Instance;

  engine::Ref<engine::ParticleSystem> _part;  // the effect on this object, found at creation
  bool currentState = false;                  // the effect is playing

  void Awake() override;
  /// Moves the effect under `tr` at local position `pos` (the hero, or the rewarded unit).
  void ChangeParent(engine::Transform* tr, engine::Vector3 pos);
  /// Plays (true) or stops (false) the effect; a repeated state does nothing.
  void ChangeState(bool isActive);

  /// One frame of health regeneration for `t` (the hero or the rewarded unit in a friendly
  /// base): counts `timer` down on scaled time; when it has run out, restarts it at `period`
  /// and either stops the effect at full health or adds one point and plays the effect.
  /// Returns true when a point was added; the caller then announces the new health.
  static bool RegenerationTick(Target& t, float& timer, float period);
};
