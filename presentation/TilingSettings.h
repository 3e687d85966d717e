#pragma once
// TilingSettings: gives one renderer its own texture tiling and offset ("_MainTex_ST") while
// it shares its material with others.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
}

class TilingSettings : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<TilingSettings>& r);

  engine::Vector4 tilingOffset{1, 1, 0, 0};  // tiling x, tiling y, offset x, offset y
  engine::Ref<engine::Renderer> render;

  void Update() override;
};
