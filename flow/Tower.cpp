/*
 * Adds side, colours, animation and a staged fall to the general Target. Start subscribes to the
 * zone's changeState and applies the current side before it looks for an enemy. The engage and
 * death overrides do the tower's own part first and then hand over to Target. Update is left with
 * turning the gunner towards unitTarget.
 */
#include "flow/Tower.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "movement/Facing.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

void Tower::Start() {
  Target::Start();
  level = GetComponentInParent<Level>();
  if (level)
    level->changeState.AddListener(this, "ChangeState", [this](bool f) { ChangeState(f); });
  // Run once by hand so that colours and friendlyPoses match isEnemy before the first search; the
  // argument is inverted because ChangeState takes the friendly side.
  ChangeState(!isEnemy);
  TryFindEnemy();
}

void Tower::ChangeState(bool isFriendly) {
  isEnemy = !isFriendly;
  if (isEnemy) {
    // The list holds transforms, so this tower is found by address; one that was not listed is
    // simply passed over.
    auto& poses = friendlyPoses();
    auto it = std::find_if(poses.begin(), poses.end(),
                           [this](const auto& r) { return r.get() == &transform(); });
    if (it != poses.end()) poses.erase(it);
  }
  if (GameManager* gm = GameManager::Instance.get()) {
    const engine::MaterialPtr& mat = isFriendly ? gm->friendlyMat : gm->enemyMat;
    for (auto& r : renderers)
      if (r) r->SetSharedMaterial(mat);
  }
}

void Tower::EngageTarget(Target& target) {
  haveTarget = true;
  if (Animator) Animator->Play("Shoot");
  Target::EngageTarget(target);
}

void Tower::TargetDie(Target* target) {
  // Idle comes first, so that an engagement started by the base call can still replace it with
  // "Shoot".
  if (Animator) Animator->Play("idle");
  Target::TargetDie(target);
}

void Tower::Die() {
  if (SoundManager::Instance) SoundManager::Instance->Explosion();
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Shake(0.6f);
  if (level) level->LevelComplete();
  if (poof) {
    auto& smoke =
        world().Instantiate(*poof, transform().position(), engine::Quaternion::Euler(-90, 0, 0));
    if (auto* ps = smoke.GetComponent<engine::ParticleSystem>()) ps->Play();
  }
  Target::Die();
}

void Tower::Update() {
  // The B key fells enemy towers. The destroyPending test keeps one already marked for destruction
  // from dying a second time.
  if (engine::Input::GetKeyDown(engine::KeyCode::B) && isEnemy && !gameObject().destroyPending()) {
    Die();
    return;
  }
  if (unitTarget && lookPers) FaceYaw(*lookPers, unitTarget->transform().position());
}

void Tower::Reflect(engine::Reflection<Tower>& r) {
  r.Base<Target>();
  r.Field("level", &Tower::level).Optional();
  r.Field("renderers", &Tower::renderers);
  r.Field("lookPers", &Tower::lookPers);
  r.Field("poof", &Tower::poof);
  r.Method("Die", &Tower::Die);
}
