/*
 * Makes the component classes included below known to the engine's reflection registry, so that
 * they can be created by name. The includes bring in the class definitions, and a single function
 * passes the types one at a time to RegisterReflected. It has to run before a scene that names
 * these classes is loaded.
 */
#include "flow/FlowComponents.h"

#include "flow/BaseTrigger.h"
#include "flow/BulletController.h"
#include "flow/ChestLook.h"
#include "flow/DragHint.h"
#include "flow/FlagTrigger.h"
#include "flow/GameManager.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/HideBridge.h"
#include "flow/HostilePadLook.h"
#include "flow/HpBar.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "flow/NewLookCamera.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerController.h"
#include "flow/PlayerShooting.h"
#include "flow/PlayerUpgradeUI.h"
#include "flow/ShootController.h"
#include "flow/SkinUI.h"
#include "flow/Tower.h"
#include "flow/TowerArrow.h"
#include "flow/WinPopup.h"
#include "flow/ZoneProgress.h"
#include "platform/serialization/Reflection.h"

namespace game {

// Keeps no "done" flag, so a second call repeats the whole list and relies on RegisterReflected
// accepting a type it already has. A new component needs both its include above and a line here.
void RegisterFlowComponents() {
  engine::RegisterReflected<ShootController>();
  engine::RegisterReflected<BulletController>();
  engine::RegisterReflected<HpBar>();
  engine::RegisterReflected<Tower>();
  engine::RegisterReflected<PlayerController>();
  engine::RegisterReflected<WinPopup>();
  engine::RegisterReflected<GoldUpgradeUI>();
  engine::RegisterReflected<Level>();
  engine::RegisterReflected<GameManager>();
  engine::RegisterReflected<MenuUI>();
  engine::RegisterReflected<SkinUI>();
  engine::RegisterReflected<PlayerShooting>();
  engine::RegisterReflected<PlayerUpgradeUI>();
  engine::RegisterReflected<BaseTrigger>();
  engine::RegisterReflected<FlagTrigger>();
  engine::RegisterReflected<HideBridge>();
  engine::RegisterReflected<NewLookCamera>();
  engine::RegisterReflected<PlayerCanvas>();
  engine::RegisterReflected<HostilePadLook>();
  engine::RegisterReflected<DragHint>();
  engine::RegisterReflected<TowerArrow>();
  engine::RegisterReflected<ZoneProgress>();
  engine::RegisterReflected<ChestLook>();
}

}  // namespace game
