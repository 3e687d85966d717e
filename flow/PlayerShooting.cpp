/*
 * UpgradeGun picks a gun by damage level and copies it to curGun, which then supplies the damage
 * and pause that Update uses for each shot. The upgrade window calls UpgradeGun again after a
 * damage step. Shoot launches the bullet from that gun's muzzle at the current target.
 */
#include "flow/PlayerShooting.h"

#include "combat/Target.h"
#include "flow/BulletController.h"
#include "flow/PlayerUpgradeUI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

void PlayerShooting::Start() {
  ShootController::Start();
  Instance = this;
  UpgradeGun();
}

// With unlocks at 0, 3 and 6, level 4 gives index 1 and level 6 gives 2. The scan does not stop
// early, so an unsorted list would yield its last match.
int PlayerShooting::GunIndexFor(int level) const {
  int found = -1;
  for (size_t i = 0; i < guns.size(); ++i)
    if (level >= guns[i].damageUnlock) found = static_cast<int>(i);  // the later one wins ties
  return found;
}

void PlayerShooting::UpgradeGun() {
  int level = PlayerUpgradeUI::Instance ? PlayerUpgradeUI::Instance->currentLevelDamage : 0;
  for (Gun& g : guns)
    if (g.gun) g.gun->SetActive(false);
  int index = GunIndexFor(level);
  // All guns are hidden by now, while curGun keeps its former values.
  if (index < 0) {
    engine::Log::Error("{}: PlayerShooting.guns has no gun for damage level {}",
                       gameObject().name(), level);
    return;
  }
  curGun = guns[static_cast<size_t>(index)];
  if (checkerBox) {
    engine::Vector3 s = checkerBox->localScale();
    // Only the depth follows the range; width and height stay.
    checkerBox->SetLocalScale({s.x, s.y, curGun.range});
  }
  if (!curGun.gun) return;
  curGun.gun->SetActive(true);
  engine::Transform& model = curGun.gun->transform();
  // The model's first child serves as the muzzle; a model without children leaves shootPoint
  // unchanged.
  if (model.childCount() > 0) shootPoint = &model.GetChild(0);
}

void PlayerShooting::Update() {
  if (!isShooting) return;
  // The reload runs only while shooting, and the frame that ends it does not fire. With a pause of
  // 0.5 and frames of 0.2 the timer goes 0.3, 0.1, -0.1, and the fourth frame shoots.
  if (timeReload > 0) {
    timeReload -= engine::Time::deltaTime();
    return;
  }
  Shoot(curGun.damage);
  timeReload = curGun.coolDown;
}

void PlayerShooting::Shoot(int damageIn) {
  if (SoundManager::Instance) SoundManager::Instance->Shoot(1);
  // Without a prefab or target no bullet appears, yet the sound and animation still play.
  if (bulletPref && target) {
    engine::Vector3 at = shootPoint ? shootPoint->position() : transform().position();
    if (auto* fx = engine::EffectFeed::Of(world())) fx->Shot(at);
    auto& bullet =
        world().Instantiate(bulletPref->gameObject(), at, engine::Quaternion::identity());
    if (auto* b = bullet.GetComponent<BulletController>())
      b->Init(main.get(), target.get(), speed, damageIn);
  }
  if (animator) animator->Play("Shoot");
}

void PlayerShooting::Reflect(engine::Reflection<PlayerShooting>& r) {
  r.Base<ShootController>();
  r.Field("guns", &PlayerShooting::guns);
  r.Field("animator", &PlayerShooting::animator).Optional();
  r.Field("checkerBox", &PlayerShooting::checkerBox);
  r.Field("curGun", &PlayerShooting::curGun).Optional();  // UpgradeGun picks it from guns at start
  r.Method("UpgradeGun", &PlayerShooting::UpgradeGun);
}
