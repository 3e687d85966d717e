#include "army/Boss.h"

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "flow/PlayerController.h"
#include "movement/AgentMovement.h"
#include "platform/animation/Animator.h"
#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"

engine::Vector3 Boss::BaseSpawnPoint(engine::Vector3 fallback) {
  GameManager* gm = GameManager::Instance.get();
  Level* base = gm ? gm->baseLevel() : nullptr;
  if (!base || !base->playerSpawnPoint) return fallback;
  return base->playerSpawnPoint->position();
}

void Boss::Start() {
  Target::Start();
  _start = transform().position();
  _animator = GetComponentInChildren<engine::Animator>(true);
  _target = BaseSpawnPoint(transform().position());
  if (agent) agent->ChangeDestination(_target);
  if (PlayerController::Instance)
    PlayerController::Instance->ResetEvent.AddListener(this, "ResetPos", [this] { ResetPos(); });
}

void Boss::Update() {
  if (_blockEnd) return;
  if (engine::Vector3::Distance(transform().position(), _target) < kGoalDistance) {
    _blockEnd = true;
    // Inert for good: without this the movement keeps its destination and walks on after a
    // revive.
    if (agent) agent->Halt();
    if (MenuUI::Instance) MenuUI::Instance->ShowFail();
    return;
  }
  if (_block) return;
  if (!targets.empty() && _walk) {
    _walk = false;
    if (agent) agent->Stop();
    Attack();
  } else if (!_walk) {
    _walk = true;
    if (agent) agent->ChangeDestination(_target);
  }
}

void Boss::Attack() { StartCoroutine(Strike()); }

engine::Routine Boss::Strike() {
  _block = true;
  if (_animator) _animator->SetTrigger("hit");
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Shake(0.45f);
  // A copy: victims that die leave `targets` during the walk.
  std::vector<engine::Ref<Target>> victims = targets;
  for (auto& v : victims)
    if (v) v->TakeDamageIn(this, damage);
  co_await engine::WaitForSeconds(kStrikePause);
  _block = false;
}

void Boss::TakeDamageIn(Target* attacker, int amount) {
  if (hpBar) hpBar->SetActive(true);
  Target::TakeDamageIn(attacker, amount);
}

void Boss::ResetPos() {
  transform().SetPosition(_start);
  // A boss that reached the goal stands where it is put: the flight would head back to
  // where it stopped, an agent to its old destination.
  if (_blockEnd && agent) agent->Halt();
  Health = maxHp;
  changeHealth.Invoke(maxHp, maxHp);
}

void Boss::Reflect(engine::Reflection<Boss>& r) {
  r.Base<Target>();
  r.Field("hpBar", &Boss::hpBar);
  r.Field("agent", &Boss::agent);
  r.Field("damage", &Boss::damage);
  r.Field("_target", &Boss::_target);
  r.Field("_start", &Boss::_start);
  r.Field("_animator", &Boss::_animator).Optional();
  r.Field("_walk", &Boss::_walk);
  r.Field("_block", &Boss::_block);
  r.Field("_blockEnd", &Boss::_blockEnd);
  r.Method("ResetPos", &Boss::ResetPos);
  r.Method("Attack", &Boss::Attack);
}
