/*
 * Registers the mode's component classes with the engine's reflection in a single call, each class
 * describing its own fields in a static Reflect. Upgrade has a Reflect too but is not listed,
 * because it is plain data held in a ProductionBuilding's level table and not a component.
 */
#include "prototype/PrototypeComponents.h"

#include "platform/serialization/Reflection.h"
#include "prototype/BaseController.h"
#include "prototype/BulletController.h"
#include "prototype/Damagable.h"
#include "prototype/GameController.h"
#include "prototype/LineController.h"
#include "prototype/LookAtCamera.h"
#include "prototype/PlayerController.h"
#include "prototype/ProductionBuilding.h"
#include "prototype/UnitController.h"
#include "prototype/WeaponController.h"
#include "prototype/fakeGold.h"
#include "prototype/gold.h"
#include "prototype/goldDiggery.h"
#include "prototype/goldSink.h"

namespace game {

// A derived class does not bring its base along: Damagable has its own entry beside
// UnitController, whose Reflect merely names it as base.
void RegisterPrototypeComponents() {
  engine::RegisterReflected<Legacy::GameController>();
  engine::RegisterReflected<Legacy::BaseController>();
  engine::RegisterReflected<Legacy::LineController>();
  engine::RegisterReflected<Legacy::Damagable>();
  engine::RegisterReflected<Legacy::Production::ProductionBuilding>();
  engine::RegisterReflected<Legacy::Units::UnitController>();
  engine::RegisterReflected<Legacy::Units::WeaponController>();
  engine::RegisterReflected<Legacy::BulletController>();
  engine::RegisterReflected<Legacy::PlayerController>();
  engine::RegisterReflected<Legacy::goldDiggery>();
  engine::RegisterReflected<Legacy::gold>();
  engine::RegisterReflected<Legacy::goldSink>();
  engine::RegisterReflected<Legacy::fakeGold>();
  engine::RegisterReflected<Legacy::LookAtCamera>();
}

}  // namespace game
