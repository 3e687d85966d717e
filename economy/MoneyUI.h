#pragma once
// MoneyUI: the money wallet. (Thin for now: amount, add and remove.)
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class MoneyUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MoneyUI>& r);

  static inline engine::Ref<MoneyUI> Instance;
  int Money = 0;

  void Awake() override { Instance = this; }
  void AddMoney(int amount) { Money += amount; }
  void RemoveMoney(int amount) { Money -= amount; }
};
