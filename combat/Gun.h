#pragma once
// Gun: one weapon tier of the hero. The hero holds the last gun of its list whose
// damageUnlock its damage level has reached.
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
}  // namespace engine

struct Gun {
  /// Scene fields.
  static void Reflect(engine::Reflection<Gun>& r);

  /// The weapon model on the hero; its first child is the muzzle.
  engine::Ref<engine::GameObject> gun;
  int damageUnlock = 0;  // lowest hero damage level that holds this gun
  int damage = 1;        // per bullet
  float coolDown = 1;    // seconds between bullets
  float range = 5;       // world units: depth (local z scale) of the hero's sensor box
};
