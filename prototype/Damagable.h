#pragma once
// Damagable: health of the line-push mode's fighters (buildings, units, the hero). A hit
// lowers `hp`; at 0 or less Death() runs, which subclasses override (capture, dying, respawn).
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Transform;
}  // namespace engine

namespace Legacy {

class Damagable : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Damagable>& r);

  bool enemy = false;
  /// Hits are ignored, the bar included.
  bool invincible = false;
  int maxHp = 10;
  /// Current health; maxHp at start.
  int hp = 0;
  /// The bar's fill (x scale = hp / maxHp); its parent object is the whole bar.
  engine::Ref<engine::Transform> hpBar;
  /// Raised when the object is destroyed; bullets flying at it listen.
  engine::Event<> onDestroy;

  /// Full health and the bar hidden. Subclasses call it first from their own Start.
  void Start() override;
  void OnDestroy() override;

  /// A bullet arrived with `damage`.
  virtual void BulletHit(int damage);
  /// Health ran out: the base destroys the object.
  virtual void Death();
  /// Hides the bar at full or no health, else shows it filled to hp / maxHp.
  void UpdateHp();

 protected:
  /// The effect of BulletHit: hp -= damage, Death() at 0 or less, then UpdateHp().
  void TakeDamage(int damage);
};

}  // namespace Legacy
