/*
 * Drives a walking combatant through marching, searching, fighting and dying. FindEnemy fills
 * unitTarget and calls Engage, which raises haveTarget and subscribes to the target's death.
 * TargetDie, RemoveTarget or Move's check for a vanished target lets go of it and searches again.
 * The two fields belong together: haveTarget with an empty unitTarget means the target was
 * destroyed without notice. Once isDie is set, Update and the search do nothing more.
 */
#include "army/UnitController.h"

#include <algorithm>
#include <limits>

#include "army/GoldDropper.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/PlayerController.h"
#include "flow/Tower.h"
#include "movement/AgentMovement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

namespace {
constexpr float kMarchStep = 5;
constexpr float kArrivalDistance = 1;
constexpr float kDeathDelay = 1;  // seconds of the death animation before removal
}  // namespace

// Side and bonuses are set even without a GameManager; only the recolouring is skipped. Each
// renderer keeps its slot count: one with three materials gets the side's material three times.
void UnitController::Init(bool isEnemyIn, ::Bonuses::SpawnerBonuses* bonuses) {
  Bonuses = bonuses;
  isEnemy = isEnemyIn;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  const engine::MaterialPtr& mat = isEnemy ? gm->enemyMat : gm->friendlyMat;
  for (auto& r : renderers)
    if (r)
      r->SetSharedMaterials(std::vector<engine::MaterialPtr>(r->sharedMaterials().size(), mat));
}

void UnitController::Start() {
  Target::Start();
  _startPos = transform().position();
  MarchOn();
  StartSearch();
  GameManager::destroyAllCrips().AddListener(this, "Destr", [this] { Destr(); });
  // A mini-boss is made hostile and without bonuses here, and goes back to its start when the
  // hero's ResetEvent fires.
  if (!miniBoss) return;
  Init(true, nullptr);
  if (PlayerController* hero = PlayerController::Instance.get())
    hero->ResetEvent.AddListener(this, "Restart", [this] { Restart(); });
}

// Friendly units advance along +z and hostile ones along -z: from z = 12 the next point lies at 17
// or at 7.
float UnitController::NextZ() const {
  return transform().position().z + (isEnemy ? -kMarchStep : kMarchStep);
}

// x is drawn afresh across the bridge of the fought zone, whatever the unit's present x. Without
// such a zone the range is zero and the unit heads for the centre line.
engine::Vector3 UnitController::TakeDestination() {
  Level* fought = GameManager::Instance ? GameManager::Instance->currentLevel() : nullptr;
  float b = fought ? fought->bridgeRange : 0;
  return {engine::Random::Range(-b, b), 0, NextZ()};
}

void UnitController::MarchOn() {
  targetPoint_ = TakeDestination();
  if (agent) agent->ChangeDestination(targetPoint_);
}

void UnitController::Update() {
  if (!isDie) Move();
}

void UnitController::Move() {
  if (!haveTarget) {
    // Within 1 unit of the march point the next one is chosen, so the advance goes on in steps of
    // 5 until a target is found.
    if (engine::Vector3::Distance(transform().position(), targetPoint_) < kArrivalDistance)
      MarchOn();
    return;
  }
  if (agent) agent->Stop();
  if (unitTarget) {
    if (agent) agent->ChangeLook(unitTarget->transform());
    return;
  }
  // The target went without a death notice (destroyed outright).
  if (agent) agent->StopLooking();
  haveTarget = false;
  changeTarget.Invoke(nullptr);
  MarchOn();
  StartSearch();
}

void UnitController::StartSearch() {
  // The flag is up only while FindEnemy waits. That search will look again by itself, so a second
  // one would only duplicate it.
  if (searchPending_) return;
  StartCoroutine(FindEnemy());
}

// One search at a time: a unit with nothing in range looks again every half second.
engine::Routine UnitController::FindEnemy() {
  for (;;) {
    // Tested on every turn, because the unit may have died during the wait.
    if (isDie) co_return;
    Target* found = NearestUsable();
    unitTarget = found;
    if (found) break;
    searchPending_ = true;
    co_await engine::WaitForSeconds(kSearchPeriod);
    searchPending_ = false;
  }
  Engage(*unitTarget);
}

// Returns null when nothing qualifies. Emptied references are skipped, and a mini-boss ignores
// towers. The strict comparison keeps the earlier entry when two are equally far.
Target* UnitController::NearestUsable() const {
  Target* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Vector3 here = transform().position();
  for (const auto& r : targets) {
    Target* t = r.get();
    if (!t || (miniBoss && dynamic_cast<Tower*>(t))) continue;
    float d = engine::Vector3::Distance(here, t->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

void UnitController::Engage(Target& target) {
  haveTarget = true;
  if (Animator) Animator->Play("Shoot");
  // One death listener per target, however often it is engaged again.
  target.dieEvent.RemoveListener(this, "TargetDie");
  target.dieEvent.AddListener(this, "TargetDie", [this](Target* t) { TargetDie(t); });
  changeTarget.Invoke(&target);
}

void UnitController::TargetDie(Target* target) {
  // A dying unit must not take up a new search when its target falls during the death animation.
  if (isDie) return;
  // The qualified call avoids the override below, which would start a search of its own before the
  // state here is reset.
  Target::RemoveTarget(target);
  if (Animator) Animator->Play("idle");
  unitTarget = nullptr;
  haveTarget = false;
  // The march point is left as it was: the unit walks to the fresh point but measures its
  // arrival against the old one.
  if (agent) {
    agent->ChangeDestination(TakeDestination());
    agent->StopLooking();
  }
  changeTarget.Invoke(nullptr);
  StartSearch();
}

void UnitController::RemoveTarget(Target* target) {
  // Read before the base call, so nothing that call changes can affect the test.
  bool wasTarget = unitTarget && unitTarget.get() == target;
  Target::RemoveTarget(target);
  if (!wasTarget) return;
  unitTarget = nullptr;
  haveTarget = false;
  changeTarget.Invoke(nullptr);
  StartSearch();
}

void UnitController::TakeDamageIn(Target* attacker, int damage) {
  if (hpBar) hpBar->SetActive(true);
  // Taken before the damage is applied: a unit already dying or at zero health does not flinch.
  const bool lands = Health != 0 && !isDie;
  Target::TakeDamageIn(attacker, damage);
  // The flinch plays over whatever the unit does; a killing hit falls instead.
  if (lands && !isDie && Animator) Animator->SetTrigger("hit");
}

void UnitController::Die() {
  // Ignores further deaths while the routine below is still waiting to finish the first.
  if (isDie) return;
  StartCoroutine(DieRoutine());
}

engine::Routine UnitController::DieRoutine() {
  if (Animator) Animator->SetTrigger("death");
  BurstFeedback();
  // Set before the wait, so during that second the unit neither moves nor searches and cannot die
  // again.
  isDie = true;
  if (agent) agent->Stop();
  co_await engine::WaitForSeconds(kDeathDelay);
  // Until here a clearing of the field can still remove the dying unit through Destr. From now on
  // Target::Die finishes it, so the shared event must let go of it first.
  GameManager::destroyAllCrips().RemoveListener(this, "Destr");
  Target::Die();
}

void UnitController::Restart() {
  transform().SetPosition(_startPos);
  Health = maxHp;
  changeHealth.Invoke(maxHp, maxHp);
}

// Removes the unit at once, without Die's animation or delay, which is why the gold is dropped
// directly. The pending test keeps a second call from dropping it again. Units aiming at this one
// notice through the emptied target in Move.
void UnitController::Destr() {
  if (gameObject().destroyPending()) return;
  if (auto* dropper = GetComponent<GoldDropper>()) dropper->Drop(this);
  world().Destroy(gameObject());
}

void UnitController::Reflect(engine::Reflection<UnitController>& r) {
  r.Base<Target>();
  r.Field("targetPoint", &UnitController::targetPoint_);
  r.Field("renderers", &UnitController::renderers);
  r.Field("agent", &UnitController::agent);
  r.Field("hpBar", &UnitController::hpBar);
  r.Field("miniBoss", &UnitController::miniBoss);
  r.Field("_startPos", &UnitController::_startPos);
  r.Method("Restart", &UnitController::Restart);
  r.Method("Destr", &UnitController::Destr);
}
