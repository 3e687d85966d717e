/*
 * Sends gains, payments and the load through AddMoney, which stores first and then updates the
 * text, the effect and the listeners.
 */
#include "economy/MoneyUI.h"

#include <string>

#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

engine::Event<int>& MoneyUI::MoneyChanged() {
  // Built on first use and shared by all wallets, so a listener can subscribe before any wallet
  // exists.
  static engine::Event<int> e;
  return e;
}

void MoneyUI::Start() { StartCoroutine(Load()); }

engine::Routine MoneyUI::Load() {
  co_await engine::NextFrame();
  stored_.MarkLoaded();
  // Reads the stored amount, or announces the sum of an earlier add.
  AddMoney(0);
}

void MoneyUI::AddMoney(int moneyIn) {
  // With 100 stored, paying 30 before the load reads 100, stores 70 and returns below; the load
  // then adds 0 and announces 70.
  Money = stored_.Add(Money, moneyIn);
  if (!stored_.loaded()) return;  // shown and announced by the load
  if (moneyText) moneyText->text = std::to_string(Money);
  auto* fx = engine::EffectFeed::Of(world());
  // The load's add of 0 plays no counter effect.
  if (fx && moneyText && moneyIn != 0) fx->Counter(moneyText->gameObject());
  MoneyChanged().Invoke(Money);
}

void MoneyUI::Reflect(engine::Reflection<MoneyUI>& r) {
  r.Field("moneyText", &MoneyUI::moneyText).Optional();
  r.Field("Money", &MoneyUI::Money);
  r.Method("AddMoney", &MoneyUI::AddMoney);
  r.Method("RemoveMoney", &MoneyUI::RemoveMoney);
}
