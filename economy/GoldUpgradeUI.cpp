/*
 * Binds the level as a field and ResetGold as a method callable by name.
 */
#include "economy/GoldUpgradeUI.h"

#include "platform/serialization/Reflection.h"

void GoldUpgradeUI::Reflect(engine::Reflection<GoldUpgradeUI>& r) {
  r.Field("currentLevel", &GoldUpgradeUI::currentLevel);
  r.Method("ResetGold", &GoldUpgradeUI::ResetGold);
}
