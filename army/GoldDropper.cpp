/*
 * Drops gold when an enemy dies: Start subscribes Drop to the death event of the Target found
 * through the parents, and Drop spawns the ingots.
 */
#include "army/GoldDropper.h"

#include "combat/Target.h"
#include "economy/GoldIngot.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/Reflection.h"

void GoldDropper::Start() {
  main = GetComponentInParent<Target>();
  // Friendly units never subscribe, so they drop nothing.
  if (main && main->isEnemy)
    main->dieEvent.AddListener(this, "Drop", [this](Target* t) { Drop(t); });
}

void GoldDropper::Drop(Target* /*target*/) {
  if (!main || !main->isEnemy || dropGoldCount <= 0 || !ignot) return;
  // Ingots all appear at one point, 1 unit above this object; a count of 3 makes three there.
  const engine::Vector3 at = transform().position() + engine::Vector3{0, 1, 0};
  for (int i = 0; i < dropGoldCount; ++i)
    world().Instantiate(ignot->gameObject(), at, engine::Quaternion::identity());
}

void GoldDropper::Reflect(engine::Reflection<GoldDropper>& r) {
  r.Field("main", &GoldDropper::main).Optional();
  r.Field("dropGoldCount", &GoldDropper::dropGoldCount);
  r.Field("ignot", &GoldDropper::ignot);
}
