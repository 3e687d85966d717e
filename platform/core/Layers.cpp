/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in ones on first use, and
 * turns names into indices or bit masks by linear search.
 */
#include "platform/core/Layers.h"

#include <array>
#include <cassert>

namespace engine {
namespace {
using LayerNames = std::array<std::string, Layers::kCount>;

LayerNames BuiltIn() {
  LayerNames n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

LayerNames& LayerTable() {
  static LayerNames names = BuiltIn();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
  // free slot, 3 in the built-in table.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (LayerTable()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? LayerTable()[layer] : std::string();
}

void Layers::Set(int layer, std::string name) {
  assert(layer >= 0 && layer < kCount && "layers are 0..31");
  LayerTable()[layer] = std::move(name);
}

void Layers::Reset() { LayerTable() = BuiltIn(); }

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= static_cast<int>(1u << l);
  return mask;
}

}  // namespace engine
