#pragma once
// GoldUpgradeUI: the gold level. (Thin for now: the reset on every new zone.)
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class GoldUpgradeUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GoldUpgradeUI>& r);

  static inline engine::Ref<GoldUpgradeUI> Instance;
  int currentLevel = 0;

  void Awake() override { Instance = this; }
  void ResetGold() { currentLevel = 0; }
};
