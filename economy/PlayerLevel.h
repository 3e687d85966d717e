#pragma once
// PlayerLevel: one row of the hero upgrade table, shared by the health and damage tracks.
// Row i prices the step from level i to i + 1 and gives the maximum health at health level i.

namespace engine {
template <class T>
class Reflection;
}

struct PlayerLevel {
  /// Scene fields.
  static void Reflect(engine::Reflection<PlayerLevel>& r);

  int costHp = 0;      // gems from this health level to the next
  int costDamage = 0;  // gems from this damage level to the next
  int hp = 0;          // the hero's maximum health at this health level
  int damage = 0;      // kept with the table; the gun list decides the hero's damage
};
