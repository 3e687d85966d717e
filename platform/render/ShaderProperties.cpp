/*
 * Typed reads of the three name-keyed maps share one lookup that falls back when the name is
 * absent.
 */
#include "platform/render/ShaderProperties.h"

namespace engine {
namespace {
// Searches with find, so reading a missing name adds no entry and leaves empty() and comparisons
// unchanged.
template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}
}  // namespace

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
  return Lookup(floats_, name, fallback);
}
Color ShaderProperties::GetColor(std::string_view name, Color fallback) const {
  return Lookup(colors_, name, fallback);
}
Vector4 ShaderProperties::GetVector(std::string_view name, Vector4 fallback) const {
  return Lookup(vectors_, name, fallback);
}

void ShaderProperties::Clear() {
  floats_.clear();
  colors_.clear();
  vectors_.clear();
}

}  // namespace engine
