#include "economy/MoneyUI.h"

#include "platform/serialization/Reflection.h"

void MoneyUI::Reflect(engine::Reflection<MoneyUI>& r) {
  r.Field("Money", &MoneyUI::Money);
  r.Method("AddMoney", &MoneyUI::AddMoney);
}
