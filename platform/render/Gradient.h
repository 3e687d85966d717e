#pragma once
// Gradient: colour over a 0..1 range, from colour keys and alpha keys (each sorted by time).
// Between keys the values blend linearly; before the first and after the last they hold.
#include <vector>

#include "platform/core/Color.h"

namespace engine {

template <class T>
class Reflection;

struct GradientColorKey {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<GradientColorKey>& r);
  Color color;
  float time = 0;  // 0..1
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<GradientAlphaKey>& r);
  float alpha = 1;
  float time = 0;  // 0..1
  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Gradient>& r);
  /// White, opaque throughout.
  Gradient() = default;
  /// Keys are sorted by time here; times outside 0..1 are clamped.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  /// The colour at `time` (clamped to 0..1).
  Color Evaluate(float time) const;

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_{{Color::white(), 0}, {Color::white(), 1}};
  std::vector<GradientAlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

}  // namespace engine
