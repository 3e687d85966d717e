/*
 * Spins a gold piece and, on the hero's first touch, pays out its gold, frees a place at its
 * digger and destroys it.
 */
#include "prototype/gold.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/serialization/Reflection.h"
#include "prototype/PlayerController.h"
#include "prototype/goldDiggery.h"

namespace Legacy {

void gold::FixedUpdate() { transform().Rotate(rot); }

void gold::OnCollisionEnter(const engine::Collision& collision) {
  // Two contacts in one step must not pay twice.
  if (taken_ || !collision.gameObject().CompareTag("Player")) return;
  taken_ = true;
  if (PlayerController* hero = PlayerController::instance.get()) hero->AddGoldAmount(addGoldAmount);
  // goldDiggery creates its pieces as its own children, so the parent leads back to the count that
  // Throw raised. Another parent, such as the unit that dropped the piece, has no count to lower.
  if (engine::Transform* parent = transform().parent())
    if (auto* digger = parent->gameObject().GetComponent<goldDiggery>()) --digger->goldCurrent;
  world().Destroy(gameObject());
}

void gold::Reflect(engine::Reflection<gold>& r) {
  r.Field("rot", &gold::rot);
  r.Field("addGoldAmount", &gold::addGoldAmount);
}

}  // namespace Legacy
