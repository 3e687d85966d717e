/*
 * Carries a combatant from Start through sensing and damage to its death. Hostiles handed to
 * AddTarget collect in targets; SearchRoutine picks the nearest, stores it in unitTarget and calls
 * EngageTarget, and losing that target starts the search again. Combatants are linked through
 * dieEvent: the dying one raises it, and those that listed it drop it. Start here does not begin a
 * search, so a subclass that wants targets calls TryFindEnemy itself.
 */
#include "combat/Target.h"

#include <algorithm>
#include <limits>

#include "economy/SpawnerBonuses.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

Target::Target() { targets.reserve(16); }

std::vector<engine::Ref<engine::Transform>>& Target::friendlyPoses() {
  // Tests capacity rather than size, so a list that has merely become empty is not reserved again.
  if (friendlyPoses_.capacity() == 0) friendlyPoses_.reserve(64);
  return friendlyPoses_;
}

void Target::Start() {
  if (!isEnemy) friendlyPoses().emplace_back(&transform());
  // The bonus has to reach maxHp before Health is copied from it: maxHp 10 with a HealthUp of 5
  // starts at 15 of 15.
  if (Bonuses) maxHp += Bonuses->HealthUp;
  Health = maxHp;
  dieEvent.AddListener(this, "DieEvent", [this](Target* t) { DieEvent(t); });
}

void Target::OnDestroy() {
  if (isEnemy) return;
  auto& poses = friendlyPoses();
  auto it = std::find_if(poses.begin(), poses.end(),
                         [this](const auto& r) { return r.get() == &transform(); });
  if (it != poses.end()) poses.erase(it);
}

void Target::TakeDamageIn(Target* /*attacker*/, int damage) {
  if (Health == 0 || isDie) return;
  // Health is not clamped at zero: a hit of 5 on 3 health reports -2 to the changeHealth
  // listeners, and then Die runs.
  Health -= damage;
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Hit(gameObject(), damage, !isEnemy);
  changeHealth.Invoke(Health, maxHp);
  if (Health <= 0) Die();
}

void Target::AddTarget(Target* target) {
  targets.emplace_back(target);
  // The listener calls the virtual RemoveTarget, so a subclass that overrides it to retarget also
  // does so when a listed combatant dies.
  target->dieEvent.AddListener(this, "RemoveTarget", [this](Target* t) { RemoveTarget(t); });
}

void Target::RemoveTarget(Target* target) {
  auto it = std::find_if(targets.begin(), targets.end(),
                         [target](const auto& r) { return r.get() == target; });
  // Erasing in place keeps the order of entry, which decides ties in NearestTarget.
  if (it != targets.end()) targets.erase(it);
}

void Target::Die() {
  if (!isDie) BurstFeedback();  // a combatant that was dying burst when it began
  // Listeners run before the destroy request, while the pointer they receive is still valid. The
  // check after it avoids a second request if one of them has already destroyed this object.
  dieEvent.Invoke(this);
  if (alive() && !gameObject().destroyPending()) world().Destroy(gameObject());
}

void Target::BurstFeedback() {
  auto* fx = engine::EffectFeed::Of(world());
  if (!fx) return;
  engine::Color color{0.5f, 0.5f, 0.5f, 1};
  float height = 1.8f;
  bool first = true;
  engine::Bounds all;
  for (const engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>()) {
    if (first && r->sharedMaterial()) color = r->sharedMaterial()->color();
    if (first)
      all = r->bounds();
    else
      all.Encapsulate(r->bounds());
    first = false;
  }
  // With no renderer the default 1.8 stays and gives a scale of 1; a height of 5.4 would give 3
  // and is clamped to 2.5.
  if (!first) height = all.size().y;
  // A soldier's height bursts at 1; a tower or a boss a good deal bigger.
  fx->Burst(transform().position(), color, std::clamp(height / 1.8f, 0.8f, 2.5f));
}

Target* Target::NearestTarget() const {
  Target* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Vector3 here = transform().position();
  for (const auto& r : targets) {
    Target* t = r.get();
    // Entries that no longer lead to a combatant are passed over, not erased.
    if (!t) continue;
    float d = engine::Vector3::Distance(here, t->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

void Target::TryFindEnemy() {
  if (searchPending_) return;
  StartCoroutine(SearchRoutine());
}

engine::Routine Target::SearchRoutine() {
  for (;;) {
    Target* found = NearestTarget();
    unitTarget = found;
    if (found) break;
    // The flag is up only during the wait, which is when TryFindEnemy has to refuse a second
    // routine. Each pass looks at targets afresh, so a hostile that enters during the wait is
    // found when it ends.
    searchPending_ = true;
    co_await engine::WaitForSeconds(kSearchPeriod);
    searchPending_ = false;
  }
  EngageTarget(*unitTarget);
}

void Target::EngageTarget(Target& target) {
  haveTarget = true;
  // One death listener per target is enough, however often it is engaged again.
  target.dieEvent.RemoveListener(this, "TargetDie");
  target.dieEvent.AddListener(this, "TargetDie", [this](Target* t) { TargetDie(t); });
  changeTarget.Invoke(&target);
}

void Target::TargetDie(Target* /*target*/) { LoseTarget(); }

void Target::LoseTarget() {
  // The fields are cleared before the event, so listeners already see no target. The search comes
  // last, so a replacement is announced after the nullptr and not before it.
  unitTarget = nullptr;
  haveTarget = false;
  changeTarget.Invoke(nullptr);
  TryFindEnemy();
}

void Target::RemoveTargetAndRetarget(Target* target) {
  // Guards against a null argument matching an empty unitTarget. The entry is removed before
  // LoseTarget runs, since the new search reads the same list.
  bool hadTarget = static_cast<bool>(unitTarget);
  Target::RemoveTarget(target);
  if (hadTarget && unitTarget.get() == target) LoseTarget();
}

void Target::Reflect(engine::Reflection<Target>& r) {
  r.Field("isEnemy", &Target::isEnemy);
  r.Field("maxHp", &Target::maxHp);
  r.Field("Animator", &Target::Animator).Optional();
  r.Field("isDie", &Target::isDie);
  r.Field("Bonuses", &Target::Bonuses).Optional();
  r.Field("haveTarget", &Target::haveTarget);
  r.Field("unitTarget", &Target::unitTarget).Optional();
  r.Field("Health", &Target::Health);
  r.Field("targets", &Target::targets);
  r.Static("friendlyPoses", &Target::friendlyPoses_);
}
