#pragma once
// MathSizeUI: fits a horizontal interface row, stretched over a 1080-unit-wide parent, to the
// width its content needs.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
}  // namespace engine

class MathSizeUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MathSizeUI>& r);

  /// Width of the canvas the row is laid out for, in canvas units.
  static constexpr float kReferenceWidth = 1080;

  // Looked up on this object when first needed.
  engine::Ref<engine::HorizontalLayoutGroup> Group;
  engine::Ref<engine::RectTransform> Rect;

  void Update() override;
};
