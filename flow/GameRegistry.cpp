#include "flow/GameRegistry.h"

#include "combat/BulletController.h"
#include "combat/Checker.h"
#include "combat/HpBar.h"
#include "combat/PlayerController.h"
#include "combat/ShootController.h"
#include "combat/Target.h"
#include "combat/Tower.h"
#include "economy/GemsUI.h"
#include "economy/GoldUpgradeUI.h"
#include "economy/MoneyUI.h"
#include "economy/SpawnerBonuses.h"
#include "economy/WinPopup.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "monetisation/AM_Analytics.h"
#include "monetisation/SoundManager.h"
#include "movement/AgentMovement.h"
#include "movement/CameraController.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterReflected<Target>();
  engine::RegisterReflected<Checker>();
  engine::RegisterReflected<ShootController>();
  engine::RegisterReflected<BulletController>();
  engine::RegisterReflected<HpBar>();
  engine::RegisterReflected<Tower>();
  engine::RegisterReflected<PlayerController>();
  engine::RegisterReflected<Bonuses::SpawnerBonuses>();
  engine::RegisterReflected<WinPopup>();
  engine::RegisterReflected<MoneyUI>();
  engine::RegisterReflected<GemsUI>();
  engine::RegisterReflected<GoldUpgradeUI>();
  engine::RegisterReflected<Level>();
  engine::RegisterReflected<GameManager>();
  engine::RegisterReflected<MenuUI>();
  engine::RegisterReflected<AgentMovement>();
  engine::RegisterReflected<CameraController>();
  engine::RegisterReflected<SoundManager>();
  engine::RegisterReflected<AM_Analytics>();
}

}  // namespace game
