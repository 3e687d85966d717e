#include "platform/core/Random.h"

#include <random>

namespace engine {
namespace {
// mt19937_64 is specified exactly by the standard; the distributions below are our own so
// sequences do not depend on the standard library's choices.
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(0x4d617263686c696eULL);
  return gen;
}
// 24 random bits as a float in [0, 1].
float Unit01Inclusive() { return static_cast<float>(Gen()() >> 40) / static_cast<float>(0xFFFFFF); }
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * Unit01Inclusive();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Gen()();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() { return Unit01Inclusive(); }

// The coordinates are drawn last to first, one statement each: argument order is up to the
// compiler, and recordings were made with z drawn first.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    const float z = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    Vector3 p(x, y, z);
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

uint64_t Random::StateFingerprint() {
  // The next outputs of a copy: runs that drew a different number of times differ here.
  std::mt19937_64 copy = Gen();
  uint64_t a = copy();
  return a ^ (copy() * 0x9E3779B97F4A7C15ULL);
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const float y = Range(-1.0f, 1.0f);  // y first, as insideUnitSphere
    const float x = Range(-1.0f, 1.0f);
    Vector2 p(x, y);
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
