#pragma once
// Layers: the names of the physics layers 0..31. The built-in names are always there; a scene
// file adds its own ("layers": {"8": "Enemy"}). Read by physics (masks by name) and dumps.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  /// The layer called `name`, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of `layer` (0..31), or "" when it has none.
  static std::string LayerToName(int layer);
  /// Names `layer` (0..31); an empty name clears it. Called by the scene loader.
  static void Set(int layer, std::string name);
  /// Back to the built-in names only.
  static void Reset();
  /// The mask of the named layers (unknown names add nothing).
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
