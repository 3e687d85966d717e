#pragma once
// ButtonType: one row of the bonus window's button table: a bonus and its offer button.
#include "economy/TypeBonus.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Button;
}  // namespace engine

struct ButtonType {
  static void Reflect(engine::Reflection<ButtonType>& r);

  TypeBonus type = TypeBonus::SpeedUp;  // one flag
  engine::Ref<engine::Button> button;
};
