/*
 * Plays effects through optional audio sources, where an unset source is simply silent. Shoot and
 * ShootEnemy go through PlayShot, which holds back repeats with a countdown per kind of shot;
 * Update runs both countdowns down each frame. The other effects play on every call.
 */
#include "services/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"

namespace {
void PlayIfSet(const engine::Ref<engine::AudioSource>& source) {
  if (source) source->Play();
}

// Plays `source` at `pitch` unless its cool-down is running; restarts the cool-down.
void PlayShot(const engine::Ref<engine::AudioSource>& source, float pitch, float& left,
              float length) {
  // With a length of 0.1 and frames of 0.04 s, `left` goes 0.06, 0.02, -0.02, so a shot is heard
  // again from the third frame on.
  if (left > 0) return;
  if (source) {
    source->pitch = pitch;
    source->Play();
  }
  // Assigned, not added, so however far below zero the countdown ran, the next wait is the full
  // length.
  left = length;
}
}  // namespace

void SoundManager::Update() {
  // Scaled time: the cool-downs stand still while the game is paused.
  _kdShoot -= engine::Time::deltaTime();
  // Not clamped at 0, since PlayShot only tests whether the value is above it.
  _kdShootEnemy -= engine::Time::deltaTime();
}

void SoundManager::Shoot(float pitch) { PlayShot(shoot, pitch, _kdShoot, kdShoot); }
void SoundManager::ShootEnemy(float pitch) {
  PlayShot(shootEnemy, pitch, _kdShootEnemy, kdShootEnemy);
}
void SoundManager::Explosion() { PlayIfSet(explosion); }
void SoundManager::UpgradeBarak() { PlayIfSet(upgrade); }
void SoundManager::FlagUp() { PlayIfSet(flag); }
void SoundManager::OpenChes(bool gold) { PlayIfSet(gold ? chestGold : chest); }

void SoundManager::Reflect(engine::Reflection<SoundManager>& r) {
  r.Field("shoot", &SoundManager::shoot);
  r.Field("shootEnemy", &SoundManager::shootEnemy);
  r.Field("explosion", &SoundManager::explosion);
  r.Field("upgrade", &SoundManager::upgrade);
  r.Field("flag", &SoundManager::flag);
  r.Field("chest", &SoundManager::chest);
  r.Field("chestGold", &SoundManager::chestGold);
  r.Field("kdShoot", &SoundManager::kdShoot);
  r.Field("kdShootEnemy", &SoundManager::kdShootEnemy);
  r.Field("_kdShoot", &SoundManager::_kdShoot);
  r.Field("_kdShootEnemy", &SoundManager::_kdShootEnemy);
  r.Method("Explosion", &SoundManager::Explosion);
  r.Method("UpgradeBarak", &SoundManager::UpgradeBarak);
  r.Method("FlagUp", &SoundManager::FlagUp);
  r.Method("OpenChes", &SoundManager::OpenChes);
}
