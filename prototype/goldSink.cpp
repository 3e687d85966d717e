/*
 * Runs an upgrade station: it finds the panel and its texts by name, fills them from the parent
 * building's level table and sells the next level for the hero's gold. Entering the trigger
 * registers the station with the hero, refreshes the texts and shows the panel; leaving hides it.
 * Levels count from 1 and table entries from 0, so entry level - 1 is the current one and entry
 * level is the next. Missing scene objects are logged in Awake and skipped afterwards.
 */
#include "prototype/goldSink.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"
#include "prototype/PlayerController.h"
#include "prototype/ProductionBuilding.h"

namespace Legacy {

namespace {
// A missing object and an object without a Text end the same way: one logged error and a null that
// SetText later ignores.
engine::Text* FindText(const goldSink& sink, const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
  if (!text)
    engine::Log::Error("{}: goldSink: no active object \"{}\" with a Text",
                       sink.gameObject().name(), name);
  return text;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

/// Entry `index` of the building's level table, or nullptr outside it.
const Production::Upgrade* Entry(const Production::ProductionBuilding& b, int index) {
  // The size is cast to int so that a negative index is compared as a signed number.
  if (index < 0 || index >= static_cast<int>(b.upgradeLevel.size())) return nullptr;
  return &b.upgradeLevel[static_cast<size_t>(index)];
}
}  // namespace

void goldSink::Awake() {
  upgradeUI = engine::GameObject::Find("UpgradeUI");
  if (!upgradeUI)
    engine::Log::Error("{}: goldSink: no active object \"UpgradeUI\"", gameObject().name());
  buildingNameText = FindText(*this, "BuildingNameText");
  countAmountText = FindText(*this, "CountAmountText");
  countUpgradeText = FindText(*this, "CountUpgradeText");
  powerAmountText = FindText(*this, "PowerAmountText");
  powerUpgradeText = FindText(*this, "PowerUpgradeText");
  priceText = FindText(*this, "PriceText");
  engine::Transform* parent = transform().parent();
  // The station must be a direct child of the building, as just one level up is searched.
  _productionBuilding =
      parent ? parent->gameObject().GetComponent<Production::ProductionBuilding>() : nullptr;
  if (!_productionBuilding)
    engine::Log::Error("{}: goldSink: the parent has no Legacy::Production::ProductionBuilding",
                       gameObject().name());
}

// Hidden only after the lookups in Awake: they find active objects, so a panel switched off
// earlier would be missed.
void goldSink::Start() { ShowPanel(false); }

void goldSink::ShowPanel(bool on) {
  if (upgradeUI) upgradeUI->SetActive(on);
}

void goldSink::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (PlayerController* hero = PlayerController::instance.get()) hero->SetCurrentBuilding(this);
  // The texts are refreshed before the panel appears, so it does not open with outdated values.
  UpdateInfo();
  ShowPanel(true);
}

void goldSink::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player")) ShowPanel(false);
}

void goldSink::UpdateInfo() {
  if (!_productionBuilding) return;
  const Production::ProductionBuilding& b = *_productionBuilding;
  const Production::Upgrade* cur = Entry(b, b.level - 1);
  // A level outside the table leaves the texts as they were.
  if (!cur) return;
  SetText(buildingNameText, b.buildingName);
  SetText(countAmountText, std::to_string(cur->unitCap));
  SetText(powerAmountText, std::to_string(cur->unitStrength));
  SetText(priceText, std::to_string(cur->upgradeCost));
  // Null at the top level and also when maxLevel goes beyond the table, so both cases show "MAX".
  const Production::Upgrade* next = b.level < b.maxLevel ? Entry(b, b.level) : nullptr;
  if (next) {
    // Shows the gain, not the new total: going from a cap of 3 to one of 5 reads "+ 2".
    SetText(countUpgradeText, "+ " + std::to_string(next->unitCap - cur->unitCap));
    SetText(powerUpgradeText, "+ " + std::to_string(next->unitStrength - cur->unitStrength));
  } else {
    SetText(countUpgradeText, "");
    SetText(powerUpgradeText, "");
    // Replaces the current entry's cost written above, as there is nothing left to buy.
    SetText(priceText, "MAX");
  }
}

void goldSink::Upgrade() {
  PlayerController* hero = PlayerController::instance.get();
  if (_productionBuilding && hero) {
    Production::ProductionBuilding& b = *_productionBuilding;
    const Production::Upgrade* cur = Entry(b, b.level - 1);
    // The next entry must exist as well: a maxLevel beyond the table buys nothing.
    const bool canRise = cur && b.level < b.maxLevel && Entry(b, b.level);
    // The price of rising is stored in the entry being left, not in the one being bought. Gold
    // equal to the price is enough.
    if (canRise && hero->goldAmount >= cur->upgradeCost) {
      const int cost = cur->upgradeCost;
      // The 1-based level doubles as the 0-based index of the next entry: at level 1 this selects
      // entry 1, the second level.
      b.ChangeLevel(b.level);
      hero->AddGoldAmount(-cost);
    }
  }
  // Also reached when nothing was bought, so the panel matches the building either way.
  UpdateInfo();
}

void goldSink::Reflect(engine::Reflection<goldSink>& r) {
  r.Field("upgradeUI", &goldSink::upgradeUI).Optional();
  r.Field("buildingNameText", &goldSink::buildingNameText).Optional();
  r.Field("countAmountText", &goldSink::countAmountText).Optional();
  r.Field("countUpgradeText", &goldSink::countUpgradeText).Optional();
  r.Field("powerAmountText", &goldSink::powerAmountText).Optional();
  r.Field("powerUpgradeText", &goldSink::powerUpgradeText).Optional();
  r.Field("priceText", &goldSink::priceText).Optional();
  r.Field("_productionBuilding", &goldSink::_productionBuilding).Optional();
  r.Method("UpdateInfo", &goldSink::UpdateInfo);
  // Registered by name so that it can be called without a direct reference to this class.
  r.Method("Upgrade", &goldSink::Upgrade);
}

}  // namespace Legacy
