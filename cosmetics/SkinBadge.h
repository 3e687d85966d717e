#pragma once
// SkinBadge: the marks on one item button of the skin screen, kept up each frame from the
// catalogue: `lock` (a lock and how the item is won) while the item is locked, `worn` (a
// check) while it is the one worn. Drawing only; the buttons' own behaviour is untouched.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
}  // namespace engine

class SkinBadge : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<SkinBadge>& r);

  bool hat = true;  // a hat's button; false: a body material's
  int id = 0;
  engine::Ref<engine::GameObject> lock;
  engine::Ref<engine::GameObject> worn;

  void Update() override;
};
