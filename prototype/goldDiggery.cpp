/*
 * Runs an endless dig cycle: trigger the animation, wait, throw a piece, cool down. The cycle and
 * the pieces share goldCurrent, which Throw raises and a picked-up piece lowers through its parent
 * link. At capacity the cycle idles until a pick-up makes room.
 */
#include "prototype/goldDiggery.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialization/Reflection.h"

namespace Legacy {

void goldDiggery::Start() {
  animator = GetComponentInChildren<engine::Animator>();
  if (!goldTemplate)
    engine::Log::Error("{}: goldDiggery.goldTemplate is empty: it digs nothing",
                       gameObject().name());
  StartCoroutine(Dig());
}

engine::Routine goldDiggery::Dig() {
  for (;;) {
    // When full or without a template it checks again every 0.2 s. The wait is essential, since a
    // bare continue would loop forever without yielding.
    if (goldCurrent >= goldCapacity || !goldTemplate) {
      co_await engine::WaitForSeconds(kDigTime);
      continue;
    }
    if (animator) animator->SetTrigger("dig");
    co_await engine::WaitForSeconds(kDigTime);
    Throw();
    // With the default cooldown of 1 s, a piece comes about every 1.2 s, digging time included.
    co_await engine::WaitForSeconds(cooldown);
  }
}

void goldDiggery::Throw() {
  // Checked again because a wait lies between the test in Dig and this call.
  if (!goldTemplate) return;
  engine::GameObject& piece = world().Instantiate(*goldTemplate, transform().position(),
                                                  engine::Quaternion::identity(), &transform());
  if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
    // Drawn z first, one statement each: argument order is up to the compiler.
    const float z = force.z * engine::Random::Range(0.99f, 1.99f);
    const float x = force.x * engine::Random::Range(-0.99f, 0.99f);
    // With the default force of (1, 5, 1), x falls within -0.99 to 0.99, y is 5 and z lies between
    // 0.99 and 1.99.
    body->SetVelocity(engine::Vector3(x, force.y, z));
  }
  ++goldCurrent;
}

void goldDiggery::Reflect(engine::Reflection<goldDiggery>& r) {
  r.Field("cooldown", &goldDiggery::cooldown);
  r.Field("goldCapacity", &goldDiggery::goldCapacity);
  r.Field("goldCurrent", &goldDiggery::goldCurrent);
  r.Field("goldTemplate", &goldDiggery::goldTemplate);
  r.Field("force", &goldDiggery::force);
  r.Field("animator", &goldDiggery::animator).Optional();
}

}  // namespace Legacy
