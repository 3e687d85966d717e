#pragma once
// GemsUI: the gems wallet. (Thin for now: amount and add.)
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class GemsUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GemsUI>& r);

  static inline engine::Ref<GemsUI> Instance;
  int Gems = 0;

  void Awake() override { Instance = this; }
  void AddGems(int amount) { Gems += amount; }
};
