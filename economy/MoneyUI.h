#pragma once
// MoneyUI: the money wallet. Holds the amount, stores it under "Moneys" on every change, shows
// it in its text and announces every new amount on the class-wide MoneyChanged. The stored
// amount is loaded one frame after start, through the ordinary add (see StoredAmount for an
// add that comes earlier).
#include "economy/StoredAmount.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
class Text;
}  // namespace engine

class MoneyUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MoneyUI>& r);

  static inline engine::Ref<MoneyUI> Instance;
  /// Raised with the new amount after every change (the load included; an add before the
  /// load is announced with it). Class-wide: survives a scene reload; listeners subscribe at
  /// their start.
  static engine::Event<int>& MoneyChanged();
  static constexpr const char* MoneyId = "Moneys";

  engine::Ref<engine::Text> moneyText;
  /// The amount; written only by AddMoney. 0 until the load one frame after start.
  int Money = 0;

  void Awake() override { Instance = this; }
  void Start() override;

  /// Adds `moneyIn` (negative pays; no lower bound: callers check before paying) and stores
  /// the new amount at once; shows and announces it at once, or with the load when the add
  /// comes before it.
  void AddMoney(int moneyIn);
  void RemoveMoney(int moneyIn) { AddMoney(-moneyIn); }

 private:
  engine::Routine Load();
  StoredAmount stored_{MoneyId};
};
