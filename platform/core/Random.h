#pragma once
// The game's one random generator, seeded once (`--seed`). Draws are reproducible for a seed.
#include <cstdint>

#include "platform/core/Vector.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  /// Uniform in [min, max], both ends included; min when max <= min.
  static float Range(float min, float max);
  /// Uniform in [min, max), the upper end excluded; min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [0, 1].
  static float value();
  /// A point inside the unit sphere (uniform by volume).
  static Vector3 insideUnitSphere();
  /// A point inside the unit circle (uniform by area).
  static Vector2 insideUnitCircle();
  /// A fingerprint of the generator's state (state hashes); draws nothing from it.
  static uint64_t StateFingerprint();
};

}  // namespace engine
