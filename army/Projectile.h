#pragma once
// Projectile: a cannon shell. Falls straight down with growing speed and explodes on the
// ground, hurting every combatant of the other side whose sensor lies inside the blast.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class Projectile : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Projectile>& r);

  engine::Ref<engine::GameObject> boom;  // explosion effect template
  float _explosionRange = 0;             // blast radius, world units
  float _speed = 0;                      // falling speed, world units per second
  int _damage = 0;                       // to each combatant hit
  float _totaleDistance = 0;             // kept for scene data; unused
  bool _isFriendly = false;

  /// Called by the cannon right after creating the shell. A hostile shell wears the
  /// hostile side's material.
  void Init(float explosionRange, float speed, int damage, bool isFriendly);
  void Update() override;

 private:
  void Explode();
  void Damage();
};
