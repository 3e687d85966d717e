#pragma once
// LayerMask: a set of physics layers (0..31) as bits, `1 << layer`.
#include <cassert>
#include <initializer_list>
#include <string_view>

#include "platform/core/Layers.h"

namespace engine {

struct LayerMask {
  static constexpr int kEverything = ~0;
  static constexpr int kNothing = 0;

  int value = kEverything;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }

  /// The mask of one layer.
  static constexpr int Of(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    return static_cast<int>(1u << layer);
  }
  static constexpr bool Contains(int mask, int layer) {
    return (static_cast<unsigned>(mask) >> layer) & 1u;
  }
  /// The mask of the named layers (names from the scene file; unknown names add nothing).
  static int GetMask(std::initializer_list<std::string_view> names) {
    return Layers::GetMask(names);
  }
  /// The layer called `name`, or -1.
  static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
};

}  // namespace engine
