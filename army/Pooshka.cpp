/*
 * Runs the cannon's firing cycle and keeps its upgrade level. Update counts one timer down and
 * starts a DelayShoot coroutine for each shot; that coroutine starts Effect for the muzzle and,
 * after its own wait, calls Shoot, which creates the shell and passes it its numbers through Init.
 * Start has to find the Level first, because the storage key, the shell's side and both
 * subscriptions depend on it. Money and zone changes arrive as callbacks and touch only what is
 * displayed.
 */
#include "army/Pooshka.h"

#include <algorithm>

#include "army/ArmyLineRender.h"
#include "army/Projectile.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kShellDelay = 1;      // seconds from the firing animation to the shell
constexpr float kMuzzleDelay = 0.4f;  // seconds from the firing animation to the muzzle effect
}  // namespace

// The number falls back to 0 without a level. Start reads and UpgradeGroup writes under this same
// key, so changing its form would lose the levels already stored.
std::string Pooshka::IDstr() const {
  return TypeArmyName(typeArmy_) + std::to_string(_level ? _level->LevelID : 0);
}

void Pooshka::Start() {
  _level = GetComponentInParent<Level>();
  if (!_level) {
    engine::Log::Error("Pooshka on '{}' has no Level on its object or above", gameObject().name());
    return;
  }
  groupLevel_ = ReadStoredLevel(IDstr(), levels_.size(), _level->LevelID);
  money_.Follow(this, "CheckMoney", [this](int m) { CheckMoney(m); });
  bonuses_ = GetComponent<::Bonuses::SpawnerBonuses>();
  _level->changeState.AddListener(this, "ChangeLevelState",
                                  [this](bool f) { ChangeLevelState(f); });
  // A full interval passes before the first shot; the fire-rate bonus is first subtracted when
  // Update sets the timer again.
  _timer = shootRate;
}

void Pooshka::Update() {
  money_.Poll();
  Rotate();
  // The frame that brings the timer to zero still returns, so the shot starts on the next Update.
  // With shootRate 3 and a bonus of 0.5 the timer is then set to 2.5.
  if (_timer > 0) {
    _timer -= engine::Time::deltaTime();
    return;
  }
  _timer = shootRate - (bonuses_ ? bonuses_->FireRateUp : 0.0f);
  StartCoroutine(DelayShoot());
}

// Aims at the middle of the front line (x = 0). Only the yaw of that direction is used, so a
// cannon standing higher than the line does not tilt.
void Pooshka::Rotate() {
  const engine::Vector3 aim{0, 0, ArmyLineRender::maxDist};
  engine::Vector3 dir = aim - transform().position();
  float length = dir.magnitude();
  // Guards the division when the cannon stands on the aim point itself.
  dir = length > 1e-5f ? dir / length : engine::Vector3{};
  float yaw = engine::Quaternion::LookRotation(dir).eulerAngles().y;
  // With smooth 1 and a 0.02 s frame the cannon covers 2% of the remaining turn. The clamp keeps a
  // long frame from turning it past the aim.
  float t = std::clamp(engine::Time::deltaTime() * smooth, 0.0f, 1.0f);
  transform().SetRotation(
      engine::Quaternion::Lerp(transform().rotation(), engine::Quaternion::Euler(0, yaw, 0), t));
}

engine::Routine Pooshka::DelayShoot() {
  if (animation) animation->Play();
  // Effect is started, not awaited, so both delays count from the animation: muzzle at 0.4 s,
  // shell at 1 s. Awaiting it would push the shell to 1.4 s.
  StartCoroutine(Effect());
  co_await engine::WaitForSeconds(kShellDelay);
  Shoot();
}

engine::Routine Pooshka::Effect() {
  co_await engine::WaitForSeconds(kMuzzleDelay);
  if (poof) poof->Play();
  auto* fx = engine::EffectFeed::Of(world());
  if (fx && poof) fx->Shot(poof->transform().position());
}

// The shell does not fly out of the barrel: it appears at `height` right above its landing point.
// The x range comes from the zone being fought, not the cannon's own, and shrinks to x = 0 when
// there is none. With maxDist 20 and randomRangeZ 1, z lies between 19 and 21.
void Pooshka::Shoot() {
  if (!projectilePref || !_level) return;
  Level* fought = GameManager::Instance ? GameManager::Instance->currentLevel() : nullptr;
  float b = fought ? fought->bridgeRange : 0;
  float x = engine::Random::Range(-b, b);
  float z = ArmyLineRender::maxDist + engine::Random::Range(-randomRangeZ, randomRangeZ);
  auto& go = world().Instantiate(projectilePref->gameObject(), engine::Vector3{x, height, z},
                                 engine::Quaternion::identity());
  // DamageUp widens the blast and leaves the damage alone: range 1 with a bonus of 2 gives radius
  // 3, still at damageProjectile per hit.
  float radius = explosionRange + static_cast<float>(bonuses_ ? bonuses_->DamageUp : 0);
  if (auto* shell = go.GetComponent<Projectile>())
    shell->Init(radius, projectileSpeed, damageProjectile, _level->isFriendly);
}

void Pooshka::CheckMoney(int money) {
  ShowPrice(*this, _level && _level->isFriendly, money, arrow.get(), costText.get());
}

void Pooshka::ChangeLevelState(bool isFriend) {
  if (friendStuff) friendStuff->SetActive(isFriend);
}

void Pooshka::UpgradeGroup() {
  groupLevel_ += 1;
  engine::PlayerPrefs::SetInt(IDstr(), groupLevel_);
}

// Scene data goes by these strings rather than the member names ("GroupLevel" fills groupLevel_),
// so a renamed member should keep its string.
void Pooshka::Reflect(engine::Reflection<Pooshka>& r) {
  r.Field("projectilePref", &Pooshka::projectilePref);
  r.Field("animation", &Pooshka::animation);
  r.Field("poof", &Pooshka::poof);
  r.Field("smooth", &Pooshka::smooth);
  r.Field("height", &Pooshka::height);
  r.Field("randomRangeZ", &Pooshka::randomRangeZ);
  r.Field("damageProjectile", &Pooshka::damageProjectile);
  r.Field("shootRate", &Pooshka::shootRate);
  r.Field("explosionRange", &Pooshka::explosionRange);
  r.Field("projectileSpeed", &Pooshka::projectileSpeed);
  r.Field("_level", &Pooshka::_level).Optional();
  r.Field("_timer", &Pooshka::_timer);
  r.Field("Bonuses", &Pooshka::bonuses_).Optional();
  r.Field("TypeArmy", &Pooshka::typeArmy_);
  r.Field("GroupLevel", &Pooshka::groupLevel_);
  r.Field("Levels", &Pooshka::levels_);
  r.Field("arrow", &Pooshka::arrow);
  r.Field("costText", &Pooshka::costText);
  r.Field("friendStuff", &Pooshka::friendStuff);
  r.Method("UpgradeGroup", &Pooshka::UpgradeGroup);
}
