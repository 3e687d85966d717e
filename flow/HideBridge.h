#pragma once
// HideBridge: sits on a child of a bridge object; when the field is cleared after a win it
// hides that bridge if its zone is friendly, and rebuilds the navigation mesh.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}
class Level;

class HideBridge : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<HideBridge>& r);

  engine::Ref<Level> level;  // found at start

  void Start() override;

 private:
  void Hide();
};
