/*
 * Start finds the enclosing zone and ties Hide to the global clear event, so nothing else here
 * needs to call it.
 */
#include "flow/HideBridge.h"

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"

void HideBridge::Start() {
  level = GetComponentInParent<Level>();
  GameManager::destroyAllCrips().AddListener(this, "Hide", [this] { Hide(); });
}

void HideBridge::Hide() {
  if (!level || !level->isFriendly) return;
  // The bridge goes off first, so the navigation update that follows finds it already gone.
  if (engine::Transform* bridge = transform().parent()) bridge->gameObject().SetActive(false);
  if (GameManager::Instance) GameManager::Instance->UpdateNavMesh();
}

void HideBridge::Reflect(engine::Reflection<HideBridge>& r) {
  r.Field("level", &HideBridge::level).Optional();
}
