#pragma once
// OutlineObj: marks its object's renderer for an outline while enabled. Colour and width go
// into the renderer's own property block ("_ColorOut", "_OutWidth") when it is enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
}

class OutlineObj : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<OutlineObj>& r);

  engine::Color color{1, 1, 1, 1};
  float outlineWidth = 1;  // as the outline shader reads it

  /// The renderer on this object, looked up each time the outline is enabled.
  engine::Renderer* render() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Init();
  engine::Ref<engine::Renderer> render_;
};
