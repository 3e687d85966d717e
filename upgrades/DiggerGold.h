#pragma once
// DiggerGold: a gold digger of a zone. Once its zone is friendly it digs every coolDown
// seconds and pays gold level + 1 money per dig while the game runs; its pad shows the price
// of the next gold level.
#include "economy/MoneyWatch.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RuntimeOnly.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Animator;
class ParticleSystem;
class Text;
}  // namespace engine
namespace GoldDigger {
class GoldIngot;
}
class Level;

class DiggerGold : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<DiggerGold>& r);

  DiggerGold() = default;

  engine::Ref<GoldDigger::GoldIngot> goldPref;  // kept for scene data; unused
  /// Seconds between digs. Every dig waits at least one frame, whatever the value.
  float coolDown = 1;
  engine::Ref<engine::Transform> dropPoint;  // kept for scene data; unused
  engine::Ref<engine::GameObject> arrow;     // shown while the next gold level is affordable
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::ParticleSystem> upgradeEffect;
  engine::Ref<engine::ParticleSystem> pumpEffect;
  engine::Ref<engine::GameObject> friendStuff;
  engine::Ref<engine::Animator> animator;  // found at start on this object
  engine::Ref<Level> level;                // found at start

  void Start() override;
  void Update() override { money_.Poll(); }

  bool digging() const { return digging_; }

 private:
  void ChangeMoney(int moneyIn);
  void ChangeLevel(bool isFriend);
  void UpgradeEffect();
  void UpdateDig();
  engine::Routine DigCycles();
  void Dig();
  // Built as it runs; a copy starts afresh.
  engine::RuntimeOnly<MoneyWatch> money_;
  engine::RuntimeOnly<bool> digging_;
};
