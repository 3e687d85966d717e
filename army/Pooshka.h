#pragma once
// Pooshka: a cannon of a zone. Turns towards the friendly army's front line and, every
// shootRate seconds (less its group's fire-rate bonus), plays its firing animation and one
// second later drops a shell onto a random point of the band around the front line. An army
// group like a spawner: its level (stored as type name + LevelID, "Pushka3") prices the next
// upgrade; its bonuses shorten the interval and widen the blast.
#include <string>
#include <vector>

#include "economy/MoneyWatch.h"
#include "economy/SpawnerBonuses.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RuntimeOnly.h"
#include "upgrades/IUpgradable.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Animation;
class ParticleSystem;
class Text;
}  // namespace engine
class Level;
class Projectile;

class Pooshka : public engine::Behaviour, public IUpgradable {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Pooshka>& r);
  /// After ArmyLineRender (100): the front line is this frame's when the cannon reads it.
  static constexpr int executionOrder = 110;

  Pooshka() = default;

  engine::Ref<Projectile> projectilePref;
  engine::Ref<engine::Animation> animation;         // plays its default clip at each shot
  engine::Ref<engine::ParticleSystem> poof;         // muzzle effect, 0.4 s into a shot
  float smooth = 1;                                 // turning factor per second
  float height = 10;                                // world y shells appear at
  float randomRangeZ = 1;                           // half depth of the landing band, world units
  int damageProjectile = 1;                         // per combatant hit
  float shootRate = 3;                              // seconds between shots
  float explosionRange = 1;                         // blast radius before bonuses, world units
  float projectileSpeed = 0;                        // initial falling speed, world units per second
  engine::Ref<Level> _level;                        // found at start
  float _timer = 0;                                 // seconds to the next shot
  engine::Ref<::Bonuses::SpawnerBonuses> bonuses_;  // found at start on this object
  ::TypeArmy typeArmy_ = ::TypeArmy::Pushka;
  int groupLevel_ = 0;
  std::vector<int> levels_{0};
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::GameObject> friendStuff;

  // ---- IUpgradable ----
  ::Bonuses::SpawnerBonuses* Bonuses() const override { return bonuses_.get(); }
  ::TypeArmy TypeArmy() const override { return typeArmy_; }
  int GroupLevel() const override { return groupLevel_; }
  const std::vector<int>& Levels() const override { return levels_; }
  void UpgradeGroup() override;

  /// Stored key of the level: type name and zone LevelID, no number of its own.
  std::string IDstr() const;

  void Start() override;
  void Update() override;
  void CheckMoney(int money);
  /// Listener of the zone's changeState: shows friendStuff on a friendly zone.
  void ChangeLevelState(bool isFriend);

 private:
  void Rotate();
  engine::Routine DelayShoot();
  engine::Routine Effect();
  void Shoot();
  engine::RuntimeOnly<MoneyWatch> money_;  // a copy follows money afresh
};
