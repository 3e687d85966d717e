#pragma once
// FBInitialize: starts the social SDK at creation and reports app activations; while the
// game is hidden by the system the time scale is 0.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class FBInitialize : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<FBInitialize>& r);

  void Awake() override;

 private:
  void InitCallback();
  static void OnHideUnity(bool isGameShown);
};
