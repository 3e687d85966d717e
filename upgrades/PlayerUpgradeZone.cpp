/*
 * Connects a zone's hero pad to the gem count, the zone's state and the hero window. Start
 * subscribes to both events; a gem change recomputes the arrow and price from the window's cost
 * rows, and a state change toggles friendStuff. The trigger handlers only show or hide the window.
 */
#include "upgrades/PlayerUpgradeZone.h"

#include <algorithm>
#include <string>

#include "economy/GemsUI.h"
#include "flow/Level.h"
#include "flow/PlayerUpgradeUI.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

void PlayerUpgradeZone::Start() {
  level = GetComponentInParent<Level>();
  GemsUI::GemsChanged().AddListener(this, "OnGemsChanged", [this](int g) { OnGemsChanged(g); });
  if (level)
    level->changeState.AddListener(this, "ChangeStateLevel",
                                   [this](bool f) { ChangeStateLevel(f); });
}

// The gem event is reached without any zone object and can outlast this one, so the listener,
// which captures this, must be removed.
void PlayerUpgradeZone::OnDestroy() { GemsUI::GemsChanged().RemoveListener(this, "OnGemsChanged"); }

bool PlayerUpgradeZone::Friendly() const { return level && level->isFriendly; }

void PlayerUpgradeZone::ChangeStateLevel(bool isFriend) {
  if (friendStuff) friendStuff->SetActive(isFriend);
}

void PlayerUpgradeZone::OnGemsChanged(int gems) {
  const PlayerUpgradeUI* ui = PlayerUpgradeUI::Instance.get();
  // Without cost rows there is no price to look up, so the pad is left as it is.
  if (!Friendly() || !ui || ui->costs.empty()) return;
  bool affordable = false;
  // Marks that no track has offered a price; the damage step must test for it, or min would pick
  // -1.
  int price = -1;  // no price yet
  if (!ui->AtMax(ui->currentLevelHp)) {
    price = ui->Row(ui->currentLevelHp).costHp;
    affordable = gems >= price;
  }
  if (!ui->AtMax(ui->currentLevelDamage)) {
    int damagePrice = ui->Row(ui->currentLevelDamage).costDamage;
    affordable = affordable || gems >= damagePrice;
    // With health at 30, damage at 20 and 25 gems, the price becomes 20 and the arrow shows. If
    // health is at its top, damage's price stands alone.
    price = price == -1 ? damagePrice : std::min(price, damagePrice);
  }
  if (arrow) arrow->SetActive(affordable);
  // Both tracks at the top: nothing left to buy, so no price is shown.
  if (costText) costText->text = price == -1 ? std::string() : std::to_string(price) + " gems";
}

void PlayerUpgradeZone::OnTriggerEnter(engine::Collider& other) {
  // A null window is checked here because a scene may run without one.
  if (other.CompareTag("Player") && Friendly() && PlayerUpgradeUI::Instance)
    PlayerUpgradeUI::Instance->Show();
}

void PlayerUpgradeZone::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player") && Friendly() && PlayerUpgradeUI::Instance)
    PlayerUpgradeUI::Instance->Hide();
}

void PlayerUpgradeZone::Reflect(engine::Reflection<PlayerUpgradeZone>& r) {
  r.Field("level", &PlayerUpgradeZone::level).Optional();
  r.Field("arrow", &PlayerUpgradeZone::arrow);
  r.Field("costText", &PlayerUpgradeZone::costText);
  r.Field("friendStuff", &PlayerUpgradeZone::friendStuff).Optional();
}
