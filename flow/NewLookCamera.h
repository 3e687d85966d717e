#pragma once
// NewLookCamera: when enabled, gives the look-at constraint on its object the sources of the
// hero upgrade window's constraint, so both turn to the same point.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class NewLookCamera : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<NewLookCamera>& r);

  void OnEnable() override;
};
