/*
 * Launches an ingot and then ends it in one of two ways, by a fall or by the player's touch. Both
 * paths check destroyPending first, because a destroyed object can still receive calls until it is
 * really removed.
 */
#include "economy/GoldIngot.h"

#include "economy/MoneyUI.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

namespace GoldDigger {

void GoldIngot::Start() {
  // The random vector is at most 1 long, so the push varies in strength from 0 to force as well as
  // in direction.
  if (body) body->AddForce(engine::Random::insideUnitSphere() * force, engine::ForceMode::Impulse);
}

void GoldIngot::Update() {
  if (transform().position().y < kLowestY && !gameObject().destroyPending())
    world().Destroy(gameObject());
}

void GoldIngot::OnTriggerEnter(engine::Collider& other) {
  // The pending check keeps a second contact from paying cost twice.
  if (gameObject().destroyPending() || !other.gameObject().CompareTag("Player")) return;
  auto* fx = engine::EffectFeed::Of(world());
  // The effect needs the money text as its destination; without one the payment below still goes
  // through.
  if (fx && MoneyUI::Instance && MoneyUI::Instance->moneyText)
    fx->Ingot(transform().position(), MoneyUI::Instance->moneyText->gameObject());
  if (MoneyUI::Instance) MoneyUI::Instance->AddMoney(cost);
  world().Destroy(gameObject());
}

void GoldIngot::Reflect(engine::Reflection<GoldIngot>& r) {
  r.Field("body", &GoldIngot::body);
  r.Field("force", &GoldIngot::force);
  r.Field("cost", &GoldIngot::cost);
}

}  // namespace GoldDigger
