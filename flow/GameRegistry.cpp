/*
 * Registers the game's component classes with the engine's reflection registry, once per run of
 * the program. The includes make the types visible from their folders, and one function passes
 * them singly to RegisterReflected, so the registry is the only place where the result is kept.
 * Several short class names occur in more than one scope, and the qualifier in front of a name
 * decides which class is meant. The function has to run before a scene that creates these
 * components by name. A new class needs both its header and its own line in the list.
 */
#include "flow/GameRegistry.h"

#include "army/AirPlane.h"
#include "army/Boss.h"
#include "army/WalkBoss.h"
#include "army/RewardUnit.h"
#include "army/RewardController.h"
#include "army/RewardTrigger.h"
#include "army/RewardUnitUI.h"
#include "movement/AirPlaneMovement.h"
#include "movement/TankMovement.h"
#include "movement/BoundAirPlane.h"
#include "army/GoldDropper.h"
#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "economy/BonusUI.h"
#include "economy/DiggerGold.h"
#include "economy/GoldIngot.h"
#include "economy/GoldUpgradeZone.h"
#include "economy/SpawnerUpgradeUI.h"
#include "economy/UpgradeZone.h"
#include "movement/CameraFirstFrame.h"
#include "presentation/ArmyLineRender.h"
#include "presentation/BoundsDrawer.h"
#include "presentation/CanvasButton.h"
#include "presentation/MathSizeUI.h"
#include "presentation/OutlineObj.h"
#include "presentation/OutlineSystem.h"
#include "presentation/TilingSettings.h"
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
#include "cosmetics/SkinChanger.h"
#include "cosmetics/HatButtons.h"
#include "cosmetics/MatBut.h"
#include "cosmetics/MatButtons.h"
#include "cosmetics/PlayerMaterialCloner.h"
#include "cosmetics/SkinBut.h"
#include "cosmetics/SkinCloner.h"
#include "cosmetics/SkinRotate.h"
#include "cosmetics/SkinUI.h"
#include "monetisation/AM_Analytics.h"
#include "monetisation/FBInitialize.h"
#include "monetisation/NoAdsUI.h"
#include "monetisation/RateUsUI.h"
#include "monetisation/SettingsUI.h"
#include "monetisation/RewardController.h"
#include "monetisation/SoundManager.h"
#include "movement/AgentMovement.h"
#include "movement/CameraController.h"
#include "combat/HealthRegenParticle.h"
#include "combat/PlayerShooting.h"
#include "economy/PlayerUpgradeUI.h"
#include "economy/PlayerUpgradeZone.h"
#include "flow/BaseTrigger.h"
#include "flow/FlagTrigger.h"
#include "flow/HideBridge.h"
#include "movement/Handle.h"
#include "movement/JoyStick.h"
#include "movement/LookCamera.h"
#include "movement/MovementController.h"
#include "movement/NewLookCamera.h"
#include "movement/PlayerCanvas.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterGameComponents() {
  // Lives as long as the program, so the list is not run again when another scene loads. It is a
  // plain bool, tested and set in separate steps, so calls belong on one thread.
  static bool done = false;
  if (done) return;
  // Set before the list instead of after it, so a call that arrives while the list is running
  // returns at once. The flag covers this function only: RegisterFlowComponents also names Level
  // and GameManager, and if both functions run, RegisterReflected receives those types twice.
  done = true;
  // Unqualified names are looked up in namespace game first and then globally, which is how global
  // classes such as GameManager are found. A class of the same name declared inside game would
  // hide the global one here.
  engine::RegisterReflected<Target>();
  engine::RegisterReflected<UnitController>();
  engine::RegisterReflected<AirPlane>();
  engine::RegisterReflected<GoldDropper>();
  engine::RegisterReflected<UnitSpawner>();
  engine::RegisterReflected<Pooshka>();
  engine::RegisterReflected<Projectile>();
  engine::RegisterReflected<DiggerGold>();
  // GoldIngot is declared inside GoldDigger, so the qualifier is required; lookup from namespace
  // game would not find the bare name.
  engine::RegisterReflected<GoldDigger::GoldIngot>();
  engine::RegisterReflected<GoldUpgradeZone>();
  engine::RegisterReflected<SpawnerUpgradeUI>();
  engine::RegisterReflected<UpgradeZone>();
  engine::RegisterReflected<BonusUI>();
  engine::RegisterReflected<ArmyLineRender>();
  engine::RegisterReflected<TilingSettings>();
  engine::RegisterReflected<CameraFirstFrame>();
  engine::RegisterReflected<MathSizeUI>();
  engine::RegisterReflected<CanvasButton>();
  engine::RegisterReflected<BoundsDrawer>();
  engine::RegisterReflected<OutlineSystem>();
  engine::RegisterReflected<OutlineObj>();
  engine::RegisterReflected<Checker>();
  engine::RegisterReflected<ShootController>();
  engine::RegisterReflected<BulletController>();
  engine::RegisterReflected<HpBar>();
  engine::RegisterReflected<Tower>();
  engine::RegisterReflected<PlayerController>();
  // Qualified for the same reason as GoldIngot above.
  engine::RegisterReflected<Bonuses::SpawnerBonuses>();
  engine::RegisterReflected<WinPopup>();
  engine::RegisterReflected<MoneyUI>();
  engine::RegisterReflected<GemsUI>();
  engine::RegisterReflected<GoldUpgradeUI>();
  engine::RegisterReflected<Level>();
  // What scenes and by-name calls can reach on this class is set by GameManager::Reflect: its
  // fields, four methods and the set-up check. A new member must be added there, not here.
  engine::RegisterReflected<GameManager>();
  engine::RegisterReflected<MenuUI>();
  // The Legacy types are separate classes, even where the short name is already in the list:
  // BulletController, PlayerController and UnitController each appear both with and without the
  // prefix. Dropping the prefix from one of them would still compile, but it would register the
  // global class a second time and leave the Legacy one out.
  engine::RegisterReflected<Legacy::GameController>();
  engine::RegisterReflected<Legacy::BaseController>();
  engine::RegisterReflected<Legacy::LineController>();
  engine::RegisterReflected<Legacy::Damagable>();
  engine::RegisterReflected<Legacy::Production::ProductionBuilding>();
  // Two scopes deep: the name needs Units as well as Legacy, just as ProductionBuilding needs
  // Production.
  engine::RegisterReflected<Legacy::Units::UnitController>();
  engine::RegisterReflected<Legacy::Units::WeaponController>();
  engine::RegisterReflected<Legacy::BulletController>();
  engine::RegisterReflected<Legacy::PlayerController>();
  // Type names are case-sensitive, so the lower-case first letters of this group have to stay as
  // they are declared.
  engine::RegisterReflected<Legacy::goldDiggery>();
  engine::RegisterReflected<Legacy::gold>();
  engine::RegisterReflected<Legacy::goldSink>();
  engine::RegisterReflected<Legacy::fakeGold>();
  engine::RegisterReflected<Legacy::LookAtCamera>();
  engine::RegisterReflected<AgentMovement>();
  engine::RegisterReflected<CameraController>();
  engine::RegisterReflected<SoundManager>();
  engine::RegisterReflected<AM_Analytics>();
  // Not the same type as Reward::RewardController further down. Both lines are needed, and neither
  // can lose its qualifier, since the bare name would not say which one is meant.
  engine::RegisterReflected<Utility::RewardController>();
  engine::RegisterReflected<SkinChanger>();
  engine::RegisterReflected<SkinCloner>();
  engine::RegisterReflected<PlayerMaterialCloner>();
  engine::RegisterReflected<SkinUI>();
  engine::RegisterReflected<HatButtons>();
  engine::RegisterReflected<MatButtons>();
  // SkinBut and MatBut are classes of their own beside HatButtons and MatButtons, so these lines
  // are not repeats.
  engine::RegisterReflected<SkinBut>();
  engine::RegisterReflected<MatBut>();
  engine::RegisterReflected<SkinRotate>();
  engine::RegisterReflected<RateUsUI>();
  engine::RegisterReflected<SettingsUI>();
  engine::RegisterReflected<NoAdsUI>();
  engine::RegisterReflected<FBInitialize>();
  engine::RegisterReflected<HealthRegenParticle>();
  engine::RegisterReflected<PlayerShooting>();
  engine::RegisterReflected<PlayerUpgradeUI>();
  engine::RegisterReflected<PlayerUpgradeZone>();
  engine::RegisterReflected<BaseTrigger>();
  engine::RegisterReflected<FlagTrigger>();
  engine::RegisterReflected<HideBridge>();
  engine::RegisterReflected<Handle>();
  engine::RegisterReflected<JoyStick>();
  engine::RegisterReflected<LookCamera>();
  engine::RegisterReflected<MovementController>();
  engine::RegisterReflected<NewLookCamera>();
  engine::RegisterReflected<PlayerCanvas>();
  engine::RegisterReflected<Boss>();
  engine::RegisterReflected<WalkBoss>();
  engine::RegisterReflected<RewardUnit>();
  // The second RewardController, from the Reward scope; the one registered earlier belongs to
  // Utility.
  engine::RegisterReflected<Reward::RewardController>();
  engine::RegisterReflected<RewardTrigger>();
  engine::RegisterReflected<RewardUnitUI>();
  engine::RegisterReflected<AirPlaneMovement>();
  engine::RegisterReflected<TankMovement>();
  // No line uses the result of an earlier one, so a new class can simply be added at the end.
  // Check first that its type is not already listed, because the flag at the top does not catch a
  // repeat within the list.
  engine::RegisterReflected<BoundAirPlane>();
}

}  // namespace game
