#include "platform/core/Layers.h"

#include <array>
#include <cassert>

namespace engine {
namespace {
using Names = std::array<std::string, Layers::kCount>;

Names BuiltIn() {
  Names n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

Names& Table() {
  static Names names = BuiltIn();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Table()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? Table()[layer] : std::string();
}

void Layers::Set(int layer, std::string name) {
  assert(layer >= 0 && layer < kCount && "layers are 0..31");
  Table()[layer] = std::move(name);
}

void Layers::Reset() { Table() = BuiltIn(); }

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= static_cast<int>(1u << l);
  return mask;
}

}  // namespace engine
