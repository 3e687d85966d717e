/*
 * Turns a won zone's flag over to the player's side and tells the owning Level when the hero joins
 * or leaves. Start finds that Level, the class-wide event starts the marker effect, and the hero's
 * entry runs AnimFlag, which ends in PlayerJoinLevel(). A zone that is already friendly at Start
 * gets its colours at once, and its trigger starts no animation.
 */
#include "flow/FlagTrigger.h"

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

namespace {
engine::MaterialPtr FriendlyMat() {
  return GameManager::Instance ? GameManager::Instance->friendlyMat : nullptr;
}
}  // namespace

void FlagTrigger::Start() {
  level = GetComponentInParent<Level>();
  Level::levelCanEnded().AddListener(this, "LevelCanEnded", [this] { LevelCanEnded(); });
  if (!level || !level->isFriendly) return;
  Recolour();
  if (flag) flag->SetSharedMaterial(FriendlyMat());
  SetFlagHeight(1);
}

void FlagTrigger::LevelCanEnded() {
  // Class-wide: every hostile zone's flag lights up, whichever tower fell.
  if (level && !level->isFriendly && boop) boop->Play();
}

void FlagTrigger::OnTriggerEnter(engine::Collider& other) {
  if (used || !level || !other.CompareTag("Player") || level->isFriendly || !level->levelCompleted)
    return;
  // Set before the routine starts, so leaving and re-entering during the animation cannot start a
  // second one.
  used = true;
  if (boop) boop->Stop();
  StartCoroutine(AnimFlag());
}

void FlagTrigger::OnTriggerExit(engine::Collider& other) {
  // A running animation is not stopped: its end counts the hero in again.
  if (level && other.CompareTag("Player")) level->PLayerLeaveLevel();
}

void FlagTrigger::SetFlagHeight(float y) {
  if (!flag) return;
  engine::Transform& t = flag->transform();
  engine::Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x, y, p.z});
}

void FlagTrigger::Recolour() {
  engine::MaterialPtr mat = FriendlyMat();
  for (auto& r : renderers)
    if (r) r->SetSharedMaterial(mat);
}

engine::Routine FlagTrigger::AnimFlag() {
  // t runs from 0 towards 2, so 1 - t takes the flag from 1 down towards -1; in the second loop t
  // - 1 climbs back from -1 towards 1.
  for (float t = 0; t < kHalfSeconds; t += engine::Time::deltaTime()) {
    SetFlagHeight(1 - t);
    co_await engine::NextFrame();
  }
  // The flag changes material at its lowest point; the other renderers wait until it is up again.
  if (flag) flag->SetSharedMaterial(FriendlyMat());
  for (float t = 0; t < kHalfSeconds; t += engine::Time::deltaTime()) {
    SetFlagHeight(t - 1);
    co_await engine::NextFrame();
  }
  Recolour();
  if (level) level->PlayerJoinLevel();
  if (SoundManager::Instance) SoundManager::Instance->FlagUp();
}

void FlagTrigger::Reflect(engine::Reflection<FlagTrigger>& r) {
  r.Field("flag", &FlagTrigger::flag);
  r.Field("renderers", &FlagTrigger::renderers);
  r.Field("boop", &FlagTrigger::boop);
  r.Field("level", &FlagTrigger::level).Optional();
  r.Field("used", &FlagTrigger::used);
}
